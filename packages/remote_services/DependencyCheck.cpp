/*
 * Answers a dependency question through a task that completes on a later dispatch. Start files a
 * TaskSource under a new id and runs the answer on a worker or in a posted callback; Deliver looks
 * the id up and completes the source. Without a current dispatcher the answer runs at once and the
 * task comes back finished. The shared state has no lock, so workers must not touch it: they carry
 * an id and their own copy of the answer.
 */
#include "packages/remote_services/DependencyCheck.h"

#include <cstdlib>
#include <map>
#include <thread>
#include <vector>

#include <fmt/format.h>

#include "engine/core/Dispatcher.h"
#include "engine/core/Log.h"

namespace remote_services {
namespace {

struct Checks {
    std::vector<std::thread> workers;
    std::map<std::uint64_t, engine::TaskSource<DependencyStatus>> pending;
    std::uint64_t nextId = 1;
    DependencyCheck::Answer answer;
    bool onMainThread = !DependencyCheck::THREADS_AVAILABLE;

    ~Checks() {
        // Last resort at process exit: a thread left joinable would end the program.
        for (auto& worker : workers) {
            if (worker.joinable()) worker.join();
        }
    }
};

Checks& TheChecks() {
    static Checks checks;
    return checks;
}

void Deliver(std::uint64_t id, DependencyStatus status, std::exception_ptr error) {
    auto& checks = TheChecks();
    auto it = checks.pending.find(id);
    // Shutdown may have cleared the map before this callback ran; the late answer is then dropped.
    if (it == checks.pending.end()) return;
    // Taken out of the map before it is completed, so code that the completion sets off can start
    // another check without meeting this entry.
    auto source = std::move(it->second);
    checks.pending.erase(it);
    if (error) {
        source.TrySetException(error);
    } else {
        source.TrySetResult(status);
    }
}

}  // namespace

DependencyStatus DependencyCheck::StatusFromEnvironment() {
    const char* value = std::getenv(STATUS_VARIABLE);
    // Unset and empty both count as available, with no log line.
    if (!value || !*value) return DependencyStatus::AVAILABLE;
    if (auto status = ParseDependencyStatus(value)) return *status;
    engine::Log::Error(fmt::format("{}={} names no dependency status; use one of {}. Checking as if it were unset.",
                                   STATUS_VARIABLE, value, DependencyStatusNames()));
    return DependencyStatus::AVAILABLE;
}

engine::Task<DependencyStatus> DependencyCheck::Start() {
    auto& checks = TheChecks();
    // Read here, on the main thread: the log is not for workers.
    Answer answer = checks.answer;
    if (!answer) {
        const DependencyStatus status = StatusFromEnvironment();
        answer = [status] { return status; };
    }

    engine::Dispatcher* dispatcher = engine::Dispatcher::Current();
    if (!dispatcher) {
        try {
            // There is nothing to post to, so the caller waits for the answer here; a throw
            // becomes a failed task, as on the other paths.
            return engine::FromResult(answer());
        } catch (...) {
            return engine::Task<DependencyStatus>::FromException(std::current_exception());
        }
    }

    const std::uint64_t id = checks.nextId++;
    engine::TaskSource<DependencyStatus> source;
    checks.pending.emplace(id, source);
    if (checks.onMainThread) {
        // Still answered at a later dispatch, as a worker's answer would be: callers see one order.
        dispatcher->Post([id, answer = std::move(answer)] {
            // Only a filler: if the answer throws, error is set and Deliver ignores the status.
            DependencyStatus status = DependencyStatus::UNAVAILABLE_OTHER;
            std::exception_ptr error;
            try {
                status = answer();
            } catch (...) {
                error = std::current_exception();
            }
            Deliver(id, status, error);
        });
        return source.GetTask();
    }
    // The worker keeps a raw dispatcher pointer, so WaitForWorkers or Shutdown must run before
    // that dispatcher is destroyed.
    checks.workers.emplace_back([dispatcher, id, answer = std::move(answer)] {
        DependencyStatus status = DependencyStatus::UNAVAILABLE_OTHER;
        std::exception_ptr error;
        try {
            status = answer();
        } catch (...) {
            error = std::current_exception();
        }
        dispatcher->Post([id, status, error] { Deliver(id, status, error); });
    });
    return source.GetTask();
}

void DependencyCheck::SetAnswer(Answer answer) { TheChecks().answer = std::move(answer); }

void DependencyCheck::SetAnswerOnMainThread(bool onMainThread) { TheChecks().onMainThread = onMainThread; }

bool DependencyCheck::AnswersOnMainThread() { return TheChecks().onMainThread; }

// On return each worker has posted its answer, but the tasks complete only when the dispatcher
// runs those posts, so PendingCount may still be above 0.
void DependencyCheck::WaitForWorkers() {
    auto& checks = TheChecks();
    for (auto& worker : checks.workers) {
        if (worker.joinable()) worker.join();
    }
    checks.workers.clear();
}

void DependencyCheck::Shutdown() {
    WaitForWorkers();
    // Joining came first, so no worker can post after this; answers posted but not yet dispatched
    // will find no entry.
    TheChecks().pending.clear();
}

std::size_t DependencyCheck::PendingCount() { return TheChecks().pending.size(); }

}  // namespace remote_services
