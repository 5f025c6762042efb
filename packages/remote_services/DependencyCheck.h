#pragma once
// The services' dependency check, run on a worker thread of its own so the game never waits
// for it; the answer is posted by value through the engine's dispatcher and completes the
// caller's task on the main thread, at a later dispatch. Process-wide; the workers are joined
// by Shutdown (the remote-services kit calls it when it goes, before the engine's dispatcher).
//
// What the check answers: JETLINE_REMOTE_SERVICES_STATUS, when set, names the status to
// answer (e.g. UnavailableMissing), so failure paths can be run for real; a value that names
// no status is reported in one line and the check answers Available. Tests may install an
// answer of their own, which runs on the worker thread and may throw.
// Where the program has no threads (the browser page) the answer is computed on the main
// thread instead, still at a later dispatch.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Task.h"
#include "packages/remote_services/DependencyStatus.h"

namespace remote_services {

class DependencyCheck {
public:
    static constexpr const char* STATUS_VARIABLE = "JETLINE_REMOTE_SERVICES_STATUS";
    using Answer = std::function<DependencyStatus()>;

    // Starts a check; without a running engine it answers at once.
    static engine::Task<DependencyStatus> Start();

    // The status the environment asks for (logs one line for a value it cannot use).
    static DependencyStatus StatusFromEnvironment();

    // Replaces the answer (nullptr: back to the environment's).
    static void SetAnswer(Answer answer);
    // True: answer at the next dispatch on the main thread rather than on a worker.
    static void SetAnswerOnMainThread(bool onMainThread);
    static bool AnswersOnMainThread();

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    static constexpr bool THREADS_AVAILABLE = false;
#else
    static constexpr bool THREADS_AVAILABLE = true;
#endif

    // Joins the workers started so far: their answers are then in the dispatcher's queue.
    static void WaitForWorkers();
    // Joins the workers and forgets the checks not answered yet (their tasks stay pending).
    static void Shutdown();
    static std::size_t PendingCount();
};

}  // namespace remote_services
