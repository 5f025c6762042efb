#pragma once
// Rope: a hanging hose simulated with verlet points between two transforms.
//
// What it is for: the followers' hoses. One end sits at the rope's own object, or, when the
// rope names an anchor tag, on the nearest ancestor carrying that tag (at an offset in that
// ancestor's axes: a hose on a follower starts on the runner who carries it); the other is
// attached to a target transform the game sets (SetTarget); in between, N segments of equal
// rest length sag under gravity, swing, and are pulled along when either end moves. Drawn as
// a chain of cylinders, one per segment.
// Depends on: engine (components, transforms, handles, time, MeshRenderer, log).
// Ownership: the rope owns its drawn segments (transient objects it builds itself, never saved
// in scene files, destroyed with the rope). It holds its target by handle only: a destroyed
// target leaves the far end hanging free, never dangling.
// Timing: it steps in LateUpdate, after the game's per-frame movement (ExecutionOrder 200, so
// after components like Follow that move an end point late), by game time: at time scale 0 it
// stands still; a long frame is cut to MAX_STEP so a hitch cannot blow it up. The step's length
// sweeps and the drawing are finished for all hoses together at the start of the render step
// (RopeSystem); Points() and the segments hold the frame's shape from then on.
// Limits: no collisions (it passes through the floor and the runners), no stretching stiffness
// beyond its constraint iterations (pulled apart further than its rest length, it stretches
// evenly), no twisting.
// It does not: break, change its segment count while running, or move either end's objects.
#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/ObjectRef.h"
#include "engine/render/MeshRenderer.h"

namespace rope {

// A verlet hose from its own object to a target transform. Lives on the hose's start object,
// owned by it like any component; its segment objects live and die with it.
class Rope final : public engine::Component {
    JETLINE_COMPONENT("Rope")
public:
    static constexpr int MAX_SEGMENTS = 64;
    static constexpr int MAX_ITERATIONS = 50;
    static constexpr float MAX_STEP = 1.0f / 30.0f;
    static constexpr int EXECUTION_ORDER = 200;
    static constexpr const char* SEGMENTS_NAME = "RopeSegments";

    int ExecutionOrder() const override { return EXECUTION_ORDER; }

    // The far end's transform (nullptr: hang free). A destroyed target reads as none.
    void SetTarget(engine::Transform* target);
    engine::Transform* Target() const;

    int SegmentCount() const { return _segmentCount; }
    float RestLength() const { return _restLength; }
    float SegmentLength() const { return _restLength / static_cast<float>(_segmentCount); }
    const glm::vec3& Gravity() const { return _gravity; }
    void SetGravity(const glm::vec3& gravity) { _gravity = gravity; }
    // Share of the points' speed lost per 1/60 s (0: swings for ever, 1: no swing at all).
    float Damping() const { return _damping; }
    void SetDamping(float damping);
    int Iterations() const { return _iterations; }
    float Width() const { return _width; }
    void SetWidth(float width);
    const glm::vec4& Color() const { return _color; }
    void SetColor(const glm::vec4& color);

    // The tag of the ancestor the start end sits on (empty: the rope's own object), and where
    // on it, in its local axes. Without such an ancestor the start is the rope's own object.
    const std::string& AnchorTag() const { return _anchorTag; }
    void SetAnchor(std::string tag, const glm::vec3& offset);
    // Where the start end is pinned now, in world space.
    glm::vec3 StartPosition() const;

    // World positions of the segment ends: SegmentCount() + 1 points, start first.
    const std::vector<glm::vec3>& Points() const { return _points; }
    // The drawn segments, start first (empty before Awake).
    const std::vector<engine::Ref<engine::MeshRenderer>>& Segments() const { return _segments; }

    // Fields: "_target" (a scene object), "_segmentCount", "_restLength", "_gravity",
    // "_damping", "_iterations", "_width", "_color", "_anchorTag", "_anchorOffset".
    void VisitFields(engine::FieldVisitor& v) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void LateUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class RopeSystem;

    void Validate();
    void LayOut();
    void Simulate(float dt);
    void Pin();
    // The sweeps and the drawing of a step left for the RopeSystem, done at once.
    void FinishStep();
    void Draw();

    engine::Ref<engine::GameObject> _target;
    std::int32_t _segmentCount = 12;
    float _restLength = 3.0f;
    glm::vec3 _gravity{0.0f, -9.81f, 0.0f};
    float _damping = 0.05f;
    std::int32_t _iterations = 8;
    float _width = 0.12f;
    glm::vec4 _color{0.2f, 0.2f, 0.22f, 1.0f};
    std::string _anchorTag;
    glm::vec3 _anchorOffset{0.0f};

    std::vector<glm::vec3> _points;
    std::vector<glm::vec3> _previous;
    std::vector<engine::Ref<engine::MeshRenderer>> _segments;
    engine::Ref<engine::GameObject> _holder;
    float _lastStep = 0.0f;
    // The damping's share kept over a step, for the last step length and damping it was worked
    // out for: at a fixed step it is the same power every frame.
    float _keptStep = -1.0f;
    float _keptDamping = -1.0f;
    float _kept = 1.0f;
    bool _simulated = false;  // false: the next step lays the hose out afresh
    bool _stepPending = false;  // moved and pinned, waiting for its sweeps and drawing
    bool _endPinned = false;    // the far end had a target when the step began
};

}  // namespace rope
