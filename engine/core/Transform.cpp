#include "engine/core/Transform.h"

#include <algorithm>
#include <cstring>

#include <glm/gtc/matrix_transform.hpp>
#if defined(__SSE2__)
#include <xmmintrin.h>
#endif

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/SleepQueue.h"

namespace engine {
namespace {

// glm's matrix product, four lanes at a time: each column is
// ((a0 * b.x + a1 * b.y) + a2 * b.z) + a3 * b.w, the multiplications and additions glm makes
// lane by lane, in its order and with no fused step, so every entry comes out bit for bit as
// glm's. Without the vector unit it is glm's own.
glm::mat4 Product(const glm::mat4& a, const glm::mat4& b) {
#if defined(__SSE2__)
    const __m128 a0 = _mm_loadu_ps(&a[0][0]), a1 = _mm_loadu_ps(&a[1][0]);
    const __m128 a2 = _mm_loadu_ps(&a[2][0]), a3 = _mm_loadu_ps(&a[3][0]);
    glm::mat4 result;
    for (int i = 0; i < 4; ++i) {
        const glm::vec4& column = b[i];
        __m128 sum = _mm_add_ps(_mm_mul_ps(a0, _mm_set1_ps(column.x)), _mm_mul_ps(a1, _mm_set1_ps(column.y)));
        sum = _mm_add_ps(sum, _mm_mul_ps(a2, _mm_set1_ps(column.z)));
        sum = _mm_add_ps(sum, _mm_mul_ps(a3, _mm_set1_ps(column.w)));
        _mm_storeu_ps(&result[i][0], sum);
    }
    return result;
#else
    return a * b;
#endif
}

// Objects turned one after another are often turned alike (coins laid out together start
// together and spin in step, next to each other in the update walk): one that stands as the
// last one stood and turns by as much ends as it ended, to the bit, so the product and its
// normalisations are made once for the lot.
struct LastTurn {
    glm::quat from;
    glm::quat by;
    glm::quat to;
    bool made = false;
};
LastTurn g_lastTurn;

bool SameBits(const glm::quat& a, const glm::quat& b) { return std::memcmp(&a, &b, sizeof(glm::quat)) == 0; }

// glm's matrix times a point, four lanes at a time, in glm's pairing:
// (m0 * p.x + m1 * p.y) + (m2 * p.z + m3 * 1), so the point is glm's to the bit.
glm::vec3 PointThrough(const glm::mat4& m, const glm::vec3& p) {
#if defined(__SSE2__)
    const __m128 low = _mm_add_ps(_mm_mul_ps(_mm_loadu_ps(&m[0][0]), _mm_set1_ps(p.x)),
                                  _mm_mul_ps(_mm_loadu_ps(&m[1][0]), _mm_set1_ps(p.y)));
    const __m128 high = _mm_add_ps(_mm_mul_ps(_mm_loadu_ps(&m[2][0]), _mm_set1_ps(p.z)),
                                   _mm_mul_ps(_mm_loadu_ps(&m[3][0]), _mm_set1_ps(1.0f)));
    alignas(16) float out[4];
    _mm_store_ps(out, _mm_add_ps(low, high));
    return {out[0], out[1], out[2]};
#else
    return glm::vec3(m * glm::vec4(p, 1.0f));
#endif
}

}  // namespace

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
    MarkChanged(STALE_ALL | STALE_LOCAL, STALE_ALL);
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

void Transform::TurnLocalBy(const glm::quat& turn) {
    if (!g_lastTurn.made || !SameBits(_localRotation, g_lastTurn.from) || !SameBits(turn, g_lastTurn.by)) {
        // Normalised twice, as SetLocalRotation(normalize(rotation * turn)) would.
        g_lastTurn = {_localRotation, turn, glm::normalize(glm::normalize(_localRotation * turn)), true};
    }
    _hasEulerHint = false;
    _localRotation = g_lastTurn.to;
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
    _worldPosition = _parent ? PointThrough(_parent->LocalToWorldMatrix(), _localPosition) : _localPosition;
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
    // translate * rotate * scale, then the parent's: what glm's products give, built faster.
    if (_stale & STALE_LOCAL) {
        _localMatrix = Product(Product(glm::translate(glm::mat4(1.0f), _localPosition), glm::mat4_cast(_localRotation)),
                               glm::scale(glm::mat4(1.0f), _localScale));
        _stale &= ~STALE_LOCAL;
    }
    _localToWorld = _parent ? Product(_parent->LocalToWorldMatrix(), _localMatrix) : _localMatrix;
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

void Transform::TellListeners(bool positionMoved) {
    if (positionMoved && _queuedListeners != 0) SleepQueue::ObjectMoved(_gameObject);
    if (_watchListeners == 0) return;
    if (auto* runtime = Runtime::Current()) runtime->ObjectMoved(_gameObject);
}

void Transform::MarkChildrenChanged(std::uint8_t below) {
    for (Transform* child : _children) {
        if (!child->StillMarked(below)) child->MarkChanged(below, below);
    }
}

void Transform::DetachAll() {
    _parent = nullptr;
    _stale = STALE_ALL | STALE_LOCAL;
    _children.clear();
}

}  // namespace engine
