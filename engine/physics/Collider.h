#pragma once
// Trigger volumes on scene objects: a box or a sphere in the object's local space. Overlaps
// between volumes are reported to the components of each volume's own object
// (OnTriggerEnter once when a pair starts to overlap, OnTriggerExit once when it stops).
// Deactivating or disabling a volume drops its contacts without callbacks.
// A volume keeps its world bounds from one frame to the next until its transform, centre,
// size or radius changes, so the trigger system only re-bounds what moved.
#include <cstdint>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

struct Bounds {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};
    bool Intersects(const Bounds& o) const {
        return min.x <= o.max.x && max.x >= o.min.x && min.y <= o.max.y && max.y >= o.min.y && min.z <= o.max.z &&
               max.z >= o.min.z;
    }
};

class SphereCollider;

class Collider : public Component {
public:
    const glm::vec3& Center() const { return _center; }
    void SetCenter(const glm::vec3& center) {
        _center = center;
        MarkShapeChanged();
    }
    // World-space bounds of the volume, computed now.
    virtual Bounds WorldBounds() const = 0;
    // Precise overlap against another volume (the bounds already intersect), computed now.
    virtual bool Overlaps(const Collider& other) const;
    void VisitFields(FieldVisitor& v) override;
    ComponentKind LiveKind() const override { return ComponentKind::COLLIDER; }

    // Trigger system use: the world shape as last refreshed. Refresh recomputes it when the
    // transform or the shape changed since, and says whether it did.
    bool RefreshWorldShape();
    const Bounds& CachedBounds() const { return _bounds; }
    bool CachedOverlaps(const Collider& other) const;

protected:
    virtual void ComputeWorldShape() { _bounds = WorldBounds(); }
    virtual const SphereCollider* AsSphere() const { return nullptr; }
    // A setter or a field visitor (loading, the developer panel) may change the shape: the
    // trigger system looks at the volume again in its next pass.
    void MarkShapeChanged();

    glm::vec3 _center{0.0f};
    Bounds _bounds;

private:
    friend class TriggerSystem;
    std::uint32_t _seenWorldVersion = 0;
    bool _shapeChanged = true;
    // Kept by the trigger system: in its axis list, and re-bounded in this frame's sweep.
    bool _inSweep = false;
    bool _movedThisSweep = false;
    bool _dirty = false;   // waiting for the next pass
    bool _paired = false;  // has been in a pair: its pairs go when it is freed
    std::size_t _sweepIndex = 0;
};

class BoxCollider final : public Collider {
    JETLINE_COMPONENT("BoxCollider")
public:
    const glm::vec3& Size() const { return _size; }
    void SetSize(const glm::vec3& size) {
        _size = size;
        MarkShapeChanged();
    }
    Bounds WorldBounds() const override;
    void VisitFields(FieldVisitor& v) override;

private:
    glm::vec3 _size{1.0f};
};

class SphereCollider final : public Collider {
    JETLINE_COMPONENT("SphereCollider")
public:
    float Radius() const { return _radius; }
    void SetRadius(float radius) {
        _radius = radius;
        MarkShapeChanged();
    }
    glm::vec3 WorldCenter() const;
    float WorldRadius() const;
    Bounds WorldBounds() const override;
    bool Overlaps(const Collider& other) const override;
    void VisitFields(FieldVisitor& v) override;

private:
    friend class Collider;
    void ComputeWorldShape() override;
    const SphereCollider* AsSphere() const override { return this; }

    float _radius = 0.5f;
    glm::vec3 _worldCenter{0.0f};
    float _worldRadius = 0.0f;
};

}  // namespace engine
