#pragma once
// Ease curves: the Penner set plus Flash. Every curve maps 0 to 0 and 1 to 1 (Flash with an
// even count ends back at 0) and may overshoot in between (Back, Elastic).

#include <optional>
#include <string_view>

namespace platform::tween {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
    // A triangle wave: `flashes` equal strokes, 0→1, 1→0, 0→1, …
    Flash,
};

// The curve of every tween that names none.
inline constexpr Ease kDefaultEase = Ease::OutQuad;
// Strokes of Flash when none are given: odd, so the tween still ends on its target.
inline constexpr int kDefaultFlashes = 3;

// The eased fraction of a normalised time t (clamped to 0..1).
float Evaluate(Ease ease, float t, int flashes = kDefaultFlashes);

std::string_view EaseName(Ease ease);
std::optional<Ease> EaseFromName(std::string_view name);

}  // namespace platform::tween
