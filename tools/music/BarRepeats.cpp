/*
 * Measures repetition by cutting the audio into whole bars and seeking, for each bar that is not
 * silent, another close enough to it. Energies are summed first, so a pair can be rejected on 32
 * sums before its samples are walked. Both partners of a match count: bars A B A C give 2 of 4, or
 * 0.5.
 */
#include "tools/music/BarRepeats.h"

#include <cmath>

namespace music {
namespace {

constexpr int kSegments = 32;

}  // namespace

double CopiedBarShare(const std::vector<float>& mono, int64_t barFrames, double noiseDb) {
    const int64_t bars = barFrames > 0 ? static_cast<int64_t>(mono.size()) / barFrames : 0;
    if (bars < 2) return 0;
    // Decibels become an energy ratio: -12 dB allows a difference of about 0.063 of the bar's
    // energy.
    const double limit = std::pow(10.0, noiseDb / 10.0);
    // Energy per bar segment: bars that differ there cannot be copies, which spares most of
    // the sample-by-sample comparisons.
    const int64_t segment = barFrames / kSegments;
    std::vector<double> energy(static_cast<size_t>(bars * kSegments), 0.0),
        total(static_cast<size_t>(bars), 0.0);
    for (int64_t b = 0; b < bars; ++b) {
        for (int s = 0; s < kSegments; ++s) {
            double e = 0;
            const float* x = mono.data() + b * barFrames + s * segment;
            for (int64_t i = 0; i < segment; ++i) e += static_cast<double>(x[i]) * x[i];
            energy[static_cast<size_t>(b * kSegments + s)] = e;
            total[static_cast<size_t>(b)] += e;
        }
    }
    auto alike = [&](int64_t a, int64_t b) {
        // A difference of energy d within noise n needs |sqrt(Ea) - sqrt(Eb)|^2 <= n.
        for (int s = 0; s < kSegments; ++s) {
            const double ea = energy[static_cast<size_t>(a * kSegments + s)];
            const double eb = energy[static_cast<size_t>(b * kSegments + s)];
            const double gap = std::sqrt(ea) - std::sqrt(eb);
            // The allowance is the whole bar's, since one segment's difference may use up all of
            // it.
            if (gap * gap > limit * total[static_cast<size_t>(a)]) return false;
        }
        double diff = 0;
        const float* x = mono.data() + a * barFrames;
        const float* y = mono.data() + b * barFrames;
        for (int64_t i = 0; i < barFrames; ++i) {
            const double d = static_cast<double>(x[i]) - y[i];
            diff += d * d;
        }
        // Relative to bar a alone, so swapping a and b can change the answer.
        return diff <= limit * total[static_cast<size_t>(a)];
    };
    int64_t copied = 0;
    for (int64_t a = 0; a < bars; ++a) {
        // Silent bars never count as copies but stay in the divisor.
        if (total[static_cast<size_t>(a)] <= 0) continue;
        for (int64_t b = 0; b < bars; ++b) {
            if (b != a && alike(a, b)) {
                ++copied;
                break;
            }
        }
    }
    return static_cast<double>(copied) / static_cast<double>(bars);
}

}  // namespace music
