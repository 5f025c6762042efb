#include "engine/core/Transform.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/SleepQueue.h"

namespace engine {

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == _parent || parent == this) return;
    if (parent && parent->IsChildOf(*this)) return;  // would make a cycle
    const glm::vec3 worldPosition = Position();
    const glm::quat worldRotation = Rotation();
    const glm::vec3 worldScale = LossyScale();
    if (_parent) {
        auto& siblings = _parent->_children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    _parent = parent;
    if (_parent) _parent->_children.push_back(this);
    if (worldPositionStays) {
        SetPositionAndRotation(worldPosition, worldRotation);
        const glm::vec3 parentScale = _parent ? _parent->LossyScale() : glm::vec3(1.0f);
        _localScale = worldScale / parentScale;
    }
    _gameObject.OnParentChanged();
    MarkChanged(STALE_ALL, STALE_ALL);
}

Transform* Transform::Find(std::string_view childName) const {
    for (Transform* child : _children) {
        if (child->_gameObject.Name() == childName) return child;
    }
    return nullptr;
}

Transform* Transform::Root() {
    Transform* t = this;
    while (t->_parent) t = t->_parent;
    return t;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->_parent) {
        if (t == &ancestor) return true;
    }
    return false;
}

void Transform::SetLocalPosition(const glm::vec3& value) {
    _localPosition = value;
    MarkChanged(OWN_MOVED, BELOW_MOVED);
}
glm::vec3 Transform::LocalEulerAngles() const {
    return _hasEulerHint ? _eulerHint : glm::degrees(glm::eulerAngles(_localRotation));
}

void Transform::SetLocalEulerAngles(const glm::vec3& degrees) {
    _localRotation = glm::normalize(glm::quat(glm::radians(degrees)));
    _eulerHint = degrees;
    _hasEulerHint = true;
    MarkChanged(OWN_TURNED, BELOW_TURNED);
}

void Transform::SetLocalRotation(const glm::quat& value) {
    _hasEulerHint = false;
    _localRotation = glm::normalize(value);
    MarkChanged(OWN_TURNED, BELOW_TURNED);
}
void Transform::SetLocalScale(const glm::vec3& value) {
    _localScale = value;
    MarkChanged(OWN_SCALED, BELOW_SCALED);
}

void Transform::SetLocalPose(const glm::vec3& position, const glm::quat& rotation, const glm::vec3& scale) {
    _localPosition = position;
    _hasEulerHint = false;
    _localRotation = glm::normalize(rotation);
    _localScale = scale;
    MarkChanged(OWN_MOVED | OWN_TURNED | OWN_SCALED, BELOW_MOVED | BELOW_TURNED | BELOW_SCALED);
}

// The same products as a walk up the chain would make, so cached values are bit-for-bit what
// an uncached read gave.
void Transform::RecomputePosition() const {
    _worldPosition =
        _parent ? glm::vec3(_parent->LocalToWorldMatrix() * glm::vec4(_localPosition, 1.0f)) : _localPosition;
    _stale &= ~STALE_POSITION;
}

void Transform::RecomputeRotation() const {
    _worldRotation = _parent ? _parent->Rotation() * _localRotation : _localRotation;
    _stale &= ~STALE_ROTATION;
}

void Transform::RecomputeScale() const {
    _lossyScale = _parent ? _parent->LossyScale() * _localScale : _localScale;
    _stale &= ~STALE_SCALE;
}

void Transform::RecomputeMatrix() const {
    const glm::mat4 local = glm::translate(glm::mat4(1.0f), _localPosition) * glm::mat4_cast(_localRotation) *
                            glm::scale(glm::mat4(1.0f), _localScale);
    _localToWorld = _parent ? _parent->LocalToWorldMatrix() * local : local;
    _stale &= ~STALE_MATRIX;
    _inverseStale = true;
}

const glm::mat4& Transform::WorldToLocalMatrix() const {
    LocalToWorldMatrix();
    if (_inverseStale) {
        _worldToLocal = glm::inverse(_localToWorld);
        _inverseStale = false;
    }
    return _worldToLocal;
}

void Transform::SetPosition(const glm::vec3& value) {
    _localPosition = _parent ? glm::vec3(_parent->WorldToLocalMatrix() * glm::vec4(value, 1.0f)) : value;
    MarkChanged(OWN_MOVED, BELOW_MOVED);
}

void Transform::SetRotation(const glm::quat& value) {
    _hasEulerHint = false;
    _localRotation = glm::normalize(_parent ? glm::inverse(_parent->Rotation()) * value : value);
    MarkChanged(OWN_TURNED, BELOW_TURNED);
}

void Transform::SetPositionAndRotation(const glm::vec3& position, const glm::quat& rotation) {
    SetPosition(position);
    SetRotation(rotation);
}

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
    return glm::vec3(LocalToWorldMatrix() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
    return glm::vec3(WorldToLocalMatrix() * glm::vec4(world, 1.0f));
}

void Transform::TellListeners(std::uint8_t own) {
    if (_sleepListeners && (own & STALE_POSITION)) SleepQueue::ObjectMoved(_gameObject);
    if (_watchListeners) {
        if (auto* runtime = Runtime::Current()) runtime->ObjectMoved(_gameObject);
    }
}

void Transform::MarkChildrenChanged(std::uint8_t below) {
    for (Transform* child : _children) {
        if (!child->StillMarked(below)) child->MarkChanged(below, below);
    }
}

void Transform::DetachAll() {
    _parent = nullptr;
    _stale = STALE_ALL;
    _children.clear();
}

}  // namespace engine
