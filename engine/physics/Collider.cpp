/*
 * Computes the world shapes of box and sphere volumes and tests them for overlap. There are two
 * paths: WorldBounds and Overlaps work from the transform as it is now, while the trigger system
 * calls RefreshWorldShape and then compares the stored shapes with CachedOverlaps. Setters and
 * field visitors mark a shape changed, which forces the next refresh and queues a watched volume.
 * Both paths must keep the same rules, or they would disagree about a contact.
 */
#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentLifecycle.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Runtime.h"
#include "engine/physics/TriggerSystem.h"
#include "engine/core/Transform.h"

namespace engine {

// A sphere takes over the test with the roles swapped. Two boxes compare world bounds, so a
// rotated box counts as the larger upright box around it.
bool Collider::Overlaps(const Collider& other) const {
    if (auto* sphere = dynamic_cast<const SphereCollider*>(&other)) return sphere->Overlaps(*this);
    return WorldBounds().Intersects(other.WorldBounds());
}

void Collider::VisitFields(FieldVisitor& v) {
    v.Field("center", _center);
    MarkShapeChanged();
}

// The flag is set even for an unwatched volume, so its first refresh still recomputes.
void Collider::MarkShapeChanged() {
    _shapeChanged = true;
    if (!ComponentLifecycle::IsWatched(*this)) return;
    if (auto* runtime = Runtime::Current()) runtime->Triggers().MarkDirty(*this);
}

// Stored shapes are valid only after this has run; a version equal to the one last seen means the
// transform has not moved.
bool Collider::RefreshWorldShape() {
    const std::uint32_t version = GetTransform().WorldVersion();
    if (!_shapeChanged && version == _seenWorldVersion) return false;
    ComputeWorldShape();
    _seenWorldVersion = version;
    _shapeChanged = false;
    return true;
}

// The same tests as Overlaps, on the refreshed shapes.
bool Collider::CachedOverlaps(const Collider& other) const {
    const SphereCollider* self = AsSphere();
    const SphereCollider* sphere = other.AsSphere();
    // The swapped call has a sphere as self, so it recurses once at most.
    if (!self && sphere) return sphere->CachedOverlaps(*this);
    if (!self) return _bounds.Intersects(other._bounds);
    const glm::vec3 c = self->_worldCenter;
    const float r = self->_worldRadius;
    if (sphere) {
        const float reach = r + sphere->_worldRadius;
        const glm::vec3 d = c - sphere->_worldCenter;
        return glm::dot(d, d) <= reach * reach;
    }
    const Bounds& b = other._bounds;
    // The box point nearest the centre; a centre inside gives distance 0. For a box from 0 to 1
    // and a sphere of radius 0.5 at (1.3, 0.5, 0.5), the squared distance 0.09 is within 0.25.
    const glm::vec3 closest = glm::clamp(c, b.min, b.max);
    const glm::vec3 d = c - closest;
    return glm::dot(d, d) <= r * r;
}

Bounds BoxCollider::WorldBounds() const {
    // The box of the rotated, scaled volume: centre plus the absolute extents.
    const Transform& t = GetTransform();
    const glm::mat4 m = t.LocalToWorldMatrix();
    const glm::vec3 center = glm::vec3(m * glm::vec4(_center, 1.0f));
    const glm::vec3 half = _size * 0.5f;
    glm::vec3 extent(0.0f);
    // Each matrix column is a local axis with its scale. Summing absolute values covers every
    // corner: a 2-unit cube turned 45 degrees about y reaches about 1.41 along x.
    for (int axis = 0; axis < 3; ++axis) {
        const glm::vec3 column = glm::vec3(m[axis]) * half[axis];
        extent += glm::abs(column);
    }
    return {center - extent, center + extent};
}

void BoxCollider::VisitFields(FieldVisitor& v) {
    Collider::VisitFields(v);
    v.Field("size", _size);
}

void SphereCollider::ComputeWorldShape() {
    _worldCenter = WorldCenter();
    _worldRadius = WorldRadius();
    const glm::vec3 r(_worldRadius);
    _bounds = {_worldCenter - r, _worldCenter + r};
}

glm::vec3 SphereCollider::WorldCenter() const { return GetTransform().TransformPoint(_center); }

// A sphere stays a sphere under uneven scale by taking the largest axis: radius 0.5 at scale (1,
// -3, 2) becomes 1.5.
float SphereCollider::WorldRadius() const {
    const glm::vec3 s = glm::abs(GetTransform().LossyScale());
    return _radius * std::max({s.x, s.y, s.z});
}

Bounds SphereCollider::WorldBounds() const {
    const glm::vec3 c = WorldCenter();
    const glm::vec3 r(WorldRadius());
    return {c - r, c + r};
}

bool SphereCollider::Overlaps(const Collider& other) const {
    const glm::vec3 c = WorldCenter();
    const float r = WorldRadius();
    if (auto* sphere = dynamic_cast<const SphereCollider*>(&other)) {
        const float reach = r + sphere->WorldRadius();
        const glm::vec3 d = c - sphere->WorldCenter();
        return glm::dot(d, d) <= reach * reach;
    }
    const Bounds b = other.WorldBounds();
    const glm::vec3 closest = glm::clamp(c, b.min, b.max);
    const glm::vec3 d = c - closest;
    return glm::dot(d, d) <= r * r;
}

void SphereCollider::VisitFields(FieldVisitor& v) {
    Collider::VisitFields(v);
    v.Field("radius", _radius);
}

}  // namespace engine
