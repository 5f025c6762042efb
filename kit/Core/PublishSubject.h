#pragma once
// A subject that starts with no value and hands each new subscriber the latest `replay`
// submitted values (none with replay 0). Owned by value by whoever creates it.
#include "kit/Core/Subject.h"

namespace OrvikGameKit::Core {

template <class T>
class PublishSubject final : public Subject<T> {
public:
    explicit PublishSubject(int replay) : Subject<T>(replay) {}
};

}  // namespace OrvikGameKit::Core
