#pragma once
// Enumerations written by name in data files: a table of the enumerators' own spellings
// ("BOX", "WORLD_SPACE", "DISTANCE"), read back in any case, so scene files stay readable for a
// designer and survive a reordering of the enum. One constant table per enumeration, next to it.
#include <array>
#include <cctype>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace engine {

template <class E, std::size_t N>
class EnumNames {
public:
    using Entry = std::pair<E, std::string_view>;
    // EnumNames<Shape, 2> SHAPE_NAMES{{{Shape::BOX, "BOX"}, {Shape::SPHERE, "SPHERE"}}};
    constexpr EnumNames(const Entry (&entries)[N]) {
        for (std::size_t i = 0; i < N; ++i) _entries[i] = entries[i];
    }

    // The enumerator's name; empty for a value the table does not list.
    constexpr std::string_view Name(E value) const {
        for (const auto& [known, name] : _entries) {
            if (known == value) return name;
        }
        return {};
    }
    // Hand-written files say "Box" as often as "BOX".
    constexpr std::optional<E> FromName(std::string_view name) const {
        for (const auto& [value, known] : _entries) {
            if (SameIgnoringCase(name, known)) return value;
        }
        return std::nullopt;
    }
    // "A, B or C", for messages that say what to write instead.
    std::string List() const {
        std::string list;
        for (std::size_t i = 0; i < N; ++i) {
            if (i > 0) list += i + 1 == N ? " or " : ", ";
            list += _entries[i].second;
        }
        return list;
    }

private:
    static constexpr bool SameIgnoringCase(std::string_view a, std::string_view b) {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i) {
            if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i]))) {
                return false;
            }
        }
        return true;
    }

    std::array<Entry, N> _entries;
};

}  // namespace engine
