// Tweens as the engine runs them: the value each frame, loops, delays, callbacks, killing,
// destroyed targets and time scale.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "common/SceneFixture.h"
#include "packages/tween/Tweens.h"

namespace {

using tween::Ease;
using tween::LoopType;
using tween::Tweens;

// A binary step, so sums of frames land exactly on the tweens' durations.
constexpr float TICK = 1.0f / 64.0f;

// Each test starts tweens through the static Tweens interface, plays a counted number of frames
// and compares transforms, callbacks and active counts with values worked out by hand. The
// constructor fixes the step at 1/64 s, so 0.25 s is exactly 16 frames and a tween ends on a known
// one. Play turns seconds into frames whatever the time scale is, so under a changed scale it
// measures real time.
class TweenTest : public testing_support::SceneFixture {
protected:
    TweenTest() { engine::Time::SetFixedStep(TICK); }

    // Plays whole ticks of game time.
    void Play(float seconds) { Frames(static_cast<int>(std::lround(seconds / TICK))); }
    // Reading x alone is enough because the scale tweens here are uniform.
    static float ScaleX(engine::GameObject* object) { return object->GetTransform().LocalScale().x; }
};

// Scale goes from 1 to 3, so the expected value is 1 + 2 * eased: linear at frame 16 gives 1 + 2 *
// 0.25 = 1.5. After 64 frames the target must be hit exactly and the tween no longer counted.
TEST_F(TweenTest, ScaleFollowsTheEasingFrameByFrameAndLandsOnTheTarget) {
    const Ease eases[] = {Ease::LINEAR, Ease::IN_QUAD, Ease::OUT_CUBIC, Ease::IN_OUT_SINE, Ease::OUT_BACK,
                          Ease::OUT_BOUNCE};
    for (Ease ease : eases) {
        auto* box = Make("Box");
        Tweens::ScaleTo(box->GetTransform(), glm::vec3(3.0f), 1.0f).SetEase(ease);
        for (int frame = 1; frame <= 64; ++frame) {
            Frames(1);
            const float expected = 1.0f + 2.0f * tween::Easing::Evaluate(ease, frame * TICK);
            ASSERT_NEAR(ScaleX(box), expected, 1e-5f) << "ease " << static_cast<int>(ease) << ", frame " << frame;
        }
        EXPECT_EQ(box->GetTransform().LocalScale(), glm::vec3(3.0f));
        EXPECT_EQ(Tweens::CountOf(*box), 0);
        engine::GameObject::Destroy(box);
        Frames(1);
    }
}

TEST_F(TweenTest, TheDefaultEasingIsOutQuad) {
    auto* box = Make("Box");
    Tweens::ScaleTo(box->GetTransform(), glm::vec3(2.0f), 1.0f);
    Play(0.5f);
    // OUT_QUAD is at 0.75 halfway, and 1 + 0.75 * (2 - 1) = 1.75.
    EXPECT_FLOAT_EQ(ScaleX(box), 1.75f);
    EXPECT_EQ(tween::DEFAULT_EASE, Ease::OUT_QUAD);
}

// Both children start at the parent's origin, world x = 10. The world move heads for world x = 0
// and so passes 5 halfway; the local move ignores the parent's offset and ends at world (10, 2,
// 0).
TEST_F(TweenTest, MovesInWorldOrLocalSpaceUnderAParent) {
    auto* parent = Make("Parent");
    parent->GetTransform().SetPosition({10.0f, 0.0f, 0.0f});
    auto* world = Make("World", parent);
    auto* local = Make("Local", parent);
    Tweens::MoveTo(world->GetTransform(), {0.0f, 0.0f, 4.0f}, 0.5f).SetEase(Ease::LINEAR);
    Tweens::LocalMoveTo(local->GetTransform(), {0.0f, 2.0f, 0.0f}, 0.5f).SetEase(Ease::LINEAR);
    Play(0.25f);
    EXPECT_EQ(world->GetTransform().Position(), glm::vec3(5.0f, 0.0f, 2.0f));
    EXPECT_EQ(local->GetTransform().LocalPosition(), glm::vec3(0.0f, 1.0f, 0.0f));
    Play(0.25f);
    EXPECT_EQ(world->GetTransform().Position(), glm::vec3(0.0f, 0.0f, 4.0f));
    EXPECT_EQ(local->GetTransform().Position(), glm::vec3(10.0f, 2.0f, 0.0f));
}

TEST_F(TweenTest, APunchPulseSwellsToItsTargetAndSettlesBackOnTheStart) {
    auto* model = Make("Model");
    bool done = false;
    Tweens::ScaleTo(model->GetTransform(), glm::vec3(1.5f), 0.5f).SetEase(Ease::PUNCH).OnComplete([&] { done = true; });
    float highest = 1.0f, lowest = 1.0f;
    // The tween lasts 32 frames, so 31 stop one short of completion. The first of five crests
    // falls at 0.1 of the duration, frame 3.2, between two samples, which is why the peak is
    // compared with a tolerance.
    for (int frame = 0; frame < 31; ++frame) {
        Frames(1);
        highest = std::max(highest, ScaleX(model));
        lowest = std::min(lowest, ScaleX(model));
    }
    EXPECT_NEAR(highest, 1.5f, 0.01f) << "it reaches the target scale once";
    EXPECT_LT(lowest, 1.0f) << "and swings back past the start";
    EXPECT_FALSE(done);
    Frames(1);
    EXPECT_TRUE(done);
    EXPECT_EQ(model->GetTransform().LocalScale(), glm::vec3(1.0f)) << "rests exactly where it began";
}

TEST_F(TweenTest, ANewPulseAfterKillingTheOldOneRestartsCleanly) {
    auto* model = Make("Model");
    Tweens::PunchScale(model->GetTransform(), glm::vec3(0.5f), 0.5f);
    Play(0.125f);
    ASSERT_NE(ScaleX(model), 1.0f);
    EXPECT_EQ(Tweens::Kill(*model), 1);
    // Kill leaves the scale in mid-swing. A punch settles back on the scale it started from, so
    // without this reset the next pulse would come to rest at the wrong size.
    model->GetTransform().SetLocalScale(glm::vec3(1.0f));
    Tweens::ScaleTo(model->GetTransform(), glm::vec3(0.8f), 0.5f).SetEase(Ease::PUNCH);
    Play(0.5f);
    EXPECT_EQ(model->GetTransform().LocalScale(), glm::vec3(1.0f));
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

// One row of the loop table. A negative loop count means endless, and such a row expects no
// completions.
struct LoopCase {
    const char* label;
    int loops;
    LoopType type;
    // Scale after 0.25 s steps of a 0.5 s linear tween from 1 to 3.
    std::vector<float> samples;
    int completions;
};

// A sample on a cycle boundary already shows the next cycle's start: restart x3 reads 1, not 3, at
// 0.5 s, and only the last cycle rests on its end. Ping-pong ends at 1 after an even count and at
// 3 after an odd one.
TEST_F(TweenTest, LoopsRestartOrPingPongForTheirCountAndCompleteOnceAtTheEnd) {
    const LoopCase cases[] = {
        {"once", 1, LoopType::RESTART, {2, 3, 3, 3}, 1},
        {"restart x3", 3, LoopType::RESTART, {2, 1, 2, 1, 2, 3, 3}, 1},
        {"ping-pong x2", 2, LoopType::PING_PONG, {2, 3, 2, 1, 1}, 1},
        {"ping-pong x3", 3, LoopType::PING_PONG, {2, 3, 2, 1, 2, 3, 3}, 1},
        {"ping-pong forever", -1, LoopType::PING_PONG, {2, 3, 2, 1, 2, 3, 2, 1, 2, 3, 2, 1}, 0},
    };
    for (const LoopCase& c : cases) {
        auto* box = Make(c.label);
        int completions = 0;
        Tweens::ScaleTo(box->GetTransform(), glm::vec3(3.0f), 0.5f)
            .SetEase(Ease::LINEAR)
            .SetLoops(c.loops, c.type)
            .OnComplete([&] { ++completions; });
        for (std::size_t i = 0; i < c.samples.size(); ++i) {
            Play(0.25f);
            EXPECT_FLOAT_EQ(ScaleX(box), c.samples[i]) << c.label << ", sample " << i;
        }
        EXPECT_EQ(completions, c.completions) << c.label;
        // The endless tween is still active here, so it is killed before its object is destroyed.
        EXPECT_EQ(Tweens::CountOf(*box), c.loops < 0 ? 1 : 0) << c.label;
        Tweens::Kill(*box);
        engine::GameObject::Destroy(box);
        Frames(1);
    }
}

TEST_F(TweenTest, ALongFrameCarriesOverIntoTheNextCycle) {
    auto* box = Make("Box");
    Tweens::ScaleTo(box->GetTransform(), glm::vec3(3.0f), 0.5f).SetEase(Ease::LINEAR).SetLoops(2, LoopType::PING_PONG);
    // One 0.75 s frame covers the whole 0.5 s way out and half of the way back from 3 to 1. The
    // fixture's constructor restores the usual step for the next test.
    engine::Time::SetFixedStep(0.75f);
    Frames(1);
    EXPECT_FLOAT_EQ(ScaleX(box), 2.0f) << "0.25 s into the way back";
}

// The delay ends at 0.5 s with the scale at 2, so the tween runs from 2 to 3: 2.5 at 0.75 s and 3
// at 1 s. Had the start been taken at creation, the midpoint would be 2.
TEST_F(TweenTest, ADelayHoldsTheStartAndTheStartValueIsTakenWhenItEnds) {
    auto* box = Make("Box");
    bool done = false;
    Tweens::ScaleTo(box->GetTransform(), glm::vec3(3.0f), 0.5f)
        .SetEase(Ease::LINEAR)
        .SetDelay(0.5f)
        .OnComplete([&] { done = true; });
    Play(0.25f);
    EXPECT_EQ(ScaleX(box), 1.0f);
    box->GetTransform().SetLocalScale(glm::vec3(2.0f));  // moved by someone else during the wait
    Play(0.25f);
    EXPECT_EQ(ScaleX(box), 2.0f);
    Play(0.25f);
    EXPECT_FLOAT_EQ(ScaleX(box), 2.5f) << "from the scale it had when the delay ended";
    EXPECT_FALSE(done);
    Play(0.25f);
    EXPECT_TRUE(done);
    EXPECT_EQ(ScaleX(box), 3.0f);
}

// The move ends on frame 16, and its callback sees the final position. The scale tween made there
// first steps on frame 17 and ends on frame 32. The extra second shows that neither callback
// repeats.
TEST_F(TweenTest, TheCompletionCallbackRunsOnceAndMayChainTheNextTween) {
    auto* npc = Make("Npc");
    npc->GetTransform().SetPosition({1.0f, 2.0f, 5.0f});
    int landed = 0;
    int bowed = 0;
    Tweens::MoveTo(npc->GetTransform(), {1.0f, 0.0f, 5.0f}, 0.25f).OnComplete([&] {
        ++landed;
        EXPECT_EQ(npc->GetTransform().Position(), glm::vec3(1.0f, 0.0f, 5.0f)) << "at the end value first";
        Tweens::ScaleTo(npc->GetTransform(), glm::vec3(2.0f), 0.25f).OnComplete([&] { ++bowed; });
    });
    Play(0.25f);
    EXPECT_EQ(landed, 1);
    EXPECT_EQ(ScaleX(npc), 1.0f) << "a tween started in a callback begins in the next frame";
    Play(0.25f);
    EXPECT_EQ(ScaleX(npc), 2.0f);
    Play(1.0f);
    EXPECT_EQ(landed, 1);
    EXPECT_EQ(bowed, 1);
}

// A tween belongs to an object through its transform or, for a plain setter, through the owner
// passed last. That makes three for A: scale, move and value. Killing them runs no callbacks and
// leaves the half-done values, scale 2 and value 5, in place.
TEST_F(TweenTest, KillEndsEveryTweenOfOneObjectWhereItStandsAndSparesTheOthers) {
    auto* a = Make("A");
    auto* b = Make("B");
    int callbacks = 0;
    tween::Tween scale = Tweens::ScaleTo(a->GetTransform(), glm::vec3(3.0f), 1.0f).SetEase(Ease::LINEAR);
    scale.OnComplete([&] { ++callbacks; });
    Tweens::MoveTo(a->GetTransform(), {0.0f, 0.0f, 8.0f}, 1.0f).OnComplete([&] { ++callbacks; });
    float value = 0.0f;
    Tweens::To([&](float v) { value = v; }, 0.0f, 10.0f, 1.0f, a).SetEase(Ease::LINEAR);
    Tweens::ScaleTo(b->GetTransform(), glm::vec3(3.0f), 1.0f).OnComplete([&] { ++callbacks; });
    Play(0.5f);
    EXPECT_FLOAT_EQ(value, 5.0f);
    const glm::vec3 stoodAt = a->GetTransform().Position();

    EXPECT_EQ(Tweens::Kill(a->GetTransform()), 3);
    EXPECT_FALSE(scale.IsActive());
    Play(1.0f);
    EXPECT_FLOAT_EQ(ScaleX(a), 2.0f);
    EXPECT_EQ(a->GetTransform().Position(), stoodAt);
    EXPECT_FLOAT_EQ(value, 5.0f);
    EXPECT_EQ(ScaleX(b), 3.0f);
    EXPECT_EQ(callbacks, 1) << "only B's tween completed";
    EXPECT_EQ(Tweens::Kill(*a), 0);
}

TEST_F(TweenTest, KillWithCompleteJumpsToTheEndAndRunsTheCallbackOnce) {
    auto* box = Make("Box");
    int callbacks = 0;
    auto t = Tweens::ScaleTo(box->GetTransform(), glm::vec3(3.0f), 1.0f).SetLoops(3, LoopType::PING_PONG);
    t.OnComplete([&] { ++callbacks; });
    Play(0.25f);
    // The jump goes to the end of all three loops, not just of the current cycle.
    t.Kill(true);
    EXPECT_EQ(ScaleX(box), 3.0f) << "an odd count of ping-pong cycles ends at the target";
    EXPECT_EQ(callbacks, 1);
    // The handle's tween has already ended, so this second kill must not run the callback again.
    t.Kill(true);
    Play(1.0f);
    EXPECT_EQ(callbacks, 1);
}

// One tween ends because its target is destroyed, the other because its owner is, and neither runs
// its completion callback.
TEST_F(TweenTest, ADestroyedTargetEndsItsTweensSilently) {
    auto* doomed = Make("Doomed");
    auto* owner = Make("Owner");
    auto* survivor = Make("Survivor");
    int callbacks = 0;
    int setterCalls = 0;
    auto move = Tweens::MoveTo(doomed->GetTransform(), {0.0f, 0.0f, 10.0f}, 1.0f).OnComplete([&] { ++callbacks; });
    Tweens::To([&](float) { ++setterCalls; }, 0.0f, 1.0f, 1.0f, owner).OnComplete([&] { ++callbacks; });
    Tweens::ScaleTo(survivor->GetTransform(), glm::vec3(2.0f), 1.0f).OnComplete([&] { ++callbacks; });
    Play(0.25f);
    engine::GameObject::Destroy(doomed);
    engine::GameObject::Destroy(owner);
    Frames(1);  // freed at the end of this frame
    // Taken after the frame in which the objects are freed, since the setter may still be called
    // during that frame.
    const int settled = setterCalls;
    Play(1.0f);
    EXPECT_FALSE(move.IsActive());
    EXPECT_EQ(setterCalls, settled);
    EXPECT_EQ(callbacks, 1) << "only the survivor's tween completed";
    EXPECT_EQ(ScaleX(survivor), 2.0f);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

// Both tweens stand at 0.25 s when time stops. The next half second moves only the menu, to 0.75 s
// and scale 1 + 2 * 0.75 = 2.5. At half speed another 0.5 s gives the game tween 0.25 s more, so
// it reaches its midpoint, 2.
TEST_F(TweenTest, TimeScaleZeroFreezesGameTimeTweensButNotRealTimeOnes) {
    auto* game = Make("Game");
    auto* menu = Make("Menu");
    Tweens::ScaleTo(game->GetTransform(), glm::vec3(3.0f), 1.0f).SetEase(Ease::LINEAR);
    Tweens::ScaleTo(menu->GetTransform(), glm::vec3(3.0f), 1.0f).SetEase(Ease::LINEAR).SetUnscaledTime();
    Play(0.25f);
    engine::Time::SetTimeScale(0.0f);
    Play(0.5f);
    EXPECT_FLOAT_EQ(ScaleX(game), 1.5f);
    EXPECT_FLOAT_EQ(ScaleX(menu), 2.5f);
    engine::Time::SetTimeScale(0.5f);
    Play(0.5f);
    EXPECT_FLOAT_EQ(ScaleX(game), 2.0f) << "half a second of real time is a quarter of game time";
}

TEST_F(TweenTest, SettersReceiveEveryValueAndAZeroDurationEndsAtOnce) {
    std::vector<float> seen;
    Tweens::To([&](float v) { seen.push_back(v); }, 10.0f, 20.0f, 0.5f).SetEase(Ease::LINEAR);
    glm::vec3 colour(0.0f);
    int snapped = 0;
    Tweens::ToVector([&](const glm::vec3& v) { colour = v; }, glm::vec3(0.0f), glm::vec3(1.0f, 0.5f, 0.25f), 0.0f)
        .OnComplete([&] { ++snapped; });
    Play(0.5f);
    // One call per frame over 0.5 s makes 32. The start value is not delivered: the first call
    // already holds one tick of progress, 10.3125, and the sixteenth is the midpoint.
    ASSERT_EQ(seen.size(), 32u);
    EXPECT_FLOAT_EQ(seen.front(), 10.0f + 10.0f * TICK / 0.5f);
    EXPECT_FLOAT_EQ(seen[15], 15.0f);
    EXPECT_EQ(seen.back(), 20.0f);
    EXPECT_EQ(colour, glm::vec3(1.0f, 0.5f, 0.25f));
    EXPECT_EQ(snapped, 1);
}

// The setter kills the tween that is calling it and then grows the pool by 300, so the running
// callable must survive both its record ending and the storage moving. The new tweens share one
// target and end within the played half second.
TEST_F(TweenTest, ASetterMayEndItsOwnTweenAndStartManyOthers) {
    auto* box = Make("Box");
    int calls = 0;
    Tweens::To(
        [&](float) {
            ++calls;
            Tweens::Kill(*box);  // itself included, while it runs
            for (int i = 0; i < 300; ++i) Tweens::ScaleTo(box->GetTransform(), glm::vec3(2.0f), 0.25f);  // the pool grows
            box->SetName("still here");  // the setter's own captures are still there
        },
        0.0f, 1.0f, 1.0f, box);
    Play(0.5f);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(box->Name(), "still here");
    EXPECT_EQ(ScaleX(box), 2.0f);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, AHandleOfAnEndedTweenReadsInactiveAndIgnoresSettings) {
    auto* box = Make("Box");
    auto t = Tweens::ScaleTo(box->GetTransform(), glm::vec3(2.0f), 1.0f);
    // A tween counts as active as soon as it is created, before any frame has run.
    EXPECT_TRUE(t.IsActive());
    EXPECT_EQ(Tweens::KillAll(), 1);
    // Settings on an ended handle do nothing but still return a handle, so chained calls remain
    // valid.
    EXPECT_FALSE(t.SetEase(Ease::LINEAR).SetLoops(3).IsActive());
    auto next = Tweens::ScaleTo(box->GetTransform(), glm::vec3(2.0f), 0.25f);
    // By now the handle's own tween is gone, so even a completing kill has nothing to act on, and
    // the new tween plays its 16 frames to the end.
    t.Kill(true);
    Play(0.25f);
    EXPECT_EQ(ScaleX(box), 2.0f) << "the old handle never reaches the tween that reused its record";
    EXPECT_FALSE(next.IsActive());
}

}  // namespace
