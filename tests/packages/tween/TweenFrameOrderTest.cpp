// Where animation and tweens sit in the frame: after updates and routines, root motion, then
// tweens, then late updates.
#include <gtest/gtest.h>

#include "common/Recorder.h"
#include "common/SceneFixture.h"
#include "engine/animation/Animator.h"
#include "engine/core/Routine.h"
#include "packages/tween/Tweens.h"

namespace {

// A looping coroutine writes "routine" into a shared event list each time it resumes, while a
// Recorder on the animated runner writes its own callbacks there and a tween's setter adds
// "tween". Comparing the list after one frame shows the order of the phases. The log pointer must
// be set before the coroutine first resumes; the wait at the top of its loop leaves time for that.
class RoutineProbe : public engine::Component {
    JETLINE_COMPONENT("RoutineProbe")
public:
    std::vector<std::string>* log = nullptr;

protected:
    void Start() override { StartRoutine(Tick()); }

private:
    engine::Routine Tick() {
        for (;;) {
            co_await engine::NextFrame();
            log->push_back("routine");
        }
    }
};

// A controller with a single state, enough to make the animator send the runner OnAnimatorMove.
engine::AnimatorController Walker() {
    engine::AnimatorController c;
    c.states.push_back({"Walk", 1.0f, true, 1.0f, {0.0f, 0.0f, 2.0f}});
    return c;
}

class TweenFrameOrderTest : public testing_support::SceneFixture {};

TEST_F(TweenFrameOrderTest, RootMotionComesAfterRoutinesAndBeforeTweensAndLateUpdate) {
    auto* runner = Make("Runner");
    runner->AddComponent<engine::Animator>()->SetController(Walker());
    runner->AddComponent<testing_support::Recorder>(&events, "runner");
    Make("Probe")->AddComponent<RoutineProbe>()->log = &events;
    // Ten seconds outlast the four frames played, so the tween is still calling its setter in the
    // measured one.
    tween::Tweens::To([this](float) { events.push_back("tween"); }, 0.0f, 1.0f, 10.0f);
    Frames(3);
    // The first three frames also hold start-up events; clearing them leaves one settled frame to
    // compare.
    events.clear();
    Frames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"runner:Update", "routine", "runner:OnAnimatorMove", "tween",
                                                "runner:LateUpdate"}));
}

TEST_F(TweenFrameOrderTest, ATweenStartedInARootMotionCallbackPlaysInThatFrame) {
    auto* runner = Make("Runner");
    runner->AddComponent<engine::Animator>()->SetController(Walker());
    auto* recorder = runner->AddComponent<testing_support::Recorder>(&events, "runner");
    Frames(1);
    // Lies outside the tween's 0 to 1 range, so it can only survive if the setter never ran.
    float seen = -1.0f;
    // With zero duration the tween delivers its end value on its first step, so a single frame is
    // enough to tell whether it played at once.
    recorder->On("OnAnimatorMove", [&](testing_support::Recorder&) {
        // The first tween of this engine: the tween phase is set up from inside step 7.
        tween::Tweens::To([&](float v) { seen = v; }, 0.0f, 1.0f, 0.0f);
    });
    Frames(1);
    EXPECT_EQ(seen, 1.0f);
}

}  // namespace
