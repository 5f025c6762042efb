/*
 * Converts shapes to and from their names through one table indexed by the enumerator's value, so
 * both directions agree.
 */
#include "engine/render/PrimitiveType.h"

#include <array>
#include <cctype>

namespace engine {
namespace {
// Must follow the enumerators' order: CAPSULE is 2, so its name stands third.
constexpr std::array<const char*, PRIMITIVE_TYPE_COUNT> NAMES = {"BOX", "SPHERE", "CAPSULE", "CYLINDER", "PLANE"};
}

const char* PrimitiveTypeName(PrimitiveType type) {
    const auto index = static_cast<std::size_t>(type);
    // A value out of range, negatives included since they wrap to huge indices, reads as BOX.
    return index < NAMES.size() ? NAMES[index] : NAMES[0];
}

std::optional<PrimitiveType> PrimitiveTypeFromName(std::string_view name) {
    // Hand-written files say "Box" as often as "BOX".
    auto same = [&](std::string_view known) {
        if (name.size() != known.size()) return false;
        for (std::size_t i = 0; i < name.size(); ++i) {
            // Only the input is upper-cased, so the table must stay in capitals; the cast keeps
            // toupper defined for negative chars.
            if (std::toupper(static_cast<unsigned char>(name[i])) != known[i]) return false;
        }
        return true;
    };
    for (std::size_t i = 0; i < NAMES.size(); ++i) {
        if (same(NAMES[i])) return static_cast<PrimitiveType>(i);
    }
    return std::nullopt;
}

}  // namespace engine
