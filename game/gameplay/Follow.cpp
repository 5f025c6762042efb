#include "game/gameplay/Follow.h"

#include <glm/glm.hpp>

#include "engine/core/FieldVisitor.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/gameplay/VectorMath.h"

namespace jetline {

void Follow::VisitFields(engine::FieldVisitor& v) {
    v.Field("_target", _target);
    v.Field("_xSpeed", _xSpeed);
    v.Field("_ySpeed", _ySpeed);
    v.Field("_zSpeed", _zSpeed);
    v.Field("_x", _x);
    v.Field("_y", _y);
    v.Field("_z", _z);
    v.Field("_xOffset", _xOffset);
    v.Field("_yOffset", _yOffset);
    v.Field("_zOffset", _zOffset);
}

void Follow::SetTatget(engine::GameObject* target) {
    _target = target;
    SetPosition();
}

void Follow::Start() {
    SetPosition();
}

void Follow::SetPosition() {
    engine::GameObject* target = _target.Get();
    if (!target) return;
    const glm::vec3 goal = target->GetTransform().Position() + glm::vec3(_xOffset, _yOffset, _zOffset);
    glm::vec3 position = GetTransform().Position();
    if (_x) position.x = goal.x;
    if (_y) position.y = goal.y;
    if (_z) position.z = goal.z;
    GetTransform().SetPosition(position);
}

void Follow::LateUpdate() {
    engine::GameObject* target = _target.Get();
    if (!target) return;
    const glm::vec3 goal = target->GetTransform().Position() + glm::vec3(_xOffset, _yOffset, _zOffset);
    const float dt = engine::Time::DeltaTime();
    const bool follows[3] = {_x, _y, _z};
    const float speeds[3] = {_xSpeed, _ySpeed, _zSpeed};
    // One axis per pass, each from where the last pass left the object, so every axis closes
    // in at exactly its own speed.
    // An axis not followed leaves the position untouched: no write, so no rounding through a
    // parent's pose either.
    engine::Transform& transform = GetTransform();
    // A root object (a hose end) reads back exactly what was written, so its passes run on a
    // copy and the object is written once, as one change of its subtree.
    const bool exact = transform.Parent() == nullptr;
    glm::vec3 position = transform.Position();
    bool moved = false;
    for (int axis = 0; axis < 3; ++axis) {
        if (!follows[axis]) continue;
        if (!exact) position = transform.Position();
        glm::vec3 wanted = position;
        wanted[axis] = goal[axis];
        const glm::vec3 next =
            speeds[axis] > 0.0f ? VectorMath::MoveTowards(position, wanted, speeds[axis] * dt) : wanted;
        if (next == position) continue;
        position = next;
        moved = true;
        if (!exact) transform.SetPosition(next);
    }
    if (exact && moved) transform.SetPosition(position);
}

}  // namespace jetline
