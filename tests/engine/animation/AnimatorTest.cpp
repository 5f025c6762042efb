// The animator as the engine runs it: transitions on bools and triggers, root motion, the
// root-motion callbacks and who applies the step.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "common/Recorder.h"
#include "common/SceneFixture.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorSystem.h"
#include "engine/render/Camera.h"

namespace {

using engine::Animator;
using engine::AnimatorController;

constexpr float RUN_SPEED = 6.0f;
constexpr float DANCE_LENGTH = 0.5f;

// The runner's machine: idle, running forward on "Run", and dances from anywhere on a trigger.
AnimatorController Runner() {
    AnimatorController c;
    c.defaultState = "Idle";
    c.parameters = {{"Run", "BOOL", false}, {"Dance_1", "TRIGGER", false}, {"Dance_2", "TRIGGER", false}};
    c.states = {{"Idle", 1.0f, true, 1.0f, {0.0f, 0.0f, 0.0f}},
                {"Run", 0.8f, true, 1.0f, {0.0f, 0.0f, RUN_SPEED}},
                {"Dance_1", DANCE_LENGTH, false, 1.0f, {0.0f, 0.0f, 0.0f}},
                {"Dance_2", DANCE_LENGTH, false, 1.0f, {0.0f, 0.0f, 0.0f}}};
    c.transitions = {{"Idle", "Run", {{"Run", "IF"}}, false, 1.0f},
                     {"Run", "Idle", {{"Run", "IF_NOT"}}, false, 1.0f},
                     {"ANY", "Dance_1", {{"Dance_1", "IF"}}, false, 1.0f},
                     {"ANY", "Dance_2", {{"Dance_2", "IF"}}, false, 1.0f},
                     {"Dance_1", "Idle", {}, true, 1.0f},
                     {"Dance_2", "Idle", {}, true, 1.0f}};
    return c;
}

// Moves its object along z only, as the player's root-motion step does.
class ForwardOnly : public engine::Component {
    JETLINE_COMPONENT("ForwardOnly")
public:
    int calls = 0;
    glm::vec3 lastDelta{0.0f};

protected:
    void OnAnimatorMove() override {
        ++calls;
        lastDelta = GetComponent<Animator>()->DeltaPosition();
        GetTransform().Translate({0.0f, 0.0f, lastDelta.z});
    }
};

// Holds its object on its slot whatever the animation does, as a follower does.
class StayOnSlot : public engine::Component {
    JETLINE_COMPONENT("StayOnSlot")
protected:
    void OnAnimatorMove() override { GetTransform().SetLocalPosition(glm::vec3(0.0f)); }
};

// Has nothing to say about root motion.
class Bystander : public engine::Component {
    JETLINE_COMPONENT("Bystander")
public:
    int updates = 0;

protected:
    void Update() override { ++updates; }
};

class AnimatorTest : public testing_support::SceneFixture {
protected:
    Animator* MakeRunner(const char* name = "Runner", engine::GameObject* parent = nullptr) {
        auto* object = Make(name, parent);
        auto* animator = object->AddComponent<Animator>();
        animator->SetController(Runner());
        return animator;
    }
    static glm::vec3 Position(Animator* a) { return a->GetTransform().Position(); }
};

TEST_F(AnimatorTest, BoolsSwitchStatesBothWaysAndStayUntilChanged) {
    Animator* a = MakeRunner();
    EXPECT_EQ(a->CurrentStateName(), "Idle");
    a->SetBool("Run", true);
    Frames(1);
    EXPECT_EQ(a->CurrentStateName(), "Run");
    Frames(30);
    EXPECT_EQ(a->CurrentStateName(), "Run");
    EXPECT_TRUE(a->GetBool("Run")) << "a bool is not consumed";
    a->SetBool("Run", false);
    Frames(1);
    EXPECT_EQ(a->CurrentStateName(), "Idle");
}

TEST_F(AnimatorTest, ATriggerFiresOneTransitionAndIsConsumedByIt) {
    Animator* a = MakeRunner();
    a->SetTrigger("Dance_1");
    a->SetTrigger("Dance_1");  // set twice: still one dance
    EXPECT_TRUE(a->GetBool("Dance_1"));
    Frames(1);
    EXPECT_EQ(a->CurrentStateName(), "Dance_1");
    EXPECT_FALSE(a->GetBool("Dance_1"));
    Seconds(DANCE_LENGTH + 2 * STEP);
    EXPECT_EQ(a->CurrentStateName(), "Idle") << "back to idle after the clip, and no second dance";
    Frames(30);
    EXPECT_EQ(a->CurrentStateName(), "Idle");
}

TEST_F(AnimatorTest, ATriggerNoTransitionUsedWaitsAndResetTriggerDropsIt) {
    Animator* a = MakeRunner();
    a->SetTrigger("Dance_1");
    Frames(1);
    ASSERT_EQ(a->CurrentStateName(), "Dance_1");
    a->SetTrigger("Dance_1");  // "ANY" never fires into the state that plays
    Frames(5);
    EXPECT_EQ(a->CurrentStateName(), "Dance_1");
    EXPECT_TRUE(a->GetBool("Dance_1")) << "still set, for a later transition to use";
    a->ResetTrigger("Dance_1");
    Seconds(DANCE_LENGTH);
    EXPECT_EQ(a->CurrentStateName(), "Idle");
    Frames(5);
    EXPECT_EQ(a->CurrentStateName(), "Idle");
}

TEST_F(AnimatorTest, AnyStateTransitionsInterruptAStateAndOnlyOneFiresAFrame) {
    Animator* a = MakeRunner();
    a->SetBool("Run", true);
    Frames(1);
    a->SetTrigger("Dance_2");
    a->SetTrigger("Dance_1");
    Frames(1);
    EXPECT_EQ(a->CurrentStateName(), "Dance_1") << "the first in list order wins";
    EXPECT_TRUE(a->GetBool("Dance_2"));
}

// A parameter set while no transition of the playing state can use it waits for one that can,
// however many frames the machine sat with nothing to do: here a "Wave" trigger set while
// running fires only once the runner is back in idle, and a bool flipped back and forth within
// one frame (no net change) fires nothing.
TEST_F(AnimatorTest, AParameterSetWhileNothingCouldUseItFiresOnceAStateCanUseIt) {
    AnimatorController c = Runner();
    c.parameters.push_back({"Wave", "TRIGGER", false});
    c.states.push_back({"Wave", 1.0f, true, 1.0f, {0.0f, 0.0f, 0.0f}});
    c.transitions.push_back({"Idle", "Wave", {{"Wave", "IF"}}, false, 1.0f});
    auto* a = Make("Waver")->AddComponent<Animator>();
    a->SetController(c);
    a->SetBool("Run", true);
    Frames(10);
    ASSERT_TRUE(a->IsInState("Run"));
    a->SetTrigger("Wave");
    Frames(10);
    EXPECT_TRUE(a->IsInState("Run")) << "no transition from Run uses the trigger";
    EXPECT_TRUE(a->GetBool("Wave"));
    a->SetBool("Run", false);
    Frames(1);
    EXPECT_TRUE(a->IsInState("Idle"));
    Frames(1);
    EXPECT_TRUE(a->IsInState("Wave")) << "the waiting trigger fires from the next state";
    EXPECT_FALSE(a->GetBool("Wave"));

    a->SetController(Runner());
    Frames(10);
    a->SetBool("Run", true);
    a->SetBool("Run", false);
    Frames(1);
    EXPECT_TRUE(a->IsInState("Idle"));
    a->SetBool("Run", true);
    Frames(1);
    EXPECT_TRUE(a->IsInState("Run"));
}

// A reader that derives something from the state's name redoes it only when the serial moves:
// so the serial moves on every state change and restart, stays while a state plays, and two
// animators never show the same one.
TEST_F(AnimatorTest, TheStateSerialMovesWithEveryNewStateAndNeverRepeatsAcrossAnimators) {
    Animator* a = MakeRunner("A");
    Animator* b = MakeRunner("B");
    EXPECT_NE(a->StateSerial(), b->StateSerial());
    std::uint64_t seen = a->StateSerial();
    Frames(5);
    EXPECT_EQ(a->StateSerial(), seen) << "idling on";

    a->SetTrigger("Dance_1");
    Frames(1);
    ASSERT_TRUE(a->IsInState("Dance_1"));
    EXPECT_NE(a->StateSerial(), seen);
    seen = a->StateSerial();
    Seconds(DANCE_LENGTH + 2 * STEP);
    ASSERT_TRUE(a->IsInState("Idle"));
    EXPECT_NE(a->StateSerial(), seen) << "left by exit time";
    seen = a->StateSerial();

    a->SetController(Runner());
    EXPECT_NE(a->StateSerial(), seen) << "a restart, though the state is Idle again";
    EXPECT_NE(a->StateSerial(), b->StateSerial());
}

struct Motion {
    const char* label;
    glm::vec3 eulerDegrees;
    float speed;
    glm::vec3 perFrame;  // expected world step, in units of RUN_SPEED x STEP
};

TEST_F(AnimatorTest, TheRootMotionStepIsVelocityTimesFrameTimeTurnedByTheObject) {
    const Motion cases[] = {
        {"straight", {0, 0, 0}, 1.0f, {0, 0, 1}},
        {"turned right", {0, 90, 0}, 1.0f, {1, 0, 0}},
        {"turned back", {0, 180, 0}, 1.0f, {0, 0, -1}},
        {"double speed", {0, 0, 0}, 2.0f, {0, 0, 2}},
        {"stopped", {0, 0, 0}, 0.0f, {0, 0, 0}},
    };
    for (const Motion& m : cases) {
        Animator* a = MakeRunner(m.label);
        a->GetTransform().SetLocalEulerAngles(m.eulerDegrees);
        a->SetSpeed(m.speed);
        a->SetBool("Run", true);
        const glm::vec3 start = Position(a);
        Frames(10);
        const glm::vec3 step = m.perFrame * (RUN_SPEED * STEP);
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(a->DeltaPosition()[i], step[i], 1e-5f) << m.label << " axis " << i;
            EXPECT_NEAR(Position(a)[i] - start[i], 10.0f * step[i], 1e-4f) << m.label << " axis " << i;
        }
        engine::GameObject::Destroy(&a->GetGameObject());
    }
}

