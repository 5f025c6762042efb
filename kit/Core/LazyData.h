#pragma once
// An immutable snapshot of data fetched asynchronously: loading, failed with an error, holding
// the data, or empty. The holder replaces its LazyData with a new one when the state changes;
// copies are cheap (two shared pointers and a flag).
//
// Mapping to C++: T is the data's class; the data is held as std::shared_ptr<T> (an empty
// pointer is the absent reference) and the error as std::exception_ptr. The asynchronous task
// is engine::Task, whose Yield resumes at the engine's next dispatch (once per frame).
#include <exception>
#include <memory>
#include <utility>

#include "engine/core/Dispatcher.h"
#include "engine/core/Task.h"

namespace OrvikGameKit::Core {

template <class T>
class LazyData {
public:
    using Pointer = std::shared_ptr<T>;

    static LazyData Loading() { return LazyData(true); }
    static LazyData Error(std::exception_ptr exception) { return LazyData(std::move(exception)); }
    static LazyData Data(Pointer data) { return LazyData(std::move(data)); }
    static LazyData Empty() { return LazyData(); }

    bool IsLoading() const { return _isLoading; }
    const std::exception_ptr& Exception() const { return _exception; }
    const Pointer& Value() const { return _value; }
    // Data of an absent pointer and an error of an absent exception count as empty too.
    bool isEmpty() const { return !_isLoading && !_exception && !_value; }

    // The data, or an absent pointer for an error or empty snapshot; complete on return unless
    // loading. A loading snapshot never changes, so that task never completes: it checks once
    // per dispatch until the engine shuts down. Without a running engine there is no dispatch
    // to wait for, and the task simply stays incomplete.
    engine::Task<Pointer> AwaitDataOrNull() const {
        if (!_isLoading) return engine::FromResult(_value);
        if (!engine::Dispatcher::Current()) return engine::TaskSource<Pointer>().GetTask();
        return WaitWhileLoading(*this);
    }

private:
    explicit LazyData(bool isLoading) : _isLoading(isLoading) {}
    explicit LazyData(std::exception_ptr exception) : _exception(std::move(exception)) {}
    explicit LazyData(Pointer value) : _value(std::move(value)) {}
    LazyData() = default;

    // Takes the snapshot by value: the waiting frame must not depend on the caller's copy.
    static engine::Task<Pointer> WaitWhileLoading(LazyData self) {
        while (self._isLoading) co_await engine::Yield();
        co_return self._value;
    }

    bool _isLoading = false;
    std::exception_ptr _exception;
    Pointer _value;
};

}  // namespace OrvikGameKit::Core
