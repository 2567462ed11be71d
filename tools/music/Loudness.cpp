/*
 * Feeds a clip to a libebur128 state and reads back its loudness, windowed or gated, plus the
 * louder channel's true peak on request. The state lives for one call, so measurements share
 * nothing.
 */
#include "tools/music/Loudness.h"

#include <ebur128.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "tools/music/Score.h"

namespace music {
namespace {

struct StateDeleter {
    void operator()(ebur128_state* s) const { ebur128_destroy(&s); }
};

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
    // Rounded up so that the window reaches the first frame too: 1000 frames at 44100 Hz last 22.7
    // ms and give 23.
    const auto clipMs =
        static_cast<unsigned long>(std::ceil(1000.0 * static_cast<double>(frames) / kSampleRate));
    if (wholeClip) {
        // The meter answers only for windows within its history, so this comes before any frames.
        // NO_CHANGE means the length was already set.
        const int rc = ebur128_set_max_window(st.get(), std::max(clipMs, 400ul));
        if (rc != EBUR128_SUCCESS && rc != EBUR128_ERROR_NO_CHANGE) {
            error = "the loudness meter refused the clip length";
            return false;
        }
    }
    if (ebur128_add_frames_float(st.get(), stereo.data(), frames) != EBUR128_SUCCESS) {
        error = "the loudness meter failed";
        return false;
    }
    int rc = wholeClip ? ebur128_loudness_window(st.get(), clipMs, &out.lufs)
                       : ebur128_loudness_global(st.get(), &out.lufs);
    // Silence can yield minus infinity with a success code, hence the finite test.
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
    // The meter reports linear amplitude: 0.5 becomes about -6 dB.
    out.truePeakDb = peak > 0 ? 20.0 * std::log10(peak) : -99.0;
    return true;
}

}  // namespace music
