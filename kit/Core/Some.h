#pragma once
// The option that holds a value (see Option.h for how options map to C++). Immutable; its
// content is copied in at construction and shared by every copy of the option.
#include <type_traits>
#include <utility>

#include "kit/Core/Option.h"

namespace OrvikGameKit::Core {

template <class T>
class Some final : public Option<T> {
public:
    explicit Some(T value) : Option<T>(std::move(value)) {}

    const T& Content() const { return this->Stored(); }
    explicit operator T() const { return Content(); }

    // An absent result stays inside the Some; it does not become a None.
    template <class F>
    Some<std::invoke_result_t<F&, const T&>> Map(F&& map) const {
        return Some<std::invoke_result_t<F&, const T&>>(map(Content()));
    }

    template <class F>
    auto MapOptional(F&& map) const {
        return map(Content());
    }

    const T& Reduce(const T&) const { return Content(); }

    template <class F>
        requires(std::is_invocable_r_v<T, F&> && !std::is_convertible_v<F, T>)
    const T& Reduce(F&&) const {
        return Content();
    }

    bool Equals(const Some& other) const { return ValueTraits::Equals(Content(), other.Content()); }
    using Option<T>::EqualsObject;
};

template <class T>
Some(T) -> Some<T>;

template <class T>
bool operator==(const Some<T>& a, const Some<T>& b) {
    return a.Equals(b);
}

}  // namespace OrvikGameKit::Core
