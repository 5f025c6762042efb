#pragma once
// What the kit's generic code needs to know about an element type: whether it is a reference
// (std::shared_ptr or a raw pointer, whose empty value is the absent reference), its default
// equality, its text and its hash. Stateless; used by the optional values and the extensions.
//
// Mapping to C++: a reference type is a std::shared_ptr<X> or X*; "absent" is the empty
// pointer. Default equality is the type's own operator== (identity for pointers). A value's
// text is its ToString() when it has one, the text itself for strings, the pointee's text for
// a present reference, fmt's formatting where there is one, and for any other class its type
// name (as a root object's default text would be); enumerations print their number.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include <typeinfo>

#include <fmt/format.h>
#if __has_include(<cxxabi.h>)
#include <cxxabi.h>
#include <cstdlib>
#endif

namespace OrvikGameKit::Core {

template <class T>
struct IsSharedPtr : std::false_type {};
template <class X>
struct IsSharedPtr<std::shared_ptr<X>> : std::true_type {};

// A type whose values can be the absent reference.
template <class T>
concept Nullable = requires(const T& value) {
    { value == nullptr } -> std::convertible_to<bool>;
    T(nullptr);
};

class ValueTraits {
public:
    ValueTraits() = delete;

    static constexpr const char* NULL_TEXT = "<null>";

    template <class T>
    static bool IsAbsent(const T& value) {
        if constexpr (Nullable<T>) {
            return value == nullptr;
        } else {
            return false;
        }
    }

    template <class T>
    static bool Equals(const T& a, const T& b) {
        return a == b;
    }

    template <class T>
    static std::size_t Hash(const T& value) {
        if (IsAbsent(value)) return 0;
        return std::hash<T>{}(value);
    }

    template <class T>
    static std::string Text(const T& value) {
        if constexpr (std::is_convertible_v<const T&, std::string_view>) {
            if constexpr (Nullable<T>) {
                if (value == nullptr) return NULL_TEXT;
            }
            return std::string(std::string_view(value));
        } else if constexpr (requires { value.ToString(); }) {
            return std::string(value.ToString());
        } else if constexpr (IsSharedPtr<T>::value || std::is_pointer_v<T>) {
            if (value == nullptr) return NULL_TEXT;
            return Text(*value);
        } else if constexpr (std::is_enum_v<T>) {
            return fmt::format("{}", static_cast<std::underlying_type_t<T>>(value));
        } else if constexpr (fmt::is_formattable<T>::value) {
            return fmt::format("{}", value);
        } else {
            static_assert(std::is_class_v<T>, "the element type needs a ToString() or a fmt formatter");
            return TypeName(typeid(value));
        }
    }

private:
    static std::string TypeName(const std::type_info& type) {
#if __has_include(<cxxabi.h>)
        int status = 0;
        char* readable = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
        if (status == 0 && readable) {
            std::string name(readable);
            std::free(readable);
            return name;
        }
        std::free(readable);
#endif
        return type.name();
    }
};

}  // namespace OrvikGameKit::Core
