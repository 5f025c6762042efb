// Timed routines in game time and tasks on the dispatcher.
#include <gmock/gmock.h>

#include "common/SceneFixture.h"
#include "engine/core/Routine.h"
#include "engine/core/Task.h"

namespace {

class Waiter : public engine::Component {
    JETLINE_COMPONENT("Waiter")
public:
    std::vector<double> wakeTimes;
    int ticks = 0;
    void BeginWait(double seconds) { StartRoutine(Wait(seconds)); }
    void BeginTicking() { StartRoutine(Tick()); }

private:
    // The seconds are taken by value, so they are kept in the coroutine's own frame and stay valid
    // while it is suspended.
    engine::Routine Wait(double seconds) {
        co_await engine::WaitSeconds(seconds);
        wakeTimes.push_back(engine::Time::GameTime());
    }
    engine::Routine Tick() {
        // Has no end of its own; it stops only when its component goes. Counting before the wait
        // makes the first tick happen inside BeginTicking.
        for (;;) {
            ++ticks;
            co_await engine::NextFrame();
        }
    }
};

class RoutineTest : public testing_support::SceneFixture {};

TEST_F(RoutineTest, WaitSecondsCountsGameTimeAndFreezesAtTimeScaleZero) {
    auto* waiter = Make("W")->AddComponent<Waiter>();
    waiter->BeginWait(1.0);
    Seconds(0.5f);
    engine::Time::SetTimeScale(0.0f);
    Seconds(5.0f);
    EXPECT_TRUE(waiter->wakeTimes.empty()) << "game time stood still";
    engine::Time::SetTimeScale(1.0f);
    // Half a second before the freeze plus 0.6 after it makes 1.1 seconds of game time, just past
    // the wait; the five frozen seconds add nothing.
    Seconds(0.6f);
    ASSERT_EQ(waiter->wakeTimes.size(), 1u);
    EXPECT_NEAR(waiter->wakeTimes[0], 1.0, STEP);
}

TEST_F(RoutineTest, WaitSecondsRunsAtHalfSpeedAtTimeScaleOneHalf) {
    auto* waiter = Make("W")->AddComponent<Waiter>();
    engine::Time::SetTimeScale(0.5f);
    waiter->BeginWait(1.0);
    // At half speed 1.9 seconds make 0.95 of game time, still short of 1.0; the next 0.2 bring it
    // to 1.05.
    Seconds(1.9f);
    EXPECT_TRUE(waiter->wakeTimes.empty());
    Seconds(0.2f);
    EXPECT_EQ(waiter->wakeTimes.size(), 1u);
}

TEST_F(RoutineTest, RoutinesEndWithTheirComponentAndPauseWhileItIsInactive) {
    auto* object = Make("W");
    auto* waiter = object->AddComponent<Waiter>();
    waiter->BeginTicking();
    EXPECT_EQ(waiter->ticks, 1) << "runs up to its first suspension at once";
    Frames(3);
    EXPECT_EQ(waiter->ticks, 4);
    object->SetActive(false);
    Frames(2);
    EXPECT_EQ(waiter->ticks, 4);
    object->SetActive(true);
    Frames(1);
    EXPECT_EQ(waiter->ticks, 5);
    // The ticking routine would run for ever, so a count of zero shows that destroying the object
    // ended it.
    engine::GameObject::Destroy(object);
    Frames(1);
    EXPECT_EQ(runtime.Routines().Count(), 0u);
}

// The counter is held by reference across suspensions, so the caller's variable must outlive the
// task.
engine::Task<int> CountDispatches(int yields, int& resumes) {
    for (int i = 0; i < yields; ++i) {
        co_await engine::Yield();
        ++resumes;
    }
    co_return resumes * 10;
}

TEST_F(RoutineTest, TaskWithNothingToWaitForIsCompleteOnReturn) {
    int resumes = 0;
    // With zero yields the body never suspends, so it runs to its end inside this call and returns
    // 0 * 10.
    auto task = CountDispatches(0, resumes);
    ASSERT_TRUE(task.IsCompletedSuccessfully());
    EXPECT_EQ(task.Result(), 0);
}

TEST_F(RoutineTest, TaskResumesOncePerDispatch) {
    int resumes = 0;
    auto task = CountDispatches(3, resumes);
    for (int frame = 1; frame <= 3; ++frame) {
        // Checked before each frame: the task must stay open until the third dispatch, after which
        // it returns 3 * 10 = 30.
        EXPECT_FALSE(task.IsCompleted());
        Frames(1);
        EXPECT_EQ(resumes, frame);
    }
    ASSERT_TRUE(task.IsCompletedSuccessfully());
    EXPECT_EQ(task.Result(), 30);
}

// The await binds tighter than the plus, so one is added to the inner result. If the inner task
// fails or is cancelled, the await throws and this task ends the same way.
engine::Task<int> AddOne(engine::Task<int> inner) { co_return co_await inner + 1; }

TEST_F(RoutineTest, TaskEndsCompletedFaultedOrCancelled) {
    engine::TaskSource<int> ok, failed, cancelled;
    // All three tasks are already waiting when their sources end. No frame runs before the checks,
    // so each outcome must reach its waiting task without a dispatch.
    auto a = AddOne(ok.GetTask());
    auto b = AddOne(failed.GetTask());
    auto c = AddOne(cancelled.GetTask());
    ok.TrySetResult(41);
    failed.TrySetException(std::make_exception_ptr(engine::ArgumentError("bad")));
    cancelled.TrySetCanceled();

    EXPECT_EQ(a.Result(), 42);
    EXPECT_TRUE(b.IsFaulted());
    EXPECT_THROW(b.Result(), engine::ArgumentError);
    EXPECT_TRUE(c.IsCanceled());
    EXPECT_THROW(c.Result(), engine::TaskCanceledError);
    EXPECT_FALSE(ok.TrySetResult(1)) << "a task ends once";
}

engine::Task<> FailLater() {
    co_await engine::Yield();
    throw std::runtime_error("lost connection");
}

TEST_F(RoutineTest, UnobservedFailureOfAFireAndForgetTaskReachesTheLog) {
    FailLater();  // dropped at once
    // The task is still suspended when its handle is dropped, so it must live on in the dispatcher
    // and throw during this frame.
    Frames(1);
    EXPECT_EQ(log.Count("[error] Unhandled exception in task: lost connection"), 1);
}

TEST_F(RoutineTest, DispatcherEndsTasksStillWaitingAtShutdown) {
    engine::TaskSource<int> never;
    int resumes = 0;
    auto waiting = AddOne(never.GetTask());
    // Stops at its first yield with its handle dropped, while the other task waits on a source
    // that never ends, which makes the two live frames. One handle is still held when Shutdown
    // destroys them both.
    CountDispatches(5, resumes);
    EXPECT_EQ(runtime.GetDispatcher().LiveFrameCount(), 2u);
    runtime.GetDispatcher().Shutdown();  // ASan would see a leak or a double free here
    EXPECT_EQ(runtime.GetDispatcher().LiveFrameCount(), 0u);
}

}  // namespace
