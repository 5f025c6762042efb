#pragma once
// Queries and transformations on lists, each one call. Stateless; results are new lists.
// Mapping to C++: a list is a std::vector. The walk goes over the list itself, by index, and
// after every callback checks that the list kept its length and its storage: a callback that
// adds or removes elements makes the operation fail with a CollectionModifiedError (an
// engine::InvalidOperationError) instead of reading moved memory. (One add plus one remove in
// the same callback, without a reallocation, is not seen; it is still read safely.) Each
// element is copied before its callback, so the callback's argument stays valid whatever the
// callback does. An absent list is a null pointer, accepted only by IsNullOrEmpty and
// IsNotNullAndNotEmpty.
#include <cstddef>
#include <type_traits>
#include <vector>

#include "kit/Core/CollectionModifiedError.h"
#include "kit/Core/Extensions/BooleanExtensions.h"
#include "kit/Core/ValueTraits.h"

namespace OrvikGameKit::Extensions {

class ListExtensions {
public:
    ListExtensions() = delete;

    template <class T, class Alloc, class Lambda>
    static std::vector<T> Filter(const std::vector<T, Alloc>& list, Lambda&& lambda) {
        std::vector<T> kept;
        Walk(list, [&](const T& element) {
            BooleanExtensions::If(static_cast<bool>(lambda(element)), [&] { kept.push_back(element); });
            return false;
        });
        return kept;
    }

    template <class T, class Alloc, class Lambda>
    static std::vector<T> Map(const std::vector<T, Alloc>& list, Lambda&& lambda) {
        std::vector<T> mapped;
        mapped.reserve(list.size());
        Walk(list, [&](const T& element) {
            mapped.push_back(lambda(element));
            return false;
        });
        return mapped;
    }

    // One result per element, nothing flattened.
    template <class T, class Alloc, class Lambda>
    static auto FlatMap(const std::vector<T, Alloc>& list, Lambda&& lambda) {
        using R = std::decay_t<std::invoke_result_t<Lambda&, const T&>>;
        std::vector<R> mapped;
        mapped.reserve(list.size());
        Walk(list, [&](const T& element) {
            mapped.push_back(lambda(element));
            return false;
        });
        return mapped;
    }

    template <class T, class Alloc, class IfLambda, class DefaultLambda>
    static T FirstOrElse(const std::vector<T, Alloc>& list, IfLambda&& ifLambda, DefaultLambda&& defaultLambda) {
        const std::size_t found = Walk(list, [&](const T& element) { return static_cast<bool>(ifLambda(element)); });
        if (found == list.size()) return defaultLambda();
        return list[found];
    }

    template <class T, class Alloc, class DefaultLambda>
    static T FirstOrElse(const std::vector<T, Alloc>& list, DefaultLambda&& defaultLambda) {
        if (list.empty()) return defaultLambda();
        return list[0];
    }

    template <Core::Nullable T, class Alloc, class IfLambda>
    static T First(const std::vector<T, Alloc>& list, IfLambda&& ifLambda) {
        const std::size_t found = Walk(list, [&](const T& element) { return static_cast<bool>(ifLambda(element)); });
        if (found == list.size()) return T(nullptr);
        return list[found];
    }

    template <Core::Nullable T, class Alloc>
    static T First(const std::vector<T, Alloc>& list) {
        if (list.empty()) return T(nullptr);
        return list[0];
    }

    template <class T, class Alloc>
    static bool IsEmpty(const std::vector<T, Alloc>& list) {
        return list.empty();
    }
    template <class T, class Alloc>
    static bool IsNotEmpty(const std::vector<T, Alloc>& list) {
        return !list.empty();
    }
    template <class T, class Alloc>
    static bool IsNullOrEmpty(const std::vector<T, Alloc>* list) {
        return list == nullptr || list->empty();
    }
    template <class T, class Alloc>
    static bool IsNotNullAndNotEmpty(const std::vector<T, Alloc>* list) {
        return list != nullptr && !list->empty();
    }

    template <Core::Nullable T, class Alloc>
    static T Get(const std::vector<T, Alloc>& list, int index) {
        if (!InRange(list, index)) return T(nullptr);
        return list[static_cast<std::size_t>(index)];
    }

    template <class T, class Alloc, class DefaultLambda>
    static T GetOrElse(const std::vector<T, Alloc>& list, int index, DefaultLambda&& defaultLambda) {
        if (!InRange(list, index)) return defaultLambda();
        return list[static_cast<std::size_t>(index)];
    }

private:
    // Calls step on a copy of each element until it returns true; the index it stopped at, or
    // the size when it never did. Fails when a step changed the list.
    template <class T, class Alloc, class Step>
    static std::size_t Walk(const std::vector<T, Alloc>& list, Step&& step) {
        const std::size_t size = list.size();
        const T* const storage = list.data();
        for (std::size_t i = 0; i < size; ++i) {
            const T element = list[i];
            const bool stop = step(element);
            if (list.size() != size || list.data() != storage) throw Core::CollectionModifiedError();
            if (stop) return i;
        }
        return size;
    }

    template <class T, class Alloc>
    static bool InRange(const std::vector<T, Alloc>& list, int index) {
        return index >= 0 && static_cast<std::size_t>(index) < list.size();
    }
};

}  // namespace OrvikGameKit::Extensions
