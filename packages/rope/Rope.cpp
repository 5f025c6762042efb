#include "packages/rope/Rope.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/MeshRenderer.h"
#include "packages/rope/LengthRelaxation.h"
#include "packages/rope/RopeSystem.h"
#include "packages/rope/SegmentPose.h"

namespace rope {
namespace {

constexpr glm::vec3 UP{0.0f, 1.0f, 0.0f};
static_assert(sizeof(glm::vec3) == 3 * sizeof(float), "points lie as one run of floats");

}  // namespace

void Rope::SetTarget(engine::Transform* target) {
    _target = target ? &target->GetGameObject() : nullptr;
    // Before its first step the hose has no shape worth keeping: lay it out to the new end.
    if (!_simulated && !_points.empty()) LayOut();
}

engine::Transform* Rope::Target() const {
    engine::GameObject* object = _target.Get();
    return object ? &object->GetTransform() : nullptr;
}

void Rope::SetAnchor(std::string tag, const glm::vec3& offset) {
    _anchorTag = std::move(tag);
    _anchorOffset = offset;
}

glm::vec3 Rope::StartPosition() const {
    // Looked up every step rather than kept: the rope's object may be moved to another parent.
    if (!_anchorTag.empty()) {
        for (const engine::Transform* t = GetTransform().Parent(); t; t = t->Parent()) {
            if (t->GetGameObject().CompareTag(_anchorTag)) return t->TransformPoint(_anchorOffset);
        }
    }
    return GetTransform().Position();
}

void Rope::SetDamping(float damping) {
    _damping = std::isfinite(damping) ? std::clamp(damping, 0.0f, 1.0f) : 0.0f;
}

void Rope::SetWidth(float width) {
    _width = std::isfinite(width) ? std::max(width, 0.0f) : 0.0f;
    if (_simulated) Draw();
}

void Rope::SetColor(const glm::vec4& color) {
    _color = color;
    for (auto& segment : _segments) {
        if (auto* mesh = segment.Get()) mesh->SetColor(color);
    }
}

void Rope::VisitFields(engine::FieldVisitor& v) {
    v.Field("_target", _target);
    v.Field("_segmentCount", _segmentCount);
    v.Field("_restLength", _restLength);
    v.Field("_gravity", _gravity);
    v.Field("_damping", _damping);
    v.Field("_iterations", _iterations);
    v.Field("_width", _width);
    v.Field("_color", _color);
    v.Field("_anchorTag", _anchorTag);
    v.Field("_anchorOffset", _anchorOffset);
}

void Rope::Validate() {
    const std::string& name = GetGameObject().Name();
    if (_segmentCount < 1 || _segmentCount > MAX_SEGMENTS) {
        const int used = std::clamp<int>(_segmentCount, 1, MAX_SEGMENTS);
        engine::Log::Error(fmt::format("Rope on '{}': segment count {} is outside 1..{}; using {}.", name,
                                       _segmentCount, MAX_SEGMENTS, used));
        _segmentCount = used;
    }
    if (!std::isfinite(_restLength) || _restLength <= 0.0f) {
        engine::Log::Error(fmt::format("Rope on '{}': rest length {} is not above 0; using 1.", name, _restLength));
        _restLength = 1.0f;
    }
    if (_iterations < 1 || _iterations > MAX_ITERATIONS) {
        const int used = std::clamp<int>(_iterations, 1, MAX_ITERATIONS);
        engine::Log::Error(fmt::format("Rope on '{}': {} constraint iterations is outside 1..{}; using {}.", name,
                                       _iterations, MAX_ITERATIONS, used));
        _iterations = used;
    }
    if (!std::isfinite(_damping) || _damping < 0.0f || _damping > 1.0f) {
        engine::Log::Error(fmt::format("Rope on '{}': damping {} is outside 0..1; using 0.05.", name, _damping));
        _damping = 0.05f;
    }
    if (!std::isfinite(_gravity.x) || !std::isfinite(_gravity.y) || !std::isfinite(_gravity.z)) {
        engine::Log::Error(fmt::format("Rope on '{}': gravity is not a finite vector; using (0, -9.81, 0).", name));
        _gravity = {0.0f, -9.81f, 0.0f};
    }
    SetWidth(_width);
}

void Rope::Awake() {
    Validate();
    const std::size_t count = static_cast<std::size_t>(_segmentCount);
    _points.assign(count + 1, glm::vec3(0.0f));
    _previous.assign(count + 1, glm::vec3(0.0f));

    // A root of its own, at the origin, so segment poses are world poses whatever the
    // rope's object is parented to or scaled by.
    engine::GameObject* holder = engine::GameObject::Create(SEGMENTS_NAME, GetGameObject().GetScene());
    holder->SetTransient(true);
    _holder = holder;
    _segments.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        engine::GameObject* object = engine::GameObject::Create("Segment", holder->GetScene());
        object->SetTransient(true);
        object->GetTransform().SetParent(&holder->GetTransform(), false);
        auto* mesh = object->AddComponent<engine::MeshRenderer>();
        mesh->SetPrimitive(engine::PrimitiveType::CYLINDER);
        mesh->SetColor(_color);
        _segments.emplace_back(mesh);
    }
    LayOut();
    Draw();
}

