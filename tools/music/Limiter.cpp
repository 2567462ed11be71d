#include "tools/music/Limiter.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <numbers>

#include "tools/music/Score.h"

namespace music {
namespace {

// 4x oversampling by a Hann-windowed sinc, 16 taps a side: the inter-sample peaks that a
// decoder's reconstruction (and the R128 true-peak meter) will see.
constexpr int kTaps = 16;
constexpr int kPhases = 4;
constexpr int kLookahead = 132;  // 3 ms: the gain ramps down over this before a peak
constexpr double kReleaseSeconds = 0.08;

struct Interpolator {
    float taps[kPhases][2 * kTaps] = {};
    Interpolator() {
        for (int p = 1; p < kPhases; ++p) {
            const double frac = static_cast<double>(p) / kPhases;
            for (int k = 0; k < 2 * kTaps; ++k) {
                const double x = k - (kTaps - 1) - frac;  // distance of tap k from the point
                const double sinc = std::sin(std::numbers::pi * x) / (std::numbers::pi * x);
                const double w = 0.5 + 0.5 * std::cos(std::numbers::pi * x / kTaps);
                taps[p][k] = static_cast<float>(sinc * w);
            }
        }
    }
};

}  // namespace

TruePeakLimiter::TruePeakLimiter(const std::vector<float>& stereo) : input_(stereo) {
    static const Interpolator interp;
    const auto frames = static_cast<int64_t>(stereo.size() / 2);
    peak_.assign(static_cast<size_t>(frames), 0.0f);
    std::vector<float> channel(static_cast<size_t>(frames + 2LL * kTaps), 0.0f);
    for (int c = 0; c < 2; ++c) {
        for (int64_t i = 0; i < frames; ++i) channel[static_cast<size_t>(i + kTaps)] = stereo[i * 2 + c];
        for (int64_t i = 0; i < frames; ++i) {
            // Points between frame i and i + 1.
            const float* x = channel.data() + i + 1;
            float m = std::fabs(x[kTaps - 1]);
            for (int p = 1; p < kPhases; ++p) {
                float y = 0.0f;
                for (int k = 0; k < 2 * kTaps; ++k) y += interp.taps[p][k] * x[k];
                m = std::max(m, std::fabs(y));
            }
            peak_[static_cast<size_t>(i)] = std::max(peak_[static_cast<size_t>(i)], m);
        }
    }
    // A point between i and i + 1 also limits frame i + 1's gain.
    for (int64_t i = frames - 1; i > 0; --i) {
        peak_[static_cast<size_t>(i)] =
            std::max(peak_[static_cast<size_t>(i)], peak_[static_cast<size_t>(i - 1)]);
    }
}

std::vector<float> TruePeakLimiter::ReductionCurve(float gain, float ceiling) const {
    const size_t n = peak_.size();
    std::vector<float> need(n);
    for (size_t i = 0; i < n; ++i) {
        const float p = peak_[i] * gain;
        need[i] = p > ceiling ? ceiling / p : 1.0f;
    }
    // Least need over the next kLookahead frames (a sliding minimum), then a slow release.
    std::vector<float> held(n);
    std::deque<size_t> window;
    for (size_t i = n; i-- > 0;) {
        while (!window.empty() && need[window.back()] >= need[i]) window.pop_back();
        window.push_back(i);
        while (window.front() >= i + kLookahead) window.pop_front();
        held[i] = need[window.front()];
    }
    const float recover = static_cast<float>(1.0 - std::exp(-1.0 / (kReleaseSeconds * kSampleRate)));
    float g = 1.0f;
    for (size_t i = 0; i < n; ++i) {
        g = std::min(held[i], g + (1.0f - g) * recover);
        held[i] = g;
    }
    // A moving average over the look-ahead: every frame of the window before a peak is at
    // most that peak's need, so the average is too, and the gain moves without clicks.
    std::vector<float> smooth(n);
    double sum = 0;
    for (size_t i = 0; i < n; ++i) {
        sum += held[i];
        if (i >= kLookahead) sum -= held[i - kLookahead];
        const size_t count = std::min<size_t>(i + 1, kLookahead);
        smooth[i] = static_cast<float>(sum / static_cast<double>(count));
    }
    return smooth;
}

void TruePeakLimiter::Apply(float gain, float ceiling, std::vector<float>& out) const {
    const std::vector<float> curve = ReductionCurve(gain, ceiling);
    out.resize(input_.size());
    for (size_t i = 0; i < curve.size(); ++i) {
        const float g = gain * curve[i];
        out[i * 2] = input_[i * 2] * g;
        out[i * 2 + 1] = input_[i * 2 + 1] * g;
    }
}

float TruePeakLimiter::TruePeakDb() const {
    const float peak = peak_.empty() ? 0.0f : *std::max_element(peak_.begin(), peak_.end());
    return peak > 0.0f ? 20.0f * std::log10(peak) : -99.0f;
}

float TruePeakLimiter::MaxReductionDb(float gain, float ceiling) const {
    const std::vector<float> curve = ReductionCurve(gain, ceiling);
    const float least = curve.empty() ? 1.0f : *std::min_element(curve.begin(), curve.end());
    return -20.0f * std::log10(least);
}

}  // namespace music
