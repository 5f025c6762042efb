#pragma once
// Two ways to end an asynchronous task without letting its failure escape: Catch lets a task
// run on unobserved and drops its failure; CatchToNull turns a failure into an absent result.
// Stateless; nothing is logged.
//
// Mapping to C++: tasks are engine::Task<T> (a task "without result" is any task, since the
// result is not looked at); an absent task is a default-constructed, invalid Task; a result of
// reference type is any type with an empty value (std::shared_ptr, raw pointers).
#include <memory>

#include "engine/core/Task.h"
#include "kit/Core/ValueTraits.h"

namespace OrvikGameKit::Extensions {

class TaskExtensions {
public:
    TaskExtensions() = delete;

    // Returns at once. When the task ends, a failure is marked as seen so the engine does not
    // report it as an unhandled exception; no frame is kept for the wait.
    template <class T>
    static void Catch(const engine::Task<T>& task) {
        if (!task.IsValid()) return;
        // Weak: a task that never ends must not be kept alive by its own callback.
        std::weak_ptr<typename engine::Task<T>::State> weak = task.SharedState();
        task.ContinueWith([weak] {
            if (auto state = weak.lock()) (void)engine::Task<T>(state).Exception();
        });
    }

    // The task's result, or an absent one when it fails, is cancelled or is absent. Never fails.
    template <OrvikGameKit::Core::Nullable T>
    static engine::Task<T> CatchToNull(engine::Task<T> task) {
        T result(nullptr);
        try {
            result = co_await task;
        } catch (...) {
            // Dropped on purpose: the caller asked for an absent result instead of the error.
        }
        co_return result;
    }
};

}  // namespace OrvikGameKit::Extensions