TEST_F(AnimatorTest, TimeScaleZeroStopsRootMotionAndHalfSpeedHalvesIt) {
    Animator* a = MakeRunner();
    a->SetBool("Run", true);
    engine::Time::SetTimeScale(0.0f);
    Frames(10);
    EXPECT_EQ(Position(a), glm::vec3(0.0f));
    EXPECT_EQ(a->NormalizedTime(), 0.0f);
    engine::Time::SetTimeScale(0.5f);
    Frames(1);
    EXPECT_NEAR(a->DeltaPosition().z, 0.5f * RUN_SPEED * STEP, 1e-6f);
}

TEST_F(AnimatorTest, ANonLoopingStateStopsMovingAtItsEnd) {
    AnimatorController c;
    c.states = {{"Lunge", 0.25f, false, 1.0f, {0.0f, 0.0f, 4.0f}}};
    auto* a = Make("Lunger")->AddComponent<Animator>();
    a->SetController(c);
    Seconds(1.0f);
    EXPECT_NEAR(Position(a).z, 1.0f, 1e-4f) << "0.25 s at 4 units/s, then it holds";
    EXPECT_GT(a->NormalizedTime(), 1.0f);
    EXPECT_EQ(a->DeltaPosition(), glm::vec3(0.0f));
}

TEST_F(AnimatorTest, ACallbackThatHandlesRootMotionTakesTheStepOver) {
    Animator* a = MakeRunner();
    a->GetTransform().SetLocalEulerAngles({0, 45, 0});
    auto* handler = a->GetGameObject().AddComponent<ForwardOnly>();
    a->GetGameObject().AddComponent<Bystander>();
    a->SetBool("Run", true);
    Frames(1);  // the handler starts in this frame's step 4, so it already hears step 7
    EXPECT_EQ(handler->calls, 1);
    Frames(9);
    EXPECT_EQ(handler->calls, 10);
    EXPECT_NEAR(handler->lastDelta.x, RUN_SPEED * STEP * std::sqrt(0.5f), 1e-5f);
    EXPECT_NEAR(Position(a).x, 0.0f, 1e-6f) << "the animator did not add its own step as well";
    EXPECT_NEAR(Position(a).z, 10.0f * handler->lastDelta.z, 1e-4f);
}

