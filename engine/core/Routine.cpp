/*
 * Notes in a suspending routine's promise what it waits for; RoutineScheduler::ResumeDue reads
 * this to pick the routines to resume.
 */
#include "engine/core/Routine.h"

#include "engine/core/Time.h"

namespace engine {

void NextFrameAwaiter::await_suspend(Routine::Handle h) const noexcept {
    auto& p = h.promise();
    p.wait = Routine::promise_type::Wait::NEXT_FRAME;
    p.suspendedFrame = Time::FrameCount();
}

void WaitSecondsAwaiter::await_suspend(Routine::Handle h) const noexcept {
    auto& p = h.promise();
    p.wait = Routine::promise_type::Wait::SECONDS;
    p.wakeTime = Time::GameTime() + seconds;
    // Makes even WaitSeconds(0) wait for a later frame.
    p.suspendedFrame = Time::FrameCount();
}

}  // namespace engine
