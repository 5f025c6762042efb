#pragma once
// An observable value: always holds exactly one current value, hands it to each subscriber
// inside Subscribe and tells every observer on each Submit. Owners keep it in a private field
// and expose it as IBehaviorSubject<T>; it lives as long as its owner.
#include <utility>

#include "kit/Core/IBehaviorSubject.h"
#include "kit/Core/Subject.h"

namespace OrvikGameKit::Core {

template <class T>
class BehaviorSubject final : public Subject<T>, public IBehaviorSubject<T> {
public:
    explicit BehaviorSubject(T initialValue) : Subject<T>(std::move(initialValue), 1) {}

    // Returned by value: a reference would be replaced by the next Submit.
    T Value() const override { return this->_values[0]; }
};

}  // namespace OrvikGameKit::Core
