/*
 * Checks the values of easing curves, of curves built from custom keys, and of animation tracks
 * that sample between keys. Expected numbers are worked out from the curve formulas and compared
 * with a small tolerance. The track test builds on the curves, since a key can carry its own curve
 * for the segment that follows it.
 */
#include <gtest/gtest.h>

#include "platform/animation/AnimationCurve.h"
#include "platform/animation/AnimatorController.h"

namespace df {
namespace {

TEST(AnimationCurveTest, EasesAtSamplePoints) {
    struct Case {
        Ease ease;
        float x;
        float expected;
    };
    // EaseIn is cubic, so 0.5 gives 0.5^3 = 0.125, and EaseOut mirrors it with 1 - 0.125 = 0.875.
    // EaseInOut at 0.25 gives 4 * 0.25^3 = 0.0625. Constant stays at 0 until x reaches 1.
    const Case cases[] = {
        {Ease::Linear, 0.5f, 0.5f},        {Ease::EaseIn, 0.5f, 0.125f},      {Ease::EaseOut, 0.5f, 0.875f},
        {Ease::EaseInOut, 0.25f, 0.0625f}, {Ease::EaseInOut, 0.75f, 0.9375f}, {Ease::Bounce, 0.5f, 0.765625f},
        {Ease::Constant, 0.99f, 0.0f},     {Ease::Constant, 1.0f, 1.0f},      {Ease::Back, 0.0f, 0.0f},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(AnimationCurve(c.ease).Evaluate(c.x), c.expected, 1e-4f)
            << static_cast<int>(c.ease) << " at " << c.x;
    for (Ease e :
         {Ease::Linear, Ease::EaseIn, Ease::EaseOut, Ease::EaseInOut, Ease::Back, Ease::Bounce, Ease::Constant}) {
        EXPECT_NEAR(AnimationCurve(e).Evaluate(1.0f), 1.0f, 1e-5f);
        EXPECT_NEAR(AnimationCurve(e).Evaluate(2.0f), 1.0f, 1e-5f);  // clamped
    }
    // Back overshoots past the end value before settling.
    EXPECT_GT(AnimationCurve(Ease::Back).Evaluate(0.6f), 1.05f);
}

TEST(AnimationCurveTest, CustomKeysUseHermiteTangents) {
    // A key holds time, value and two tangents. Flat tangents give 3x^2 - 2x^3, which at 0.25 is
    // 0.1875 - 0.03125 = 0.15625.
    AnimationCurve flat = AnimationCurve::FromKeys({{0, 0, 0, 0}, {1, 1, 0, 0}});
    EXPECT_NEAR(flat.Evaluate(0.25f), 0.15625f, 1e-5f);  // smoothstep
    AnimationCurve straight = AnimationCurve::FromKeys({{0, 0, 1, 1}, {1, 1, 1, 1}});
    EXPECT_NEAR(straight.Evaluate(0.3f), 0.3f, 1e-5f);
    AnimationCurve hump = AnimationCurve::FromKeys({{0, 0, 0, 0}, {0.5f, 2, 0, 0}, {1, 1, 0, 0}});
    EXPECT_NEAR(hump.Evaluate(0.5f), 2.0f, 1e-5f);
    // Halfway between the values 2 and 1 with flat tangents, so the result is their average.
    EXPECT_NEAR(hump.Evaluate(0.75f), 1.5f, 1e-5f);
}

TEST(AnimationCurveTest, TrackSamplesSegmentsWithWrapModes) {
    AnimationTrack t;
    t.property = "position";
    t.keys = {{0.0f, Vec3{0, 0, 0}}, {1.0f, Vec3{10, 0, 0}}, {2.0f, Vec3{10, 4, 0}}};
    t.keys[1].hasCurve = true;
    // The curve belongs to the segment that starts at its key: 0 to 1 stays linear, while 1 to 2
    // holds y = 0 and jumps to 4 at the end.
    t.keys[1].curve = Ease::Constant;
    EXPECT_NEAR(t.Sample(0.5f).v[0], 5.0f, 1e-4f);
    EXPECT_NEAR(t.Sample(1.5f).v[1], 0.0f, 1e-4f);  // constant segment holds
    EXPECT_NEAR(t.Sample(2.0f).v[1], 4.0f, 1e-4f);
    EXPECT_NEAR(t.Sample(9.0f).v[1], 4.0f, 1e-4f);  // clamp
    t.wrap = TrackWrap::Loop;
    // The track is 2 long, so 2.5 wraps to 0.5.
    EXPECT_NEAR(t.Sample(2.5f).v[0], 5.0f, 1e-4f);
    t.wrap = TrackWrap::PingPong;
    // PingPong runs back from 2 to 4, so 3.5 maps to 4 - 3.5 = 0.5.
    EXPECT_NEAR(t.Sample(3.5f).v[0], 5.0f, 1e-4f);  // on the way back
}

}  // namespace
}  // namespace df
