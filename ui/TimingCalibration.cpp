/*
 * Turns a list of tap times into one audio offset, and makes the click track those taps follow.
 * Calibrate reduces each tap to its signed distance from the nearest click, rejects sets that are
 * too small or too spread out, and takes the median of the rest. The click times and the rendered
 * samples share the same constants, so the ticks fall where the matching expects them.
 */
#include "ui/TimingCalibration.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/core/Log.h"
#include "save/AppSetDataCtrl.h"

namespace timing {

// Taps are matched independently, so two taps near one click both count. On failure offsetMs stays
// 0, and the verdict must be read first.
Calibration Calibrate(std::span<const double> tapsMs, std::span<const double> clicksMs) {
    Calibration result;
    std::vector<double> offsets;
    for (double tap : tapsMs) {
        double best = 0.0;
        bool found = false;
        for (double click : clicksMs) {
            const double d = tap - click;
            // The half-beat limit is inclusive, and a tie keeps the earlier click: a tap at 1250
            // between clicks at 1000 and 1500 gives +250, not -250.
            if (std::abs(d) <= kClickEveryMs / 2.0 && (!found || std::abs(d) < std::abs(best))) {
                best = d;
                found = true;
            }
        }
        if (found) offsets.push_back(best);
    }
    result.taps = static_cast<int>(offsets.size());
    if (result.taps < kMinTaps) {
        result.verdict = Verdict::TooFewTaps;
        return result;
    }
    // The order serves both the spread, last minus first, and the median below.
    std::sort(offsets.begin(), offsets.end());
    result.spreadMs = offsets.back() - offsets.front();
    if (result.spreadMs > kMaxSpreadMs) {
        result.verdict = Verdict::TooUneven;
        return result;
    }
    const size_t n = offsets.size();
    // An even count averages the middle pair: 30, 34, 40, 44, 50, 52 gives 42.
    const double median = n % 2 == 1 ? offsets[n / 2] : (offsets[n / 2 - 1] + offsets[n / 2]) / 2.0;
    int ms = static_cast<int>(std::lround(median));
    if (std::abs(ms) > AppSetDataCtrl::kMaxOffsetMs) {
        platform::Logf(platform::LogLevel::Warning, "timing", "tapped offset {} ms is beyond ±{}, clamped",
                       ms, AppSetDataCtrl::kMaxOffsetMs);
        ms = std::clamp(ms, -AppSetDataCtrl::kMaxOffsetMs, AppSetDataCtrl::kMaxOffsetMs);
    }
    result.verdict = Verdict::Ok;
    result.offsetMs = ms;
    return result;
}

std::vector<double> ClickTimesMs() {
    std::vector<double> clicks;
    clicks.reserve(kClicks);
    for (int i = 0; i < kClicks; ++i) clicks.push_back(kFirstClickMs + kClickEveryMs * i);
    return clicks;
}

platform::AudioClip MakeClickTrack() {
    platform::AudioClip clip;
    clip.name = "click track";
    clip.sampleRate = 44100;
    clip.channels = 2;
    // One beat longer than the last click needs: 1000 + 500 * 12 = 7000 ms, with the last click at
    // 6500.
    const double lengthMs = kFirstClickMs + kClickEveryMs * kClicks;
    const auto frames = static_cast<size_t>(lengthMs * clip.sampleRate / 1000.0);
    clip.samples.assign(frames * 2, 0);
    constexpr double kTickSeconds = 0.03;
    const auto tickFrames = static_cast<size_t>(kTickSeconds * clip.sampleRate);
    int index = 0;
    for (double at : ClickTimesMs()) {
        const bool accent = index++ % 4 == 0;
        const double pitch = accent ? 1760.0 : 1320.0;
        const auto start = static_cast<size_t>(at * clip.sampleRate / 1000.0);
        // The second condition keeps a tick from writing past the end of the buffer.
        for (size_t i = 0; i < tickFrames && start + i < frames; ++i) {
            const double t = static_cast<double>(i) / clip.sampleRate;
            // Starts at full strength on its frame, so the tick is heard where it is written.
            const double v = std::sin(2.0 * std::numbers::pi * pitch * t) * std::exp(-t / 0.006) * 0.8;
            const auto s = static_cast<int16_t>(std::lround(v * 32767.0));
            clip.samples[(start + i) * 2] = s;
            clip.samples[(start + i) * 2 + 1] = s;
        }
    }
    return clip;
}

}  // namespace timing
