#pragma once
// The audio offset from a player's taps along a click track: each tap is matched to its
// nearest click, and the median of the differences is how much later the player hears the
// sound than the device says. Too few taps, or taps too uneven to trust, give no offset.

#include <span>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace timing {

inline constexpr int kMinTaps = 6;
inline constexpr double kMaxSpreadMs = 80.0;  // between the earliest and the latest tap
inline constexpr int kClicks = 12;            // about ten to tap along after a bar's start
inline constexpr double kClickEveryMs = 500.0;
inline constexpr double kFirstClickMs = 1000.0;  // a moment to get ready

enum class Verdict { Ok, TooFewTaps, TooUneven };

struct Calibration {
    Verdict verdict = Verdict::TooFewTaps;
    int offsetMs = 0;       // clamped to the settings' range (set when Ok)
    double spreadMs = 0.0;  // of the matched taps
    int taps = 0;           // matched to a click
};

// Taps and clicks in ms of the click track as heard. A tap further than half a beat from
// every click counts for nothing.
Calibration Calibrate(std::span<const double> tapsMs, std::span<const double> clicksMs);
// The click times of the track made below.
std::vector<double> ClickTimesMs();
// The click track: a short high tick on every click, the first of each four accented.
platform::AudioClip MakeClickTrack();

}  // namespace timing
