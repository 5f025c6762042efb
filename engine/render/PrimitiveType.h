#pragma once
// The built-in shapes a MeshRenderer can draw, with the names scene files use for them.
// Sizes follow the usual engine conventions: a unit box and sphere, a capsule and a cylinder
// 2 tall with radius 0.5 along y, and a 10 x 10 plane facing up.
#include <optional>
#include <string_view>

namespace engine {

enum class PrimitiveType { BOX, SPHERE, CAPSULE, CYLINDER, PLANE };

inline constexpr int PRIMITIVE_TYPE_COUNT = 5;

// The enumerator's own spelling ("BOX", "SPHERE", ...); reading ignores case.
const char* PrimitiveTypeName(PrimitiveType type);
std::optional<PrimitiveType> PrimitiveTypeFromName(std::string_view name);

}  // namespace engine
