#pragma once
// Task<T>: an asynchronous operation as a C++20 coroutine. A task starts at once, so one with
// nothing to wait for is complete when the call returns. It ends completed (with a value),
// faulted (with an exception) or cancelled (a TaskCanceledError escaped it). Awaiting a task
// resumes the awaiter on the main thread when the task ends; `co_await Yield()` resumes at
// the next dispatch (step 5 of the frame). TaskSource<T> makes a task that code completes by
// hand. Main thread only: a worker thread posts its result through the Dispatcher and the
// posted work completes the TaskSource.
// A faulted task whose exception nobody observed (awaited, Result or Exception) is reported
// as an unhandled exception when its last handle goes: that is how a failed fire-and-forget
// operation reaches the log.
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/Coroutine.h"
#include "engine/core/Dispatcher.h"
#include "engine/core/Errors.h"

namespace engine {

enum class TaskStatus { RUNNING, COMPLETED, FAULTED, CANCELED };

template <class T = void>
class Task;

namespace detail {

template <class T>
using StoredValue = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

template <class T>
struct TaskState {
    TaskStatus status = TaskStatus::RUNNING;
    std::optional<StoredValue<T>> value;
    std::exception_ptr error;
    bool observed = false;
    std::vector<std::coroutine_handle<>> continuations;
    std::vector<std::function<void()>> callbacks;

    ~TaskState() {
        if (status == TaskStatus::FAULTED && !observed) Guard::Report("task", error);
    }

    bool Finished() const { return status != TaskStatus::RUNNING; }

    void Fail(std::exception_ptr e) {
        try {
            std::rethrow_exception(e);
        } catch (const TaskCanceledError&) {
            status = TaskStatus::CANCELED;
        } catch (...) {
            status = TaskStatus::FAULTED;
            error = e;
        }
    }

    // Resumes everything that waited for the end. Continuations may add or end others.
    void Finish() {
        auto waiting = std::move(continuations);
        auto calls = std::move(callbacks);
        continuations.clear();
        callbacks.clear();
        for (auto handle : waiting) handle.resume();
        for (auto& call : calls) Guard::Invoke("task callback", call);
    }
};

template <class T, class Promise>
struct PromiseBase;

}  // namespace detail

template <class T>
class Task {
public:
    using State = detail::TaskState<T>;
    struct promise_type;

    Task() = default;
    explicit Task(std::shared_ptr<State> state) : _state(std::move(state)) {}

    bool IsValid() const { return _state != nullptr; }
    TaskStatus Status() const { return _state ? _state->status : TaskStatus::CANCELED; }
    // Ended in any way (completed, faulted or cancelled).
    bool IsCompleted() const { return _state && _state->Finished(); }
    bool IsCompletedSuccessfully() const { return Status() == TaskStatus::COMPLETED; }
    bool IsFaulted() const { return Status() == TaskStatus::FAULTED; }
    bool IsCanceled() const { return Status() == TaskStatus::CANCELED; }

    // The exception of a faulted task (marks it observed), else nullptr.
    std::exception_ptr Exception() const {
        if (!_state) return nullptr;
        _state->observed = true;
        return _state->error;
    }

    // The value of a completed task; rethrows the error of a faulted one, TaskCanceledError
    // for a cancelled one, InvalidOperationError while it still runs.
    decltype(auto) Result() const {
        Check();
        if constexpr (!std::is_void_v<T>) return static_cast<const T&>(*_state->value);
    }

    // Calls fn once the task has ended (at once when it already has).
    void ContinueWith(std::function<void()> fn) const {
        if (!_state || _state->Finished()) {
            Guard::Invoke("task callback", fn);
            return;
        }
        _state->callbacks.push_back(std::move(fn));
    }

    auto operator co_await() const noexcept {
        struct Awaiter {
            std::shared_ptr<State> state;
            bool await_ready() const noexcept { return !state || state->Finished(); }
            void await_suspend(std::coroutine_handle<> h) const { state->continuations.push_back(h); }
            decltype(auto) await_resume() const {
                if (!state) throw TaskCanceledError();
                state->observed = true;
                if (state->status == TaskStatus::FAULTED) std::rethrow_exception(state->error);
                if (state->status == TaskStatus::CANCELED) throw TaskCanceledError();
                // A copy: the result stays readable by Result() and by every other awaiter.
                if constexpr (std::is_copy_constructible_v<T>) {
                    return T(*state->value);
                } else if constexpr (!std::is_void_v<T>) {
                    return std::move(*state->value);
                }
            }
        };
        return Awaiter{_state};
    }

