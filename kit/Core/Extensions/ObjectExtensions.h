#pragma once
// Callbacks chosen by whether a reference is present. Stateless.
// Mapping to C++: a reference is anything comparable with nullptr (std::shared_ptr, raw
// pointers); the test is a plain pointer test, so a pointer to an engine object that has been
// destroyed but is still held counts as present.
#include "kit/Core/ValueTraits.h"

namespace OrvikGameKit::Extensions {

class ObjectExtensions {
public:
    ObjectExtensions() = delete;

    template <OrvikGameKit::Core::Nullable T, class TrueLambda>
    static void NotNull(const T& value, TrueLambda&& trueLambda) {
        if (value != nullptr) trueLambda();
    }

    template <OrvikGameKit::Core::Nullable T, class TrueLambda, class FalseLambda>
    static void NotNullOrElse(const T& value, TrueLambda&& trueLambda, FalseLambda&& falseLambda) {
        if (value != nullptr) {
            trueLambda();
        } else {
            falseLambda();
        }
    }

    template <OrvikGameKit::Core::Nullable T, class TrueLambda>
    static void Null(const T& value, TrueLambda&& trueLambda) {
        if (value == nullptr) trueLambda();
    }

    template <OrvikGameKit::Core::Nullable T, class TrueLambda, class FalseLambda>
    static void NullOrElse(const T& value, TrueLambda&& trueLambda, FalseLambda&& falseLambda) {
        if (value == nullptr) {
            trueLambda();
        } else {
            falseLambda();
        }
    }
};

}  // namespace OrvikGameKit::Extensions
