#pragma once
// Queries and transformations on arrays, each one call. Stateless; the array is only read,
// results are new arrays.
// Mapping to C++: an array is any sized random-access range (std::array, built-in arrays,
// std::span, std::vector); a new array is a std::vector. The array is indexed afresh on every
// step, without a change check (ListExtensions has one); each element is copied before its
// callback and the length is read again after it, so even a callback that resizes the vector
// under an array walk reads nothing out of range. An absent array is a null pointer,
// accepted only by IsNullOrEmpty and IsNotNullAndNotEmpty. An absent element, returned by
// First and Get, is the empty value of a reference element type (see ValueTraits).
#include <cstddef>
#include <ranges>
#include <type_traits>
#include <vector>

#include "kit/Core/Extensions/BooleanExtensions.h"
#include "kit/Core/ValueTraits.h"

namespace OrvikGameKit::Extensions {

template <class A>
concept KitArray = std::ranges::random_access_range<const A> && std::ranges::sized_range<const A>;

class ArrayExtensions {
public:
    ArrayExtensions() = delete;

    template <KitArray A>
    using Element = std::ranges::range_value_t<const A>;

    template <KitArray A, class Lambda>
    static void ForEach(const A& array, Lambda&& lambda) {
        for (std::size_t i = 0; i < Count(array); ++i) {
            const Element<A> element = At(array, i);
            lambda(element);
        }
    }

    template <KitArray A, class Lambda>
    static std::vector<Element<A>> Filter(const A& array, Lambda&& lambda) {
        std::vector<Element<A>> kept;
        for (std::size_t i = 0; i < Count(array); ++i) {
            const Element<A> element = At(array, i);
            BooleanExtensions::If(static_cast<bool>(lambda(element)), [&] { kept.push_back(element); });
        }
        return kept;
    }

    template <KitArray A, class Lambda>
    static std::vector<Element<A>> Map(const A& array, Lambda&& lambda) {
        std::vector<Element<A>> mapped;
        mapped.reserve(Count(array));
        for (std::size_t i = 0; i < Count(array); ++i) {
            const Element<A> element = At(array, i);
            mapped.push_back(lambda(element));
        }
        return mapped;
    }

    // One result per element, nothing flattened.
    template <KitArray A, class Lambda>
    static auto FlatMap(const A& array, Lambda&& lambda) {
        using R = std::decay_t<std::invoke_result_t<Lambda&, const Element<A>&>>;
        std::vector<R> mapped;
        mapped.reserve(Count(array));
        for (std::size_t i = 0; i < Count(array); ++i) {
            const Element<A> element = At(array, i);
            mapped.push_back(lambda(element));
        }
        return mapped;
    }

    template <KitArray A>
    static std::vector<Element<A>> ToList(const A& array) {
        return std::vector<Element<A>>(std::ranges::begin(array), std::ranges::end(array));
    }

    template <KitArray A, class IfLambda, class DefaultLambda>
    static Element<A> FirstOrElse(const A& array, IfLambda&& ifLambda, DefaultLambda&& defaultLambda) {
        for (std::size_t i = 0; i < Count(array); ++i) {
            Element<A> element = At(array, i);
            if (ifLambda(static_cast<const Element<A>&>(element))) return element;
        }
        return defaultLambda();
    }

    template <KitArray A, class DefaultLambda>
    static Element<A> FirstOrElse(const A& array, DefaultLambda&& defaultLambda) {
        if (Count(array) == 0) return defaultLambda();
        return At(array, 0);
    }

    template <KitArray A, class IfLambda>
        requires Core::Nullable<Element<A>>
    static Element<A> First(const A& array, IfLambda&& ifLambda) {
        for (std::size_t i = 0; i < Count(array); ++i) {
            Element<A> element = At(array, i);
            if (ifLambda(static_cast<const Element<A>&>(element))) return element;
        }
        return Element<A>(nullptr);
    }

    template <KitArray A>
        requires Core::Nullable<Element<A>>
    static Element<A> First(const A& array) {
        if (Count(array) == 0) return Element<A>(nullptr);
        return At(array, 0);
    }

    template <KitArray A>
    static bool IsEmpty(const A& array) {
        return Count(array) == 0;
    }
    template <KitArray A>
    static bool IsNotEmpty(const A& array) {
        return Count(array) > 0;
    }
    template <KitArray A>
    static bool IsNullOrEmpty(const A* array) {
        return array == nullptr || Count(*array) == 0;
    }
    template <KitArray A>
    static bool IsNotNullAndNotEmpty(const A* array) {
        return array != nullptr && Count(*array) > 0;
    }

    template <KitArray A>
        requires Core::Nullable<Element<A>>
    static Element<A> Get(const A& array, int index) {
        if (!InRange(array, index)) return Element<A>(nullptr);
        return At(array, static_cast<std::size_t>(index));
    }

    template <KitArray A, class DefaultLambda>
    static Element<A> GetOrElse(const A& array, int index, DefaultLambda&& defaultLambda) {
        if (!InRange(array, index)) return defaultLambda();
        return At(array, static_cast<std::size_t>(index));
    }

private:
    template <class A>
    static std::size_t Count(const A& array) {
        return static_cast<std::size_t>(std::ranges::size(array));
    }
    template <class A>
    static decltype(auto) At(const A& array, std::size_t i) {
        return std::ranges::begin(array)[static_cast<std::ranges::range_difference_t<const A>>(i)];
    }
    template <class A>
    static bool InRange(const A& array, int index) {
        return index >= 0 && static_cast<std::size_t>(index) < Count(array);
    }
};

}  // namespace OrvikGameKit::Extensions