TEST_F(AnimatorTest, AFollowerHeldOnItsSlotStaysThereWhileItsAnimationRuns) {
    auto* slot = Make("Slot");
    slot->GetTransform().SetPosition({1.0f, 0.0f, 3.0f});
    Animator* bot = MakeRunner("Bot", slot);
    bot->GetGameObject().AddComponent<StayOnSlot>();
    bot->SetBool("Run", true);
    Frames(20);
    EXPECT_EQ(Position(bot), glm::vec3(1.0f, 0.0f, 3.0f));
}

TEST_F(AnimatorTest, ApplyRootMotionOffReportsTheStepButLeavesTheObject) {
    Animator* a = MakeRunner();
    a->SetApplyRootMotion(false);
    a->SetBool("Run", true);
    Frames(5);
    EXPECT_EQ(Position(a), glm::vec3(0.0f));
    EXPECT_NEAR(a->DeltaPosition().z, RUN_SPEED * STEP, 1e-6f);
}

TEST_F(AnimatorTest, DisabledOrDestroyedAnimatorsAreLeftOutOfTheFrame) {
    Animator* kept = MakeRunner("Kept");
    Animator* paused = MakeRunner("Paused");
    Animator* doomed = MakeRunner("Doomed");
    for (Animator* a : {kept, paused, doomed}) a->SetBool("Run", true);
    Frames(1);
    paused->SetEnabled(false);
    engine::GameObject::Destroy(&doomed->GetGameObject());
    const float pausedAt = Position(paused).z;
    Frames(5);
    EXPECT_EQ(Position(paused).z, pausedAt);
    EXPECT_NEAR(Position(kept).z, 6.0f * RUN_SPEED * STEP, 1e-4f);
    EXPECT_EQ(engine::AnimatorSystem::Current()->Count(), 1u);
    paused->SetEnabled(true);
    Frames(1);
    EXPECT_GT(Position(paused).z, pausedAt);
}

