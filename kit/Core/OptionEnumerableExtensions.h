#pragma once
// Options drawn from sequences: the first or last element, the first match, and a lazy map
// that keeps only the Some results. Stateless; sequences are only read.
// Mapping to C++: a sequence is any input range (std::ranges); elements are copied into the
// options. SelectOptional returns a lazy view (SelectOptionalSequence).
#include <iterator>
#include <ranges>
#include <utility>

#include "kit/Core/Option.h"
#include "kit/Core/SelectOptionalSequence.h"

namespace OrvikGameKit::Core {

class OptionEnumerableExtensions {
public:
    OptionEnumerableExtensions() = delete;

    // Only the first element is read.
    template <std::ranges::input_range Sequence>
    static Option<std::ranges::range_value_t<Sequence>> FirstOrNone(Sequence&& sequence) {
        using T = std::ranges::range_value_t<Sequence>;
        auto it = std::ranges::begin(sequence);
        if (it == std::ranges::end(sequence)) return None<T>();
        return Some<T>(*it);
    }

    // Stops at the first element the predicate accepts.
    template <std::ranges::input_range Sequence, class Predicate>
    static Option<std::ranges::range_value_t<Sequence>> FirstOrNone(Sequence&& sequence, Predicate&& predicate) {
        using T = std::ranges::range_value_t<Sequence>;
        for (auto&& element : sequence) {
            if (predicate(element)) return Some<T>(element);
        }
        return None<T>();
    }

    // Reads the whole sequence.
    template <std::ranges::input_range Sequence>
    static Option<std::ranges::range_value_t<Sequence>> LastOrNone(Sequence&& sequence) {
        using T = std::ranges::range_value_t<Sequence>;
        Option<T> last = None<T>();
        for (auto&& element : sequence) last = Some<T>(element);
        return last;
    }

    // map returns an option per element; the contents of the Some results, lazily.
    // An lvalue sequence is referred to (it must outlive the result), an rvalue one is kept.
    template <std::ranges::input_range Sequence, class Map>
    static auto SelectOptional(Sequence&& sequence, Map map) {
        return SelectOptionalSequence<Sequence, Map>(std::forward<Sequence>(sequence), std::move(map));
    }
};

}  // namespace OrvikGameKit::Core
