#pragma once
// Position, rotation and scale of a game object, relative to its parent, with the parent and
// children links of the hierarchy. Every game object owns exactly one; it lives and dies with it.
// World values are cached: a change marks the transform and its subtree stale, and the next
// world read recomputes them from the parent's cache, so a read of an unmoved object is a load.
// Position, rotation, lossy scale and the matrix are each kept stale only by the changes they
// depend on, and recomputed on their own read: a coin that spins keeps its cached position, a
// runner that moves keeps its children's rotations and scales, and a moving object whose
// position alone is read (culling, a follower's goal) never builds its own matrix.
#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject& owner) : _gameObject(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& GetGameObject() const { return _gameObject; }

    // Hierarchy
    Transform* Parent() const { return _parent; }
    // Keeps the world pose when worldPositionStays (the default), else keeps the local values.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    std::size_t ChildCount() const { return _children.size(); }
    Transform* GetChild(std::size_t index) const { return _children[index]; }
    const std::vector<Transform*>& Children() const { return _children; }
    Transform* Find(std::string_view childName) const;
    Transform* Root();
    bool IsChildOf(const Transform& ancestor) const;

    // Local values
    const glm::vec3& LocalPosition() const { return _localPosition; }
    const glm::quat& LocalRotation() const { return _localRotation; }
    const glm::vec3& LocalScale() const { return _localScale; }
    void SetLocalPosition(const glm::vec3& value);
    void SetLocalRotation(const glm::quat& value);
    // The local rotation times `turn`, renormalised: SetLocalRotation(normalize(LocalRotation() *
    // turn)) to the bit, made once for objects turned alike one after another.
    void TurnLocalBy(const glm::quat& turn);
    void SetLocalScale(const glm::vec3& value);
    // The three at once, as one change of the subtree (the same values as the three setters).
    void SetLocalPose(const glm::vec3& position, const glm::quat& rotation, const glm::vec3& scale);
    // Euler angles in degrees (x, then y, then z). The angles last set are kept as given, so a
    // designer's 90 stays 90 through a load and a save.
    glm::vec3 LocalEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& degrees);

    // World values
    const glm::vec3& Position() const {
        if (_stale & STALE_POSITION) RecomputePosition();
        return _worldPosition;
    }
    const glm::quat& Rotation() const {
        if (_stale & STALE_ROTATION) RecomputeRotation();
        return _worldRotation;
    }
    const glm::vec3& LossyScale() const {
        if (_stale & STALE_SCALE) RecomputeScale();
        return _lossyScale;
    }
    void SetPosition(const glm::vec3& value);
    void SetRotation(const glm::quat& value);
    void SetPositionAndRotation(const glm::vec3& position, const glm::quat& rotation);
    void Translate(const glm::vec3& worldDelta) { SetPosition(Position() + worldDelta); }

    const glm::mat4& LocalToWorldMatrix() const {
        if (_stale & STALE_MATRIX) RecomputeMatrix();
        return _localToWorld;
    }
    const glm::mat4& WorldToLocalMatrix() const;
    glm::vec3 TransformPoint(const glm::vec3& local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
    glm::vec3 Forward() const { return Rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 Right() const { return Rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 Up() const { return Rotation() * glm::vec3(0, 1, 0); }

    // Set on every change of this transform or of an ancestor's; cleared by whoever reads it.
    bool HasChanged() const { return _hasChanged; }
    void SetHasChanged(bool value) {
        if (_hasChanged && !value) ++s_hasChangedClears;
        _hasChanged = value;
    }
    // Counts changes of the world pose (this transform's or an ancestor's); a reader that keeps
    // something derived from it (a trigger volume's bounds) compares it with the count it saw.
    std::uint32_t WorldVersion() const { return _worldVersion; }

private:
    friend class GameObject;
    friend class SleepQueue;
    friend class ComponentLifecycle;

    // Drops every link without touching world values: the object's teardown alone calls it.
    void DetachAll();
    // What is stale in the world cache. A world position depends on the parent's matrix, a
    // world rotation on the chain's rotations only, a lossy scale on the chain's scales only.
    static constexpr std::uint8_t STALE_POSITION = 1;
    static constexpr std::uint8_t STALE_ROTATION = 2;
    static constexpr std::uint8_t STALE_SCALE = 4;
    static constexpr std::uint8_t STALE_MATRIX = 8;
    static constexpr std::uint8_t STALE_ALL = 15;
    // The local matrix (translate * rotate * scale of the local values), kept apart from the
    // world one: a child of a moving object rebuilds its world matrix with one product.
    static constexpr std::uint8_t STALE_LOCAL = 16;
    // What a change of one local value makes stale on the transform itself (own) and on every
    // transform below it (below).
    static constexpr std::uint8_t OWN_MOVED = STALE_POSITION | STALE_MATRIX | STALE_LOCAL;
    static constexpr std::uint8_t OWN_TURNED = STALE_ROTATION | STALE_MATRIX | STALE_LOCAL;
    static constexpr std::uint8_t OWN_SCALED = STALE_SCALE | STALE_MATRIX | STALE_LOCAL;
    static constexpr std::uint8_t BELOW_MOVED = STALE_POSITION | STALE_MATRIX;
    static constexpr std::uint8_t BELOW_TURNED = STALE_POSITION | STALE_ROTATION | STALE_MATRIX;
    static constexpr std::uint8_t BELOW_SCALED = STALE_POSITION | STALE_SCALE | STALE_MATRIX;

    // Most writes land on leaves (a hose's segments, a spinning coin): those stay inline.
    void MarkChanged(std::uint8_t own, std::uint8_t below) {
        _hasChanged = true;
        _markedAtClears = s_hasChangedClears;
        _stale |= own;
        ++_worldVersion;
        if ((_queuedListeners | _watchListeners) != 0) TellListeners((own & STALE_POSITION) != 0);
        if (!_children.empty()) MarkChildrenChanged(below);
    }
    void MarkChildrenChanged(std::uint8_t below);
    // Marked with `below` already and read by nobody since, nor anything under it: a value below
    // it recomputes through this transform's own stale parts, so every transform of the subtree
    // is still marked, has its flag set (no flag was cleared anywhere since) and was counted and
    // told of a change after its last read. A runner that moves every frame passes over the
    // parts of its model nobody reads (headless, or out of view) in one test.
    bool StillMarked(std::uint8_t below) const {
        return (_stale & below) == below && _hasChanged && _markedAtClears == s_hasChangedClears;
    }
    // Some of its object's components are kept by where it stands (a sleep queue, a watcher).
    // A sleep queue places by world position alone, so it hears only of changes that move this
    // transform's own position: a spinning coin turns without re-queueing every frame.
    void TellListeners(bool positionMoved);
    void RecomputePosition() const;
    void RecomputeRotation() const;
    void RecomputeScale() const;
    void RecomputeMatrix() const;

    GameObject& _gameObject;
    Transform* _parent = nullptr;
    // What a change down the hierarchy tests and sets, packed beside the links it follows: a
    // walk over a subtree touches as few memory lines per transform as it can.
    bool _hasChanged = true;
    // The world cache's stale parts; each stale from the changes it depends on (of this
    // transform or an ancestor) until it is read.
    mutable std::uint8_t _stale = STALE_ALL | STALE_LOCAL;
    mutable bool _inverseStale = true;
    bool _hasEulerHint = false;
    // Components of this object kept by where it stands: in a sleep queue, and watched.
    std::uint16_t _queuedListeners = 0;
    std::uint16_t _watchListeners = 0;
    std::uint32_t _worldVersion = 0;
    // How many flags were cleared (anywhere) when this transform was last marked changed.
    std::uint32_t _markedAtClears = 0;
    static inline std::uint32_t s_hasChangedClears = 0;
    std::vector<Transform*> _children;
    // The world value read most (culling, distances), next to its stale flag.
    mutable glm::vec3 _worldPosition{0.0f};
    glm::vec3 _localPosition{0.0f};
    glm::quat _localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 _localScale{1.0f};
    glm::vec3 _eulerHint{0.0f};
    mutable glm::mat4 _localToWorld{1.0f};
    mutable glm::mat4 _localMatrix{1.0f};
    mutable glm::mat4 _worldToLocal{1.0f};
    mutable glm::quat _worldRotation{1.0f, 0.0f, 0.0f, 0.0f};
    mutable glm::vec3 _lossyScale{1.0f};
};

}  // namespace engine
