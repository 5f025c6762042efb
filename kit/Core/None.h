#pragma once
// The empty options. None<T> is the empty Option<T>; None<> is the one empty option of no
// element type, None<>::Value, which converts to None<T> of any T. Both are immutable and
// stateless. See Option.h for how options map to C++.
// Equality is one-sided on purpose: None<> equals every None<X>, a None<T> equals only
// None<T> and None<>.
#include <ostream>
#include <string>
#include <type_traits>

#include "kit/Core/Option.h"

namespace OrvikGameKit::Core {

template <>
class None<void> final {
public:
    static const None Value;

    std::string ToString() const { return "None"; }
    std::size_t HashCode() const { return 0; }
    bool Equals(const None&) const { return true; }

    template <class U>
    bool EqualsObject(const U& other) const {
        if constexpr (std::is_same_v<U, None>) {
            return true;
        } else if constexpr (IsGenericNone<U>::value) {
            return true;
        } else if constexpr (requires { typename U::ElementType; }) {
            // An Option<X> whose runtime kind is a None<X>.
            if constexpr (IS_OPTION_OF<U, typename U::ElementType>) return other.IsNone();
            return false;
        } else {
            return false;
        }
    }

private:
    constexpr None() = default;

    template <class U>
    struct IsGenericNone : std::false_type {};
    template <class A>
    struct IsGenericNone<None<A>> : std::bool_constant<!std::is_void_v<A>> {};
};

inline const None<> None<>::Value{};

template <class T>
class None final : public Option<T> {
public:
    None() = default;
    None(const None<>&) {}

    template <class F>
    None<std::invoke_result_t<F&, const T&>> Map(F&&) const {
        return {};
    }

    template <class F>
    None<typename std::invoke_result_t<F&, const T&>::ElementType> MapOptional(F&&) const {
        return {};
    }

    bool Equals(const None&) const { return true; }
    bool Equals(const None<>&) const { return true; }
    using Option<T>::EqualsObject;
};

template <class T>
bool operator==(const None<T>&, const None<T>&) {
    return true;
}

inline std::ostream& operator<<(std::ostream& out, const None<>& none) { return out << none.ToString(); }

}  // namespace OrvikGameKit::Core