TEST_F(AnimatorTest, ACallbackDestroyingItsOwnObjectEndsTheStepSafely) {
    Animator* a = MakeRunner();
    auto* recorder = a->GetGameObject().AddComponent<testing_support::Recorder>(&events, "runner");
    Animator* next = MakeRunner("Next");
    next->SetBool("Run", true);
    Frames(1);
    recorder->On("OnAnimatorMove", [](testing_support::Recorder& r) { engine::GameObject::Destroy(&r.GetGameObject()); });
    Frames(2);
    EXPECT_GT(Position(next).z, 0.0f);
    EXPECT_EQ(engine::AnimatorSystem::Current()->Count(), 1u);
}

TEST_F(AnimatorTest, AnUnknownParameterIsReportedOnceAndChangesNothing) {
    Animator* a = MakeRunner();
    for (int i = 0; i < 5; ++i) {
        a->SetBool("Rnu", true);
        Frames(1);
    }
    EXPECT_FALSE(a->GetBool("Rnu"));
    EXPECT_EQ(a->CurrentStateName(), "Idle");
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_EQ(log.Errors()[0],
              "[error] Animator on 'Runner': no parameter 'Rnu'; add it to the animator's parameters.");
}

}  // namespace

// Beyond the camera's far distance an animator is left alone: no evaluation, no root motion,
// its clock kept; back in range it takes the whole time at once. One marked to animate always
// (the runner's) runs wherever it is.
TEST_F(AnimatorTest, NothingAnimatesBeyondTheCamerasFarDistanceAndItCatchesUpInRange) {
    auto* camera = Make("Camera")->AddComponent<engine::Camera>();
    camera->SetClipPlanes(0.3f, 50.0f);
    Animator* far = MakeRunner("Far");
    Animator* always = MakeRunner("Always");
    always->SetAlwaysAnimate(true);
    for (Animator* a : {far, always}) {
        a->GetTransform().SetPosition({0, 0, 100});
        a->SetBool("Run", true);
    }
    Frames(30);
    EXPECT_TRUE(far->IsInState("Idle"));  // the switch to Run waits with the rest
    EXPECT_FLOAT_EQ(Position(far).z, 100.0f);
    EXPECT_TRUE(always->IsInState("Run"));
    EXPECT_GT(Position(always).z, 100.0f);

    far->GetTransform().SetPosition({0, 0, 10});
    Frames(1);
    EXPECT_TRUE(far->IsInState("Run"));
    // The state's clock took the 31 frames; the step moved it as far as they would have.
    EXPECT_NEAR(far->DeltaPosition().z, RUN_SPEED * STEP * 31.0f, 1e-3f);
    Frames(1);
    EXPECT_NEAR(far->DeltaPosition().z, RUN_SPEED * STEP, 1e-5f);
}

