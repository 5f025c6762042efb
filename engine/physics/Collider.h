#pragma once
// Trigger volumes on scene objects: a box or a sphere in the object's local space. Overlaps
// between volumes are reported to the components of each volume's own object
// (OnTriggerEnter once when a pair starts to overlap, OnTriggerExit once when it stops).
// Deactivating or disabling a volume drops its contacts without callbacks.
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

class Collider : public Component {
public:
    const glm::vec3& Center() const { return _center; }
    void SetCenter(const glm::vec3& center) { _center = center; }
    // World-space bounds of the volume.
    virtual Bounds WorldBounds() const = 0;
    // Precise overlap against another volume (the bounds already intersect).
    virtual bool Overlaps(const Collider& other) const;
    void VisitFields(FieldVisitor& v) override;

protected:
    glm::vec3 _center{0.0f};
};

class BoxCollider final : public Collider {
    JETLINE_COMPONENT("BoxCollider")
public:
    const glm::vec3& Size() const { return _size; }
    void SetSize(const glm::vec3& size) { _size = size; }
    Bounds WorldBounds() const override;
    void VisitFields(FieldVisitor& v) override;

private:
    glm::vec3 _size{1.0f};
};

class SphereCollider final : public Collider {
    JETLINE_COMPONENT("SphereCollider")
public:
    float Radius() const { return _radius; }
    void SetRadius(float radius) { _radius = radius; }
    glm::vec3 WorldCenter() const;
    float WorldRadius() const;
    Bounds WorldBounds() const override;
    bool Overlaps(const Collider& other) const override;
    void VisitFields(FieldVisitor& v) override;

private:
    float _radius = 0.5f;
};

}  // namespace engine
