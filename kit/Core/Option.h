#pragma once
// An optional value: either a Some<T> holding one content value, or a None<T> holding
// nothing. Options are immutable values, copied and shared freely; a Some of a reference
// shares the referenced object with its creator.
//
// Mapping to C++:
// - Option<T> is a value type; Some<T> and None<T> derive from it and add no data, so either
//   converts to an Option<T> without loss and IsNone() tells which one it is. An option is
//   never an absent reference itself, so the cases of an absent option have no counterpart.
// - The non-generic None is None<> (None<void>), a single instance None<>::Value.
// - Reference element types are std::shared_ptr<X> (or X*); an empty pointer is a valid
//   content, as an absent reference is.
// - "Equality with any object" is EqualsObject(other): the runtime type test becomes a test
//   of other's static type (plus IsNone() when other is an option). Typed equality is
//   Equals(other) on Some/None. `option == value` with a T compares through EqualsObject.
// - Text is ToString() (and operator<<); the hash code is HashCode().
// - OfType<TNew>() is defined for reference contents: TNew is the class, the result holds a
//   std::shared_ptr<TNew> made with dynamic_pointer_cast.
#include <cstddef>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <type_traits>
#include <utility>

#include "kit/Core/ValueTraits.h"

namespace OrvikGameKit::Core {

template <class T>
class Option;
template <class T>
class Some;
template <class T = void>
class None;

template <class U, class T>
inline constexpr bool IS_OPTION_OF = std::is_base_of_v<Option<T>, U>;

template <class T>
class Option {
    static_assert(!std::is_void_v<T> && !std::is_reference_v<T>, "an option holds a value type or a pointer");

public:
    using ElementType = T;

    // A T becomes a Some, also when it is an absent reference; None<> becomes a None<T>.
    Option(T value) : _content(std::move(value)) {}
    Option(const None<>&) {}

    bool IsNone() const { return !_content.has_value(); }
    // The C++ form of the type test "is this a Some<T>": the content, or nullptr for a None.
    const T* TryGetContent() const { return _content ? &*_content : nullptr; }

    template <class F>
    auto Map(F&& map) const -> Option<std::invoke_result_t<F&, const T&>>;

    template <class F>
    auto MapOptional(F&& map) const -> Option<typename std::invoke_result_t<F&, const T&>::ElementType>;

    T Reduce(const T& whenNone) const { return IsNone() ? whenNone : *_content; }

    template <class F>
        requires(std::is_invocable_r_v<T, F&> && !std::is_convertible_v<F, T>)
    T Reduce(F&& whenNone) const {
        if (IsNone()) return whenNone();
        return *_content;
    }

    template <class TNew>
    Option<std::shared_ptr<TNew>> OfType() const;

    std::string ToString() const {
        if (IsNone()) return "None";
        return "Some(" + ValueTraits::Text(*_content) + ")";
    }

    std::size_t HashCode() const { return IsNone() ? 0 : ValueTraits::Hash(*_content); }

    // Equality with any object. A Some equals a T equal to its content, and nothing else (not
    // even another Some); a None equals None<> and any None of the same T.
    template <class U>
    bool EqualsObject(const U& other) const {
        if (IsNone()) {
            if constexpr (std::is_same_v<U, None<>>) {
                return true;
            } else if constexpr (IS_OPTION_OF<U, T>) {
                return other.IsNone();
            } else {
                return false;
            }
        }
        if constexpr (std::is_same_v<U, T>) {
            return ValueTraits::Equals(*_content, other);
        } else {
            return false;
        }
    }

protected:
    Option() = default;
    const T& Stored() const { return *_content; }

private:
    std::optional<T> _content;
};

template <class T>
bool operator==(const Option<T>& option, const std::type_identity_t<T>& value) {
    return option.EqualsObject(value);
}

template <class T>
std::ostream& operator<<(std::ostream& out, const Option<T>& option) {
    return out << option.ToString();
}

}  // namespace OrvikGameKit::Core

#include "kit/Core/None.h"
#include "kit/Core/Some.h"

namespace OrvikGameKit::Core {

template <class T>
template <class F>
auto Option<T>::Map(F&& map) const -> Option<std::invoke_result_t<F&, const T&>> {
    using R = std::invoke_result_t<F&, const T&>;
    if (IsNone()) return None<R>();
    return Some<R>(map(*_content));
}

template <class T>
template <class F>
auto Option<T>::MapOptional(F&& map) const -> Option<typename std::invoke_result_t<F&, const T&>::ElementType> {
    using R = typename std::invoke_result_t<F&, const T&>::ElementType;
    if (IsNone()) return None<R>();
    return Option<R>(map(*_content));
}

template <class T>
template <class TNew>
Option<std::shared_ptr<TNew>> Option<T>::OfType() const {
    using Result = std::shared_ptr<TNew>;
    if constexpr (IsSharedPtr<T>::value) {
        using From = typename T::element_type;
        if constexpr (std::is_base_of_v<std::remove_cv_t<From>, std::remove_cv_t<TNew>>) {
            if (IsNone()) return None<Result>();
            if constexpr (std::is_same_v<std::remove_cv_t<From>, std::remove_cv_t<TNew>>) {
                return Some<Result>(*_content);
            } else {
                // Content that is not a TNew gives a Some holding the absent reference.
                return Some<Result>(std::dynamic_pointer_cast<TNew>(*_content));
            }
        } else {
            return None<Result>();
        }
    } else {
        return None<Result>();
    }
}

}  // namespace OrvikGameKit::Core
