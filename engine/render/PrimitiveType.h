#pragma once
// The built-in shapes a MeshRenderer can draw, with the names scene files use for them.
// Sizes follow the usual engine conventions: a unit box and sphere, a capsule and a cylinder
// 2 tall with radius 0.5 along y, and a 10 x 10 plane facing up.
#include "engine/core/EnumNames.h"

namespace engine {

enum class PrimitiveType { BOX, SPHERE, CAPSULE, CYLINDER, PLANE };

inline constexpr int PRIMITIVE_TYPE_COUNT = 5;

// The names scene files use: the enumerators' own spellings, read in any case.
inline constexpr EnumNames<PrimitiveType, PRIMITIVE_TYPE_COUNT> PRIMITIVE_TYPE_NAMES{
    {{PrimitiveType::BOX, "BOX"},
     {PrimitiveType::SPHERE, "SPHERE"},
     {PrimitiveType::CAPSULE, "CAPSULE"},
     {PrimitiveType::CYLINDER, "CYLINDER"},
     {PrimitiveType::PLANE, "PLANE"}}};

}  // namespace engine
