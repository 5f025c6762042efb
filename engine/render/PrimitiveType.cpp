#include "engine/render/PrimitiveType.h"

#include <array>

namespace engine {
namespace {
constexpr std::array<const char*, PRIMITIVE_TYPE_COUNT> NAMES = {"Box", "Sphere", "Capsule", "Cylinder", "Plane"};
}

const char* PrimitiveTypeName(PrimitiveType type) {
    const auto index = static_cast<std::size_t>(type);
    return index < NAMES.size() ? NAMES[index] : "Box";
}

std::optional<PrimitiveType> PrimitiveTypeFromName(std::string_view name) {
    for (std::size_t i = 0; i < NAMES.size(); ++i) {
        if (name == NAMES[i]) return static_cast<PrimitiveType>(i);
    }
    return std::nullopt;
}

}  // namespace engine
