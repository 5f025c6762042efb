#pragma once
// One registration with a subject: the subscriber's two callbacks and a weak link back to the
// subject. Shared (std::shared_ptr) by the subject's list and the subscriber's handle; the
// link does not keep the subject alive, so Dispose after the subject is gone does nothing.
#include <functional>
#include <memory>
#include <utility>

namespace OrvikGameKit::Core {

template <class T>
class Subject;

template <class T>
class Observer {
public:
    using NotifyActionType = std::function<void(const T&)>;
    using CompleteActionType = std::function<void()>;

    Observer(NotifyActionType notifyAction, CompleteActionType onComplete, std::weak_ptr<Subject<T>> parent)
        : _notifyAction(std::move(notifyAction)), _onCompleteAction(std::move(onComplete)), _parent(std::move(parent)) {}

    Observer(const Observer&) = delete;
    Observer& operator=(const Observer&) = delete;

    void Notify(const T& value) const { _notifyAction(value); }
    void OnComplete() const { _onCompleteAction(); }

    // Ends this registration; a second call, or one after the subject dropped it, does nothing.
    void Dispose() {
        if (auto parent = _parent.lock()) parent->Dispose(*this);
    }

private:
    const NotifyActionType _notifyAction;
    const CompleteActionType _onCompleteAction;
    const std::weak_ptr<Subject<T>> _parent;
};

}  // namespace OrvikGameKit::Core
