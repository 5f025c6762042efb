#pragma once
// A source of values that others subscribe to: the read side that owners hand out.
// The returned Observer is shared by the subject's list and the caller; the caller keeps it
// and calls Dispose() when it no longer wants values. Main thread only.
//
// Mapping to C++: callbacks are std::function; the handle is a std::shared_ptr<Observer<T>>,
// so "the same observer" means the same pointer. Values reach callbacks as const T&; a record
// is a std::shared_ptr, so every observer sees the very object that was submitted.
#include <functional>
#include <memory>

namespace OrvikGameKit::Core {

template <class T>
class Observer;

template <class T>
class ISubject {
public:
    using UpdateAction = std::function<void(const T&)>;
    using CompleteAction = std::function<void()>;

    virtual ~ISubject() = default;

    virtual std::shared_ptr<Observer<T>> Subscribe(UpdateAction update) = 0;
    virtual std::shared_ptr<Observer<T>> Subscribe(UpdateAction update, CompleteAction onComplete) = 0;
};

}  // namespace OrvikGameKit::Core
