/*
 * Finds where sounds begin in audio and measures how well given positions match them. Samples go
 * through overlapping windowed transforms to log magnitudes, then to one loudness-rise value per
 * frame, and the peaks of that curve become onsets. The onsets come out in ascending order, which
 * the binary search in ShareNearOnsets needs.
 */
#include "tests/content_songs/OnsetDetector.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>

namespace content_test {
namespace {

// 11.6 ms frames every 2.9 ms: fine enough to place an onset within a few milliseconds.
constexpr int kFrame = 512;
constexpr int kHop = 128;
constexpr int kPeakRadius = 2;     // a peak is the largest value over +-5.8 ms
constexpr int kMedianRadius = 35;  // the local level over +-100 ms
// Scales magnitudes before the logarithm so that quiet bands still count: 0.01 becomes ln 2, about
// 0.69, while 1.0 becomes ln 101, about 4.6.
constexpr double kCompression = 100.0;

using Complex = std::complex<double>;

// In-place radix-2 transform. The size must be a power of two, since both the bit reversal and the
// doubling block length assume it. The tables are built once and Run leaves them alone, so one
// object serves all frames; results are not scaled by n.
class Fft {
  public:
    explicit Fft(int n) : n_(n), twiddle_(static_cast<size_t>(n / 2)), order_(static_cast<size_t>(n)) {
        for (int k = 0; k < n / 2; ++k) twiddle_[k] = std::polar(1.0, -2.0 * std::numbers::pi * k / n);
        int bits = 0;
        while ((1 << bits) < n) ++bits;
        for (int i = 0; i < n; ++i) {
            int r = 0;
            // Reverses the index bits: with n = 8 there are 3 bits, and i = 1 (001) gives 4 (100).
            for (int b = 0; b < bits; ++b) r |= ((i >> b) & 1) << (bits - 1 - b);
            order_[i] = r;
        }
    }
    void Run(std::vector<Complex>& x) const {
        for (int i = 0; i < n_; ++i) {
            // The comparison swaps each pair once; without it the second visit would undo the
            // first.
            if (i < order_[i]) std::swap(x[i], x[order_[i]]);
        }
        for (int len = 2; len <= n_; len <<= 1) {
            // Shorter blocks stride through the same twiddle table: for n = 512, a length of 8
            // uses every 64th entry.
            const int step = n_ / len;
            for (int i = 0; i < n_; i += len) {
                for (int k = 0; k < len / 2; ++k) {
                    const Complex t = twiddle_[static_cast<size_t>(k) * step] * x[i + k + len / 2];
                    x[i + k + len / 2] = x[i + k] - t;
                    x[i + k] += t;
                }
            }
        }
    }