namespace {

// A pool hands a used follower out again: its animator starts over as a new one does, whatever
// it was playing, whichever parameters were set and however long it lay beyond the camera.
TEST_F(AnimatorTest, ARestartedAnimatorPlaysExactlyAsANewOne) {
    auto* camera = Make("Camera")->AddComponent<engine::Camera>();
    camera->SetClipPlanes(0.3f, 50.0f);
    Animator* used = MakeRunner("Used");
    used->SetBool("Run", true);
    Frames(20);
    used->GetTransform().SetPosition({0, 0, 100});
    Frames(20);  // asleep out there: the time it slept waits to be caught up
    used->SetTrigger("Dance_2");
    used->GetGameObject().SetActive(false);
    const std::uint64_t serial = used->StateSerial();
    engine::Runtime::Get().Restart(used->GetGameObject());
    EXPECT_NE(used->StateSerial(), serial) << "its state starts anew for those who read it";
    used->GetTransform().SetPosition({0, 0, 0});
    EXPECT_EQ(used->CurrentStateName(), "Idle");
    EXPECT_EQ(used->NormalizedTime(), 0.0f);
    EXPECT_FALSE(used->GetBool("Run"));
    EXPECT_FALSE(used->GetBool("Dance_2"));
    EXPECT_EQ(used->DeltaPosition(), glm::vec3(0.0f));

    Animator* fresh = MakeRunner("Fresh");
    used->GetGameObject().SetActive(true);
    for (int frame = 0; frame < 40; ++frame) {
        if (frame == 5) {
            for (Animator* a : {used, fresh}) a->SetBool("Run", true);
        }
        Frames(1);
        ASSERT_EQ(used->CurrentStateName(), fresh->CurrentStateName()) << frame;
        ASSERT_EQ(used->NormalizedTime(), fresh->NormalizedTime()) << frame;
        ASSERT_EQ(used->DeltaPosition(), fresh->DeltaPosition()) << frame;
    }
    EXPECT_TRUE(log.Errors().empty());
}

}  // namespace
