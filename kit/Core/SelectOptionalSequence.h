#pragma once
// The lazy result of OptionEnumerableExtensions::SelectOptional: the contents of the Some
// results of a function over a sequence, in order. Nothing runs until it is read; each
// reading (each begin()) calls the function once per element it passes.
// Holds a reference to an lvalue range (Source is a reference type then; the range must
// outlive the sequence), or the range itself when it was handed over as an rvalue. It keeps
// the source itself instead of a std::views::all view, whose libstdc++ 12 form clang 14
// cannot compile.
#include <cstddef>
#include <functional>
#include <iterator>
#include <optional>
#include <ranges>
#include <type_traits>
#include <utility>

#include "kit/Core/Option.h"

namespace OrvikGameKit::Core {

template <std::ranges::input_range Source, class Map>
class SelectOptionalSequence {
    using SourceIterator = std::ranges::iterator_t<Source>;
    using SourceSentinel = std::ranges::sentinel_t<Source>;
    using Result = std::invoke_result_t<Map&, std::ranges::range_reference_t<Source>>;

public:
    using value_type = typename Result::ElementType;

    SelectOptionalSequence(Source&& source, Map map) : _source(std::forward<Source>(source)), _map(std::move(map)) {}

    class Iterator {
    public:
        using value_type = SelectOptionalSequence::value_type;
        using difference_type = std::ptrdiff_t;
        using iterator_concept = std::input_iterator_tag;

        Iterator() = default;
        Iterator(SelectOptionalSequence* owner, SourceIterator at) : _owner(owner), _at(std::move(at)) { Settle(); }

        const value_type& operator*() const { return *_current; }
        Iterator& operator++() {
            ++_at;
            Settle();
            return *this;
        }
        void operator++(int) { ++*this; }
        bool operator==(std::default_sentinel_t) const { return !_current.has_value(); }

    private:
        // Moves on to the next element whose result is a Some, keeping its content.
        void Settle() {
            _current.reset();
            for (; _at != std::ranges::end(_owner->_source); ++_at) {
                const Option<value_type> result = std::invoke(_owner->_map, *_at);
                if (const value_type* content = result.TryGetContent()) {
                    _current.emplace(*content);
                    return;
                }
            }
        }

        SelectOptionalSequence* _owner = nullptr;
        SourceIterator _at{};
        std::optional<value_type> _current;
    };

    Iterator begin() { return Iterator(this, std::ranges::begin(_source)); }
    std::default_sentinel_t end() const { return {}; }

private:
    Source _source;
    Map _map;
};

}  // namespace OrvikGameKit::Core
