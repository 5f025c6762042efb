// The easing curves: where each starts, passes halfway and ends, and the punch's shape.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "packages/tween/Easing.h"

namespace {

using tween::Ease;
using tween::Easing;

// The first test samples each easing curve at its start, middle and end from a table of these
// entries, then outside the range 0 to 1. The second looks closely at the punch, whose swings and
// elasticity come from a PunchShape. The label is there to name the curve in a failure message.
struct Curve {
    const char* label;
    Ease ease;
    float half;
    float end;
};

// The halfway values check each other: an OUT curve's value is one minus its IN partner's, as with
// 0.125 and 0.875 for the cubics, and the symmetric IN_OUT curves pass through 0.5. PUNCH is the
// one curve that ends at 0. Its 0.5 / 0.9 is the fade left at 0.5 divided by the fade left at the
// first crest, 0.1.
TEST(Easing, EveryCurveStartsPassesHalfwayAndEndsWhereItShould) {
    const Curve curves[] = {
        {"LINEAR", Ease::LINEAR, 0.5f, 1.0f},
        {"IN_QUAD", Ease::IN_QUAD, 0.25f, 1.0f},
        {"OUT_QUAD", Ease::OUT_QUAD, 0.75f, 1.0f},
        {"IN_OUT_QUAD", Ease::IN_OUT_QUAD, 0.5f, 1.0f},
        {"IN_CUBIC", Ease::IN_CUBIC, 0.125f, 1.0f},
        {"OUT_CUBIC", Ease::OUT_CUBIC, 0.875f, 1.0f},
        {"IN_OUT_CUBIC", Ease::IN_OUT_CUBIC, 0.5f, 1.0f},
        {"IN_SINE", Ease::IN_SINE, 1.0f - std::sqrt(0.5f), 1.0f},
        {"OUT_SINE", Ease::OUT_SINE, std::sqrt(0.5f), 1.0f},
        {"IN_OUT_SINE", Ease::IN_OUT_SINE, 0.5f, 1.0f},
        {"IN_BACK", Ease::IN_BACK, -0.0876975f, 1.0f},
        {"OUT_BACK", Ease::OUT_BACK, 1.0876975f, 1.0f},
        {"IN_OUT_BACK", Ease::IN_OUT_BACK, 0.5f, 1.0f},
        {"OUT_ELASTIC", Ease::OUT_ELASTIC, 1.015625f, 1.0f},
        {"OUT_BOUNCE", Ease::OUT_BOUNCE, 0.765625f, 1.0f},
        {"PUNCH", Ease::PUNCH, 1.0f * 0.5f / 0.9f, 0.0f},  // five swings: a crest at 0.5, faded
    };
    for (const Curve& c : curves) {
        EXPECT_NEAR(Easing::Evaluate(c.ease, 0.0f), 0.0f, 1e-6f) << c.label;
        EXPECT_NEAR(Easing::Evaluate(c.ease, 0.5f), c.half, 1e-5f) << c.label;
        EXPECT_NEAR(Easing::Evaluate(c.ease, 1.0f), c.end, 1e-6f) << c.label;
        // Exact equality is meant here: a time outside the range must give the very same float as
        // the nearest end.
        EXPECT_EQ(Easing::Evaluate(c.ease, -3.0f), Easing::Evaluate(c.ease, 0.0f)) << c.label << ": clamped below";
        EXPECT_EQ(Easing::Evaluate(c.ease, 7.0f), Easing::Evaluate(c.ease, 1.0f)) << c.label << ": clamped above";
    }
}

TEST(Easing, PunchReachesItsTargetOnceThenSwingsBackWithShrinkingAmplitude) {
    // Four swings with full elasticity, so the backswings keep their whole depth.
    const tween::PunchShape shape{4, 1.0f};
    EXPECT_NEAR(Easing::Evaluate(Ease::PUNCH, 1.0f / 8.0f, shape), 1.0f, 1e-6f) << "the first crest is the target";
    // Crests and troughs of four swings sit at 1/8, 3/8, 5/8, 7/8.
    float previous = 2.0f;
    for (int k = 0; k < 4; ++k) {
        // The k-th extreme lies at (2k + 1) / 8, so even k are crests above zero and odd k are
        // troughs below it. Starting previous at 2 lets the first crest, which is about 1, pass
        // the shrinking check.
        const float at = Easing::Evaluate(Ease::PUNCH, (2.0f * k + 1.0f) / 8.0f, shape);
        EXPECT_EQ(at > 0.0f, k % 2 == 0) << "swing " << k << " alternates sides";
        EXPECT_LT(std::abs(at), previous) << "swing " << k << " is smaller than the one before";
        previous = std::abs(at);
    }
    float lowest = 0.0f;
    for (int i = 0; i <= 1000; ++i) {
        const float t = static_cast<float>(i) / 1000.0f;
        // Since lowest starts at 0, any negative sample would pull it down and fail the exact
        // check after the loop.
        lowest = std::min(lowest, Easing::Evaluate(Ease::PUNCH, t, {4, 0.0f}));
        EXPECT_LE(Easing::Evaluate(Ease::PUNCH, t, shape), 1.0f + 1e-6f);
    }
    EXPECT_EQ(lowest, 0.0f) << "no elasticity: it never goes back past the start";
    // 3/8 is the first trough. Elasticity scales the backswing in proportion, so 0.5 gives half
    // the depth of 1.
    EXPECT_NEAR(Easing::Evaluate(Ease::PUNCH, 3.0f / 8.0f, {4, 0.5f}),
                0.5f * Easing::Evaluate(Ease::PUNCH, 3.0f / 8.0f, shape), 1e-6f);
}

}  // namespace
