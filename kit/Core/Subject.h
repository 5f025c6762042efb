#pragma once
// The working of every subject: a list of observers told synchronously, in subscription
// order, on each Submit, and the latest `replay` values handed to each new subscriber.
// The owner holds the subject by value (it is neither copied nor moved, since observers link
// back to it); observers may outlive it. Main thread only, no locks.
//
// Changes made from callbacks:
// - Submit walks a snapshot of the observer list, so observers added or removed by a callback
//   do not change who hears the value under way. Snapshots live in scratch lists kept per
//   nesting depth and reused, so a steady Submit allocates nothing.
// - The replay walk (Subscribe) and the completion walk (Complete) go over the subject's own
//   lists; a callback that changes the list being walked makes the call fail with a
//   CollectionModifiedError (an engine::InvalidOperationError) as soon as that callback
//   returns (version counters).
// - DisposeAll puts a fresh list in place, so it is safe inside a completion callback: the walk
//   goes on over the old list.
// Subject is abstract in spirit: its constructors are protected, PublishSubject and
// BehaviorSubject are the kinds to create.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Errors.h"
#include "kit/Core/CollectionModifiedError.h"
#include "kit/Core/ISubject.h"
#include "kit/Core/Observer.h"

namespace OrvikGameKit::Core {

template <class T>
class Subject : public virtual ISubject<T> {
public:
    using typename ISubject<T>::UpdateAction;
    using typename ISubject<T>::CompleteAction;
    using ObserverPtr = std::shared_ptr<Observer<T>>;

    static constexpr const char* NEGATIVE_REPLAY_MESSAGE = "replay must be a positive int";

    ~Subject() override = default;
    Subject(const Subject&) = delete;
    Subject& operator=(const Subject&) = delete;

    std::shared_ptr<Observer<T>> Subscribe(UpdateAction update) override {
        return Subscribe(std::move(update), NoCompletion());
    }

    std::shared_ptr<Observer<T>> Subscribe(UpdateAction update, CompleteAction onComplete) override {
        auto observer = std::make_shared<Observer<T>>(std::move(update), std::move(onComplete), _self);
        _observers->items.push_back(observer);
        ++_observers->version;
        ReserveSnapshot();
        const std::uint64_t version = _valuesVersion;
        for (std::size_t i = 0; i < _values.size(); ++i) {
            // A copy: the stored element must not be the argument while a callback may replace it.
            const T value = _values[i];
            observer->Notify(value);
            if (_valuesVersion != version) throw CollectionModifiedError();
        }
        return observer;
    }

    bool IsCompleted() const { return _isCompleted; }

    // Taken by value: the caller may pass a reference to a stored value (Value()) that the
    // store step below replaces.
    void Submit(T value) {
        if (_isCompleted) return;
        if (_replay > 0) {
            if (_values.size() >= static_cast<std::size_t>(_replay)) _values.erase(_values.begin());
            _values.push_back(value);
            ++_valuesVersion;
        }
        SnapshotLease lease(*this);
        for (const ObserverPtr& observer : lease.snapshot) observer->Notify(value);
    }

    void Complete() {
        _isCompleted = true;
        // Hold the walked list: a callback's DisposeAll replaces _observers, not this list.
        const std::shared_ptr<ObserverList> list = _observers;
        const std::uint64_t version = list->version;
        for (std::size_t i = 0; i < list->items.size(); ++i) {
            const ObserverPtr observer = list->items[i];
            observer->OnComplete();
            if (list->version != version) throw CollectionModifiedError();
        }
        DisposeAll();
    }

    // Removes the first registration of this very observer; nothing when it is not there.
    void Dispose(const Observer<T>& observer) {
        auto& items = _observers->items;
        for (auto it = items.begin(); it != items.end(); ++it) {
            if (it->get() == &observer) {
                items.erase(it);
                ++_observers->version;
                return;
            }
        }
    }
    void Dispose(const ObserverPtr& observer) {
        if (observer) Dispose(*observer);
    }

    void DisposeAll() { _observers = std::make_shared<ObserverList>(); }

    // Registered observers (tests and the developer overlay).
    std::size_t ObserverCount() const { return _observers->items.size(); }

protected:
    explicit Subject(int replay) : _replay(CheckedReplay(replay)) {}
    Subject(T initialValue, int replay) : _replay(CheckedReplay(replay)) { _values.push_back(std::move(initialValue)); }

    // The stored values, oldest first.
    std::vector<T> _values;

private:
    struct ObserverList {
        std::vector<ObserverPtr> items;
        std::uint64_t version = 0;
    };

    // Borrows the scratch list of the current Submit depth and fills it with the observers;
    // hands it back (emptied, capacity kept) when the walk ends, also by an exception.
    struct SnapshotLease {
        explicit SnapshotLease(Subject& owner) : subject(owner), snapshot(owner.Scratch()) {
            snapshot.assign(owner._observers->items.begin(), owner._observers->items.end());
            ++subject._submitDepth;
        }
        ~SnapshotLease() {
            snapshot.clear();
            --subject._submitDepth;
        }
        SnapshotLease(const SnapshotLease&) = delete;
        SnapshotLease& operator=(const SnapshotLease&) = delete;
        Subject& subject;
        std::vector<ObserverPtr>& snapshot;
    };

    // A deque keeps the outer walks' lists in place while a nested Submit adds a depth.
    std::vector<ObserverPtr>& Scratch() {
        if (_scratch.size() <= _submitDepth) _scratch.emplace_back();
        return _scratch[_submitDepth];
    }

    // The outermost Submit's snapshot gets its room when an observer joins (at load, as a
    // rule), not in the first Submit after it, which may come in the middle of play. Not while
    // a Submit walks that very list: growing it then would free what the walk is reading.
    void ReserveSnapshot() {
        if (_submitDepth > 0) return;
        if (_scratch.empty()) _scratch.emplace_back();
        std::vector<ObserverPtr>& first = _scratch.front();
        const std::size_t wanted = _observers->items.size();
        if (first.capacity() < wanted) first.reserve(std::max(wanted, 2 * first.capacity()));
    }

    static int CheckedReplay(int replay) {
        if (replay < 0) throw engine::ArgumentError(NEGATIVE_REPLAY_MESSAGE);
        return replay;
    }

    // One do-nothing completion callback per element type, made on first use.
    static const CompleteAction& NoCompletion() {
        static const CompleteAction nothing = [] {};
        return nothing;
    }

    // Observers hold a weak_ptr to this anchor; it owns nothing and dies with the subject.
    std::shared_ptr<Subject> _self{this, [](Subject*) {}};
    std::shared_ptr<ObserverList> _observers = std::make_shared<ObserverList>();
    bool _isCompleted = false;
    const int _replay;
    std::uint64_t _valuesVersion = 0;
    std::deque<std::vector<ObserverPtr>> _scratch;
    std::size_t _submitDepth = 0;
};

}  // namespace OrvikGameKit::Core