  private:
    int n_;
    std::vector<Complex> twiddle_;
    std::vector<int> order_;
};

}  // namespace

std::vector<float> Mono(const std::vector<float>& stereo) {
    // Integer division drops a last sample that has no partner.
    std::vector<float> mono(stereo.size() / 2);
    for (size_t i = 0; i < mono.size(); ++i) mono[i] = 0.5f * (stereo[i * 2] + stereo[i * 2 + 1]);
    return mono;
}

std::vector<int64_t> DetectOnsets(const std::vector<float>& mono) {
    const auto length = static_cast<int64_t>(mono.size());
    // One frame per hop plus the one at sample 0: 44100 samples give 344 + 1 = 345. Empty input
    // still gives one frame, too few for the peak loop to run.
    const int64_t frames = length / kHop + 1;
    const int bins = kFrame / 2;
    std::vector<double> window(kFrame);
    for (int i = 0; i < kFrame; ++i)
        window[i] = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * (i + 0.5) / kFrame);
    const Fft fft(kFrame);
    // Log magnitudes of every frame; frame k is centred on sample k * kHop. Two real frames
    // share one complex transform.
    std::vector<float> spectrum(static_cast<size_t>(frames) * bins);
    std::vector<Complex> x(kFrame);
    auto sample = [&](int64_t at) { return at >= 0 && at < length ? static_cast<double>(mono[at]) : 0.0; };
    for (int64_t k = 0; k < frames; k += 2) {
        for (int i = 0; i < kFrame; ++i) {
            // Frame 0 starts at sample -256; positions outside the audio read as zero, so the
            // edges need no special case.
            const int64_t at = k * kHop - kFrame / 2 + i;
            x[i] = Complex(sample(at) * window[i], sample(at + kHop) * window[i]);
        }
        fft.Run(x);
        for (int b = 0; b < bins; ++b) {
            // The first frame sits in the real part and the second in the imaginary part. The
            // spectrum of a real signal is conjugate symmetric, so p + q is twice the first
            // spectrum and p - q is 2i times the second. The modulo pairs bin 0 with itself.
            const Complex p = x[b], q = std::conj(x[(kFrame - b) % kFrame]);
            const double a = std::abs(0.5 * (p + q));
            const double c = std::abs(Complex(0, -0.5) * (p - q));
            spectrum[static_cast<size_t>(k) * bins + b] = static_cast<float>(std::log1p(kCompression * a));
            if (k + 1 < frames)
                spectrum[static_cast<size_t>(k + 1) * bins + b] =
                    static_cast<float>(std::log1p(kCompression * c));
        }
    }
    // Spectral flux: how much louder each band got since the previous frame.
    std::vector<double> flux(static_cast<size_t>(frames), 0.0);
    for (int64_t k = 1; k < frames; ++k) {
        double sum = 0;
        const float* now = spectrum.data() + k * bins;
        const float* before = now - bins;
        // Bin 0, the constant offset, is skipped, and falling bands count as zero so that a
        // decaying note does not cancel a new one.
        for (int b = 1; b < bins; ++b) sum += std::max(0.0f, now[b] - before[b]);
        flux[k] = sum;
    }
    double mean = 0;
    for (double f : flux) mean += f;
    mean /= static_cast<double>(std::max<int64_t>(1, frames));
    // A peak counts when it is the largest nearby and stands clear of the local median.
    std::vector<int64_t> onsets;
    std::vector<double> local;
    for (int64_t k = 1; k + 1 < frames; ++k) {
        bool top = true;
        for (int64_t j = std::max<int64_t>(0, k - kPeakRadius); j <= std::min(frames - 1, k + kPeakRadius);
             ++j) {
            // Among equal values the earliest wins, so a plateau gives at most one onset. Complete
            // silence gives none: each tested frame ties with the one before it.
            if (flux[j] > flux[k] || (flux[j] == flux[k] && j < k)) top = false;
        }
        if (!top) continue;
        // Copied because nth_element reorders its input. The range is cut at both ends of the
        // audio: k = 10 in a long song uses frames 0 to 45.
        local.assign(flux.begin() + std::max<int64_t>(0, k - kMedianRadius),
                     flux.begin() + std::min(frames, k + kMedianRadius + 1));
        std::nth_element(local.begin(), local.begin() + static_cast<std::ptrdiff_t>(local.size() / 2),
                         local.end());
        const double median = local[local.size() / 2];
        // With a median of 10 and a mean of 5 the peak needs at least 16. The mean term keeps tiny
        // ripples out of passages whose median is near zero.
        if (flux[k] < 1.5 * median + 0.2 * mean) continue;
        // The flux of frame k rises between the centres of frames k - 1 and k.
        onsets.push_back(k * kHop - kHop / 2);
    }
    return onsets;
}

// Looks up the first onset at or after p - tolerance and accepts it up to p + tolerance, both ends
// included. For p = 1000 and tolerance 100, onsets 850 and 1080 match through 1080. One onset may
// serve several positions.
double ShareNearOnsets(const std::vector<int64_t>& positions, const std::vector<int64_t>& onsets,
                       int64_t tolerance) {
    if (positions.empty()) return 0;
    size_t near = 0;
    for (int64_t p : positions) {
        auto it = std::lower_bound(onsets.begin(), onsets.end(), p - tolerance);
        if (it != onsets.end() && *it <= p + tolerance) ++near;
    }
    return static_cast<double>(near) / static_cast<double>(positions.size());
}

}  // namespace content_test
