/*
 * Turns a normalised time into an eased fraction and converts curves to and from their names.
 * Evaluate sends Flash to a local triangle wave and settles both ends itself, so only times
 * strictly between 0 and 1 reach the tweeny functions. The two name lookups share one table
 * indexed by the enum's numeric value, so table and enum must stay in the same order. There is no
 * mutable state.
 */
#include "platform/tween/Ease.h"

#include <tweeny/easing.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace platform::tween {
namespace {

using E = tweeny::easing;

// Entry i names the enumerator with value i. A new curve needs its name at the same place here as
// in the enum, and the size raised with it.
constexpr std::array<std::string_view, 32> kNames{
    "Linear",    "InSine",     "OutSine",     "InOutSine",    "InQuad",    "OutQuad",    "InOutQuad",
    "InCubic",   "OutCubic",   "InOutCubic",  "InQuart",      "OutQuart",  "InOutQuart", "InQuint",
    "OutQuint",  "InOutQuint", "InExpo",      "OutExpo",      "InOutExpo", "InCirc",     "OutCirc",
    "InOutCirc", "InElastic",  "OutElastic",  "InOutElastic", "InBack",    "OutBack",    "InOutBack",
    "InBounce",  "OutBounce",  "InOutBounce", "Flash",
};

// Stretches t over n strokes; even strokes rise and odd ones fall. With t = 0.4 and 3 flashes,
// scaled is 1.2, stroke is 1, u is 0.2 and the result is 0.8.
float FlashCurve(float t, int flashes) {
    const int n = std::max(1, flashes);
    const float scaled = t * static_cast<float>(n);
    // At t = 1 the floor gives n, one stroke too many. Capping it at n - 1 makes u exactly 1, so
    // an odd count ends at 1 and an even count at 0.
    int stroke = std::min(n - 1, static_cast<int>(std::floor(scaled)));
    float u = scaled - static_cast<float>(stroke);
    return stroke % 2 == 0 ? u : 1.0f - u;
}

}  // namespace

// Flash leaves first because its value at 1 depends on the stroke count. For the other curves a
// NaN time gives 0, since it fails the t > 0 test.
float Evaluate(Ease ease, float t, int flashes) {
    if (ease == Ease::Flash) return FlashCurve(std::clamp(t, 0.0f, 1.0f), flashes);
    // Exact ends: the library's Expo never quite reaches 0 or 1.
    if (!(t > 0.0f)) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    // Running the library from 0 to 1 makes its result the fraction itself.
    constexpr float a = 0.0f;
    constexpr float b = 1.0f;
    switch (ease) {
        case Ease::Linear:
            return E::linear.run(t, a, b);
        case Ease::InSine:
            return E::sinusoidalIn.run(t, a, b);
        case Ease::OutSine:
            return E::sinusoidalOut.run(t, a, b);
        case Ease::InOutSine:
            return E::sinusoidalInOut.run(t, a, b);
        case Ease::InQuad:
            return E::quadraticIn.run(t, a, b);
        case Ease::OutQuad:
            return E::quadraticOut.run(t, a, b);
        case Ease::InOutQuad:
            return E::quadraticInOut.run(t, a, b);
        case Ease::InCubic:
            return E::cubicIn.run(t, a, b);
        case Ease::OutCubic:
            return E::cubicOut.run(t, a, b);
        case Ease::InOutCubic:
            return E::cubicInOut.run(t, a, b);
        case Ease::InQuart:
            return E::quarticIn.run(t, a, b);
        case Ease::OutQuart:
            return E::quarticOut.run(t, a, b);
        case Ease::InOutQuart:
            return E::quarticInOut.run(t, a, b);
        case Ease::InQuint:
            return E::quinticIn.run(t, a, b);
        case Ease::OutQuint:
            return E::quinticOut.run(t, a, b);
        case Ease::InOutQuint:
            return E::quinticInOut.run(t, a, b);
        case Ease::InExpo:
            return E::exponentialIn.run(t, a, b);
        case Ease::OutExpo:
            return E::exponentialOut.run(t, a, b);
        case Ease::InOutExpo:
            return E::exponentialInOut.run(t, a, b);
        case Ease::InCirc:
            return E::circularIn.run(t, a, b);
        case Ease::OutCirc:
            return E::circularOut.run(t, a, b);
        case Ease::InOutCirc:
            return E::circularInOut.run(t, a, b);
        case Ease::InElastic:
            return E::elasticIn.run(t, a, b);
        case Ease::OutElastic:
            return E::elasticOut.run(t, a, b);
        case Ease::InOutElastic:
            return E::elasticInOut.run(t, a, b);
        case Ease::InBack:
            return E::backIn.run(t, a, b);
        case Ease::OutBack:
            return E::backOut.run(t, a, b);
        case Ease::InOutBack:
            return E::backInOut.run(t, a, b);
        case Ease::InBounce:
            return E::bounceIn.run(t, a, b);
        case Ease::OutBounce:
            return E::bounceOut.run(t, a, b);
        case Ease::InOutBounce:
            return E::bounceInOut.run(t, a, b);
        case Ease::Flash:
            break;
    }
    // Reached only by a value outside the enum, which then plays as linear.
    return t;
}

// A negative value becomes a huge size_t, so one comparison catches both ends of the range.
// Unknown values give an empty view.
std::string_view EaseName(Ease ease) {
    auto i = static_cast<size_t>(ease);
    return i < kNames.size() ? kNames[i] : std::string_view{};
}

// The match is exact and case-sensitive: "OutQuad" sits at index 5 and gives Ease::OutQuad, while
// "outquad" gives nullopt.
std::optional<Ease> EaseFromName(std::string_view name) {
    for (size_t i = 0; i < kNames.size(); ++i) {
        if (kNames[i] == name) return static_cast<Ease>(i);
    }
    return std::nullopt;
}

}  // namespace platform::tween