void Rope::OnEnable() {
    if (auto* holder = _holder.Get()) holder->SetActive(true);
    // Its ends may have gone anywhere while it was off; a stale shape would snap across.
    _simulated = false;
}

void Rope::OnDisable() {
    if (auto* holder = _holder.Get()) holder->SetActive(false);
}

void Rope::OnDestroy() {
    _stepPending = false;
    if (auto* holder = _holder.Get()) engine::GameObject::Destroy(holder);
    _holder = nullptr;
    _segments.clear();
}

void Rope::LateUpdate() {
    // A step the render step never finished (no frame ran it) goes first.
    FinishStep();
    const float dt = std::min(engine::Time::DeltaTime(), MAX_STEP);
    if (!(dt > 0.0f)) return;  // time scale 0: the hose stands still with everything else
    if (!_simulated) {
        LayOut();
        _lastStep = dt;
        _simulated = true;
    }
    Simulate(dt);
    if (RopeSystem* system = RopeSystem::Ensure()) {
        system->Add(*this);
    } else {
        FinishStep();
    }
}

void Rope::FinishStep() {
    if (!_stepPending) return;
    _stepPending = false;
    RelaxLengths(_points.data(), _points.size(), SegmentLength(), _endPinned, _iterations);
    Draw();
}

// Hangs the hose as a V from end to end, its two arms together as long as the rope, so every
// segment starts at its rest length and the first steps only relax the V into a curve.
void Rope::LayOut() {
    const glm::vec3 start = StartPosition();
    const float g = glm::length(_gravity);
    const glm::vec3 down = g > 1e-6f ? _gravity / g : -UP;
    const engine::Transform* target = Target();
    const glm::vec3 end = target ? target->Position() : start + down * _restLength;
    const float chord = glm::length(end - start);
    const float half = _restLength * 0.5f;
    const float sag = chord < _restLength ? std::sqrt(half * half - chord * chord * 0.25f) : 0.0f;
    const std::size_t n = _points.size() - 1;
    for (std::size_t i = 0; i <= n; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(n);
        _points[i] = start + (end - start) * t + down * (sag * (1.0f - std::abs(2.0f * t - 1.0f)));
        _previous[i] = _points[i];
    }
}

void Rope::Simulate(float dt) {
    // Verlet with the previous step's length folded in, so an uneven frame rate keeps speeds.
    if (dt != _keptStep || _damping != _keptDamping) {
        _keptStep = dt;
        _keptDamping = _damping;
        _kept = std::pow(1.0f - _damping, dt * 60.0f);
    }
    const float carry = (dt / _lastStep) * _kept;
    const glm::vec3 fall = _gravity * (dt * dt);
    std::size_t first = 0;
#if defined(__SSE2__)
    // Every coordinate moves by itself, so the points are taken as one run of floats, four
    // points (twelve floats, three vectors) at a time; the fall's x, y, z repeat along the run.
    {
        float* const now = &_points[0].x;
        float* const before = &_previous[0].x;
        const std::size_t floats = 3 * _points.size();
        const __m128 keep = _mm_set1_ps(carry);
        const __m128 falls[3] = {_mm_setr_ps(fall.x, fall.y, fall.z, fall.x), _mm_setr_ps(fall.y, fall.z, fall.x, fall.y),
                                 _mm_setr_ps(fall.z, fall.x, fall.y, fall.z)};
        for (std::size_t f = 0; f + 12 <= floats; f += 12, first += 4) {
            for (std::size_t j = 0; j < 3; ++j) {
                const __m128 point = _mm_loadu_ps(now + f + 4 * j);
                const __m128 velocity = _mm_mul_ps(_mm_sub_ps(point, _mm_loadu_ps(before + f + 4 * j)), keep);
                _mm_storeu_ps(before + f + 4 * j, point);
                _mm_storeu_ps(now + f + 4 * j, _mm_add_ps(point, _mm_add_ps(velocity, falls[j])));
            }
        }
    }
#endif
    for (std::size_t i = first; i < _points.size(); ++i) {
        const glm::vec3 velocity = (_points[i] - _previous[i]) * carry;
        _previous[i] = _points[i];
        _points[i] += velocity + fall;
    }
    _lastStep = dt;
    Pin();
    _endPinned = Target() != nullptr;
    _stepPending = true;
}

void Rope::Pin() {
    _points.front() = StartPosition();
    if (const engine::Transform* target = Target()) _points.back() = target->Position();
}

void Rope::Draw() {
    // A little overlap closes the gaps that flat cylinder ends leave at a bend.
    const float overlap = _width * 0.5f;
    const std::size_t count = _points.empty() ? 0 : std::min(_segments.size(), _points.size() - 1);
    SegmentPose poses[MAX_SEGMENTS];
    PosesAlong(_points.data(), count + 1, poses);
    for (std::size_t i = 0; i < count; ++i) {
        engine::MeshRenderer* mesh = _segments[i].Get();
        if (!mesh) continue;
        const SegmentPose& pose = poses[i];
        mesh->GetTransform().SetLocalPose(pose.centre, pose.rotation, {_width, (pose.length + overlap) * 0.5f, _width});
    }
}

}  // namespace rope
