#pragma once
// Turns a single value into an option by a condition, or by whether it is present.
// Stateless. Mapping to C++: "absent" is an empty pointer (see ValueTraits); values of other
// types are always present.
#include <concepts>
#include <type_traits>

#include "kit/Core/Option.h"
#include "kit/Core/ValueTraits.h"

namespace OrvikGameKit::Core {

class OptionObjectExtensions {
public:
    OptionObjectExtensions() = delete;

    template <class T, std::same_as<bool> Condition>
    static Option<T> When(const T& obj, Condition condition) {
        if (condition) return Some<T>(obj);
        return None<T>();
    }

    template <class T, class Predicate>
        requires std::is_invocable_r_v<bool, Predicate&, const T&>
    static Option<T> When(const T& obj, Predicate&& predicate) {
        return When(obj, static_cast<bool>(predicate(obj)));
    }

    template <class T>
    static Option<T> NoneIfNull(const T& obj) {
        return When(obj, !ValueTraits::IsAbsent(obj));
    }
};

}  // namespace OrvikGameKit::Core
