#pragma once
// The weapon's drag sensitivity: the range the settings slider offers. Every reader of the
// stored value keeps to it, so an edited or damaged save cannot freeze or fling the weapon.

#include <algorithm>
#include <cmath>

inline constexpr float kSensitivityMin = 10.0f;
inline constexpr float kSensitivityMax = 40.0f;
inline constexpr float kSensitivityDefault = 22.0f;

// The stored value within the slider's range; the default when it is not a number at all.
inline float ClampSensitivity(float stored) {
    return std::isfinite(stored) ? std::clamp(stored, kSensitivityMin, kSensitivityMax) : kSensitivityDefault;
}
