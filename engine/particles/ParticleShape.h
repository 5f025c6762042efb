#pragma once
// Where a ParticleSystem's particles are born and which way they fly. Written by name in
// scene files so the files survive reordering.
#include <optional>
#include <string_view>

namespace engine {

enum class ParticleShape {
    SPHERE,  // anywhere inside the radius, flying outwards
    CONE,    // on a disc of the radius, flying up the object's +y within the cone's angle
};

inline const char* ParticleShapeName(ParticleShape shape) { return shape == ParticleShape::CONE ? "CONE" : "SPHERE"; }

inline std::optional<ParticleShape> ParticleShapeFromName(std::string_view name) {
    if (name == "SPHERE") return ParticleShape::SPHERE;
    if (name == "CONE") return ParticleShape::CONE;
    return std::nullopt;
}

}  // namespace engine