    static Task FromException(std::exception_ptr e) {
        auto state = std::make_shared<State>();
        state->Fail(e);
        return Task(state);
    }
    static Task FromCanceled() {
        auto state = std::make_shared<State>();
        state->status = TaskStatus::CANCELED;
        return Task(state);
    }

    const std::shared_ptr<State>& SharedState() const { return _state; }

private:
    void Check() const {
        if (!_state || _state->status == TaskStatus::CANCELED) throw TaskCanceledError();
        _state->observed = true;
        if (_state->status == TaskStatus::RUNNING) throw InvalidOperationError("The task has not finished yet.");
        if (_state->status == TaskStatus::FAULTED) std::rethrow_exception(_state->error);
    }

    std::shared_ptr<State> _state;
};

namespace detail {

template <class T, class Promise>
struct PromiseBase {
    std::shared_ptr<TaskState<T>> state = std::make_shared<TaskState<T>>();
    template <class U>
    void return_value(U&& v) {
        state->value.emplace(std::forward<U>(v));
        state->status = TaskStatus::COMPLETED;
    }
};

template <class Promise>
struct PromiseBase<void, Promise> {
    std::shared_ptr<TaskState<void>> state = std::make_shared<TaskState<void>>();
    void return_void() {
        state->value.emplace();
        state->status = TaskStatus::COMPLETED;
    }
};

}  // namespace detail

template <class T>
struct Task<T>::promise_type : detail::PromiseBase<T, promise_type> {
    promise_type() = default;
    ~promise_type() {
        if (_tracked) {
            if (auto* dispatcher = Dispatcher::Current()) dispatcher->UntrackFrame(Handle());
        }
    }

    std::coroutine_handle<promise_type> Handle() { return std::coroutine_handle<promise_type>::from_promise(*this); }

    Task get_return_object() {
        if (auto* dispatcher = Dispatcher::Current()) {
            dispatcher->TrackFrame(Handle());
            _tracked = true;
        }
        return Task(this->state);
    }
    std::suspend_never initial_suspend() noexcept { return {}; }
    void unhandled_exception() { this->state->Fail(std::current_exception()); }

    // At the end the frame frees itself, then everything that waited is resumed.
    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<promise_type> h) const noexcept {
            std::shared_ptr<detail::TaskState<T>> state = h.promise().state;
            h.destroy();
            state->Finish();
        }
        void await_resume() const noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }

private:
    bool _tracked = false;
};

// A task completed by hand.
template <class T = void>
class TaskSource {
public:
    TaskSource() : _state(std::make_shared<typename Task<T>::State>()) {}

    Task<T> GetTask() const { return Task<T>(_state); }

    template <class U = T>
        requires(!std::is_void_v<U>)
    bool TrySetResult(U value) {
        if (_state->Finished()) return false;
        _state->value.emplace(std::move(value));
        _state->status = TaskStatus::COMPLETED;
        _state->Finish();
        return true;
    }
    template <class U = T>
        requires std::is_void_v<U>
    bool TrySetResult() {
        if (_state->Finished()) return false;
        _state->value.emplace();
        _state->status = TaskStatus::COMPLETED;
        _state->Finish();
        return true;
    }
    bool TrySetException(std::exception_ptr error) {
        if (_state->Finished()) return false;
        _state->Fail(error);
        _state->Finish();
        return true;
    }
    bool TrySetCanceled() {
        if (_state->Finished()) return false;
        _state->status = TaskStatus::CANCELED;
        _state->Finish();
        return true;
    }

private:
    std::shared_ptr<typename Task<T>::State> _state;
};

template <class T>
Task<T> FromResult(T value) {
    TaskSource<T> source;
    source.TrySetResult(std::move(value));
    return source.GetTask();
}

inline Task<> CompletedTask() {
    TaskSource<> source;
    source.TrySetResult();
    return source.GetTask();
}

// Resumes the awaiting coroutine at the next dispatch (at once when no engine runs).
struct YieldAwaiter {
    bool await_ready() const noexcept { return Dispatcher::Current() == nullptr; }
    void await_suspend(std::coroutine_handle<> h) const { Dispatcher::Current()->PostResume(h); }
    void await_resume() const noexcept {}
};
inline YieldAwaiter Yield() { return {}; }

}  // namespace engine
