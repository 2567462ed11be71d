#include "tools/music/Loudness.h"

#include <ebur128.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

#include "tools/music/Score.h"

namespace music {
namespace {

struct StateDeleter {
    void operator()(ebur128_state* s) const { ebur128_destroy(&s); }
};

// The loudness of a whole clip as one window, K-weighted as BS.1770 (and libebur128) weigh
// it. The meter's own window mode is not used for it: libebur128 1.2.6 allocates a sample
// rate's worth of frames for every millisecond of the longest window (1.1 GB for a 1.6 s
// sound, every time one is measured), which on a build machine with several workers ran
// the memory out and left the synth's sample loading to fail.
double ClipLoudness(const std::vector<float>& stereo, size_t frames, unsigned long clipMs) {
    const double rate = kSampleRate;
    // The shelf of the head, then the high-pass of the revised low-frequency B curve.
    double f0 = 1681.974450955533;
    double q = 0.7071752369554196;
    double k = std::tan(std::numbers::pi * f0 / rate);
    const double vh = std::pow(10.0, 3.999843853973347 / 20.0);
    const double vb = std::pow(vh, 0.4996667741545416);
    const double a0 = 1.0 + k / q + k * k;
    const double pb[3] = {(vh + vb * k / q + k * k) / a0, 2.0 * (k * k - vh) / a0,
                          (vh - vb * k / q + k * k) / a0};
    const double pa[3] = {1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
    f0 = 38.13547087602444;
    q = 0.5003270373238773;
    k = std::tan(std::numbers::pi * f0 / rate);
    const double rb[3] = {1.0, -2.0, 1.0};
    const double ra[3] = {1.0, 2.0 * (k * k - 1.0) / (1.0 + k / q + k * k),
                          (1.0 - k / q + k * k) / (1.0 + k / q + k * k)};
    const double b[5] = {pb[0], pb[0] * rb[1] + pb[1] * rb[0], pb[0] * rb[2] + pb[1] * rb[1] + pb[2] * rb[0],
                         pb[1] * rb[2] + pb[2] * rb[1], pb[2] * rb[2]};
    const double a[5] = {pa[0] * ra[0], pa[0] * ra[1] + pa[1] * ra[0],
                         pa[0] * ra[2] + pa[1] * ra[1] + pa[2] * ra[0], pa[1] * ra[2] + pa[2] * ra[1],
                         pa[2] * ra[2]};
    double energy = 0;
    for (size_t c = 0; c < 2; ++c) {
        double v[5] = {};
        for (size_t i = 0; i < frames; ++i) {
            v[0] = static_cast<double>(stereo[i * 2 + c]) - a[1] * v[1] - a[2] * v[2] - a[3] * v[3] -
                   a[4] * v[4];
            const double y = b[0] * v[0] + b[1] * v[1] + b[2] * v[2] + b[3] * v[3] + b[4] * v[4];
            v[4] = v[3];
            v[3] = v[2];
            v[2] = v[1];
            v[1] = v[0];
            energy += y * y;
        }
    }
    // The window is the clip rounded up to whole milliseconds: the rest of it is silence.
    const auto windowFrames =
        static_cast<double>(static_cast<size_t>(rate * static_cast<double>(clipMs) / 1000.0));
    const double mean = energy / std::max(windowFrames, static_cast<double>(frames));
    return mean > 0 ? 10.0 * std::log10(mean) - 0.691 : -HUGE_VAL;
}

}  // namespace

bool MeasureLoudness(const std::vector<float>& stereo, bool wholeClip, bool truePeak, LoudnessFigures& out,
                     std::string& error) {
    const size_t frames = stereo.size() / 2;
    if (frames == 0) {
        error = "nothing to measure";
        return false;
    }
    std::unique_ptr<ebur128_state, StateDeleter> st(
        ebur128_init(2, kSampleRate, truePeak ? EBUR128_MODE_I | EBUR128_MODE_TRUE_PEAK : EBUR128_MODE_I));
    if (!st) {
        error = "cannot start the loudness meter";
        return false;
    }
    const auto clipMs =
        static_cast<unsigned long>(std::ceil(1000.0 * static_cast<double>(frames) / kSampleRate));
    if (ebur128_add_frames_float(st.get(), stereo.data(), frames) != EBUR128_SUCCESS) {
        error = "the loudness meter failed";
        return false;
    }
    int rc = EBUR128_SUCCESS;
    if (wholeClip)
        out.lufs = ClipLoudness(stereo, frames, clipMs);
    else
        rc = ebur128_loudness_global(st.get(), &out.lufs);
    if (rc != EBUR128_SUCCESS || !std::isfinite(out.lufs)) {
        error = "the clip is too quiet to measure";
        return false;
    }
    out.truePeakDb = -99.0;
    if (!truePeak) return true;
    double peak = 0;
    for (unsigned int c = 0; c < 2; ++c) {
        double p = 0;
        if (ebur128_true_peak(st.get(), c, &p) != EBUR128_SUCCESS) {
            error = "no true peak";
            return false;
        }
        peak = std::max(peak, p);
    }
    out.truePeakDb = peak > 0 ? 20.0 * std::log10(peak) : -99.0;
    return true;
}

}  // namespace music
