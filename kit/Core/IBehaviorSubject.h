#pragma once
// The read side of a value that always has a current one: subscribe to changes, or read
// Value() at any time. Owners keep a BehaviorSubject and hand this interface out.
// Virtual inheritance lets BehaviorSubject share one ISubject with Subject.
#include "kit/Core/ISubject.h"

namespace OrvikGameKit::Core {

template <class T>
class IBehaviorSubject : public virtual ISubject<T> {
public:
    // A copy of the current value (for a record: the shared pointer to the same object).
    virtual T Value() const = 0;
};

}  // namespace OrvikGameKit::Core
