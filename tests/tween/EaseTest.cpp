/*
 * Checks the easing curves against known values, at their ends and by name. The sample table is
 * looked up through EaseFromName, so one pass tests both the name and the formula; a second test
 * walks the enum itself, which also reaches a curve that has no samples. The last test passes
 * Flash its stroke count, which the others leave at its default. No state is shared between the
 * tests.
 */
#include <gtest/gtest.h>

#include <string_view>

#include "platform/tween/Ease.h"

namespace {

using platform::tween::Ease;
using platform::tween::EaseFromName;
using platform::tween::EaseName;
using platform::tween::Evaluate;

// One point of one curve: the name as EaseFromName takes it, the time from 0 to 1, and the eased
// value, which may leave 0 to 1 for the back and elastic curves.
struct Sample {
    std::string_view name;
    float t;
    float expected;
};

// Values from the standard curve definitions (back overshoot 1.70158, elastic period 0.3,
// in-out elastic 0.45, bounce 7.5625 / 2.75).
constexpr Sample kSamples[] = {
    // clang-format off
    {"Linear", 0.3f, 0.300000f},
    {"InSine", 0.2f, 0.048943f}, {"InSine", 0.5f, 0.292893f}, {"InSine", 0.8f, 0.690983f},
    {"OutSine", 0.2f, 0.309017f}, {"OutSine", 0.5f, 0.707107f}, {"OutSine", 0.8f, 0.951057f},
    {"InOutSine", 0.2f, 0.095492f}, {"InOutSine", 0.5f, 0.500000f}, {"InOutSine", 0.8f, 0.904508f},
    {"InQuad", 0.2f, 0.040000f}, {"InQuad", 0.5f, 0.250000f}, {"InQuad", 0.8f, 0.640000f},
    {"OutQuad", 0.2f, 0.360000f}, {"OutQuad", 0.5f, 0.750000f}, {"OutQuad", 0.8f, 0.960000f},
    {"InOutQuad", 0.2f, 0.080000f}, {"InOutQuad", 0.5f, 0.500000f}, {"InOutQuad", 0.8f, 0.920000f},
    {"InCubic", 0.2f, 0.008000f}, {"InCubic", 0.5f, 0.125000f}, {"InCubic", 0.8f, 0.512000f},
    {"OutCubic", 0.2f, 0.488000f}, {"OutCubic", 0.5f, 0.875000f}, {"OutCubic", 0.8f, 0.992000f},
    {"InOutCubic", 0.2f, 0.032000f}, {"InOutCubic", 0.5f, 0.500000f}, {"InOutCubic", 0.8f, 0.968000f},
    {"InQuart", 0.2f, 0.001600f}, {"InQuart", 0.5f, 0.062500f}, {"InQuart", 0.8f, 0.409600f},
    {"OutQuart", 0.2f, 0.590400f}, {"OutQuart", 0.5f, 0.937500f}, {"OutQuart", 0.8f, 0.998400f},
    {"InOutQuart", 0.2f, 0.012800f}, {"InOutQuart", 0.5f, 0.500000f}, {"InOutQuart", 0.8f, 0.987200f},
    {"InQuint", 0.2f, 0.000320f}, {"InQuint", 0.5f, 0.031250f}, {"InQuint", 0.8f, 0.327680f},
    {"OutQuint", 0.2f, 0.672320f}, {"OutQuint", 0.5f, 0.968750f}, {"OutQuint", 0.8f, 0.999680f},
    {"InOutQuint", 0.2f, 0.005120f}, {"InOutQuint", 0.5f, 0.500000f}, {"InOutQuint", 0.8f, 0.994880f},
    {"InExpo", 0.2f, 0.003906f}, {"InExpo", 0.5f, 0.031250f}, {"InExpo", 0.8f, 0.250000f},
    {"OutExpo", 0.2f, 0.750000f}, {"OutExpo", 0.5f, 0.968750f}, {"OutExpo", 0.8f, 0.996094f},
    {"InOutExpo", 0.2f, 0.007812f}, {"InOutExpo", 0.5f, 0.500000f}, {"InOutExpo", 0.8f, 0.992188f},
    {"InCirc", 0.2f, 0.020204f}, {"InCirc", 0.5f, 0.133975f}, {"InCirc", 0.8f, 0.400000f},
    {"OutCirc", 0.2f, 0.600000f}, {"OutCirc", 0.5f, 0.866025f}, {"OutCirc", 0.8f, 0.979796f},
    {"InOutCirc", 0.2f, 0.041742f}, {"InOutCirc", 0.5f, 0.500000f}, {"InOutCirc", 0.8f, 0.958258f},
    {"InElastic", 0.2f, -0.001953f}, {"InElastic", 0.35f, 0.005524f}, {"InElastic", 0.65f, 0.044194f},
    {"InElastic", 0.9f, -0.250000f},
    {"OutElastic", 0.2f, 1.125000f}, {"OutElastic", 0.35f, 0.955806f}, {"OutElastic", 0.65f, 0.994476f},
    {"OutElastic", 0.9f, 0.998047f},
    {"InOutElastic", 0.2f, -0.003906f}, {"InOutElastic", 0.35f, -0.031250f}, {"InOutElastic", 0.5f, 0.5f},
    {"InOutElastic", 0.65f, 1.031250f}, {"InOutElastic", 0.9f, 0.999661f},
    {"InBack", 0.2f, -0.046451f}, {"InBack", 0.5f, -0.087698f}, {"InBack", 0.8f, 0.294198f},
    {"OutBack", 0.2f, 0.705802f}, {"OutBack", 0.5f, 1.087697f}, {"OutBack", 0.8f, 1.046451f},
    {"InOutBack", 0.2f, -0.092556f}, {"InOutBack", 0.5f, 0.500000f}, {"InOutBack", 0.8f, 1.092556f},
    {"InBounce", 0.2f, 0.060000f}, {"InBounce", 0.5f, 0.234375f}, {"InBounce", 0.8f, 0.697500f},
    {"InBounce", 0.95f, 0.981094f},
    {"OutBounce", 0.2f, 0.302500f}, {"OutBounce", 0.5f, 0.765625f}, {"OutBounce", 0.8f, 0.940000f},
    {"OutBounce", 0.95f, 0.984531f},
    {"InOutBounce", 0.2f, 0.113750f}, {"InOutBounce", 0.5f, 0.500000f}, {"InOutBounce", 0.8f, 0.886250f},
    {"InOutBounce", 0.95f, 0.994062f},
    // Flash, three strokes: up, down, up.
    {"Flash", 0.0f, 0.0f}, {"Flash", 1.0f / 6.0f, 0.5f}, {"Flash", 1.0f / 3.0f, 1.0f}, {"Flash", 0.5f, 0.5f},
    {"Flash", 2.0f / 3.0f, 0.0f}, {"Flash", 0.9f, 0.7f}, {"Flash", 1.0f, 1.0f},
    // clang-format on
};

// Samples sit where a curve changes its formula. OutBounce at 0.2, 0.5, 0.8 and 0.95 falls in each
// of its four arcs in turn; the in-out curves have points on both sides of the middle.
TEST(Ease, EveryCurveMatchesItsFormula) {
    for (const Sample& s : kSamples) {
        auto ease = EaseFromName(s.name);
        // Fatal, because the next line dereferences the optional: an unknown name ends the test
        // here.
        ASSERT_TRUE(ease.has_value()) << s.name;
        // The tolerance is absolute. By hand: OutQuad at 0.2 is 1 - 0.8 * 0.8 = 0.36, and InExpo
        // at 0.2 is 2^(10 * (0.2 - 1)) = 2^-8 = 0.003906. Flash at 0.9 with three strokes is 2.7
        // strokes in, so 0.7 up the third.
        EXPECT_NEAR(Evaluate(*ease, s.t), s.expected, 2e-4f) << s.name << " at " << s.t;
    }
}

TEST(Ease, EveryCurveStartsAtZeroAndEndsAtOneAndNamesRoundTrip) {
    // Relies on the enum counting up from 0 without gaps and on Flash being its last value; a
    // curve added after Flash would not be visited.
    for (int i = 0; i <= static_cast<int>(Ease::Flash); ++i) {
        auto ease = static_cast<Ease>(i);
        // An unknown name gives an empty optional, which never equals a curve, so this also fails
        // when the name is not found.
        EXPECT_EQ(EaseFromName(EaseName(ease)), ease);
        EXPECT_FLOAT_EQ(Evaluate(ease, 0.0f), 0.0f) << EaseName(ease);
        // Holds for Flash too because its default stroke count is odd; an even count would end at
        // 0.
        EXPECT_FLOAT_EQ(Evaluate(ease, 1.0f), 1.0f) << EaseName(ease);
        // Out of range times clamp to the ends.
        EXPECT_FLOAT_EQ(Evaluate(ease, -0.5f), 0.0f) << EaseName(ease);
        EXPECT_FLOAT_EQ(Evaluate(ease, 1.5f), 1.0f) << EaseName(ease);
    }
    // A near miss of a real name must give nothing rather than the closest curve.
    EXPECT_FALSE(EaseFromName("OutQuintic").has_value());
}

// The time is multiplied by the stroke count; odd-numbered strokes rise and even-numbered ones
// fall.
TEST(Ease, FlashStrokeCountDecidesWhereItEnds) {
    EXPECT_FLOAT_EQ(Evaluate(Ease::Flash, 1.0f, 2), 0.0f);  // even: back where it began
    // 0.5 * 2 = 1 stroke done, the top of the rise.
    EXPECT_FLOAT_EQ(Evaluate(Ease::Flash, 0.5f, 2), 1.0f);
    EXPECT_FLOAT_EQ(Evaluate(Ease::Flash, 0.25f, 1), 0.25f);  // one stroke is linear
    EXPECT_FLOAT_EQ(Evaluate(Ease::Flash, 0.5f, 0), 0.5f);    // fewer than one counts as one
}

}  // namespace
