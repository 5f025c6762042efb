/*
 * Runs a particle effect's life: starting and stopping it across a subtree, stepping and emitting
 * its particles, and working out their drawn colour and size. Live particles fill the front of
 * _particles, slots 0 to _count - 1; Simulate fills the hole of a dead one with the last, and Emit
 * appends at _count until the buffer is full. A step moves the old particles first and emits
 * afterwards, so new ones first move on the following step. The buffer has to be allocated before
 * anything can be emitted; Awake or an earlier play does it.
 */
#include "engine/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <fmt/format.h>
#include <glm/gtc/constants.hpp>

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/core/WideVectorClones.h"
#include "engine/particles/ParticleSimulation.h"

namespace engine {
namespace {
// Far more than any of our effects needs; a typo of an extra zero should not take the memory.
constexpr std::int32_t MAX_BUFFER = 10000;

// The ends may come in either order. Equal ends return at once and draw nothing, so a constant
// setting leaves the random sequence where it was.
float Between(const glm::vec2& range, RandomGenerator& random) {
    return range.x == range.y ? range.x : random.Range(std::min(range.x, range.y), std::max(range.x, range.y));
}

#if defined(__SSE2__)
// Steps particles[0..count-1] by deltaTime; returns how many are left alive, the survivors first.
JETLINE_WIDE_VECTOR_CLONES
std::size_t StepRows(Particle* particles, std::size_t count, float deltaTime, glm::vec3 fall, float keep) {
    // A particle's two rows at once, each lane the scalar operation of Simulate's plain loop. Adding -0 leaves
    // every value as it is (+0 would turn a -0 coordinate into +0); the fourth lanes carry the
    // age (grown by the step) and the lifetime (kept) through the same arithmetic.
    const __m128 step = _mm_set1_ps(deltaTime);
    const __m128 ageStep = _mm_setr_ps(-0.0f, -0.0f, -0.0f, deltaTime);
    const __m128 fallRow = _mm_setr_ps(fall.x, fall.y, fall.z, -0.0f);
    const __m128 keepRow = _mm_setr_ps(keep, keep, keep, 1.0f);
    // Clears the fourth lane of the movement; without it, lifetime times step would be added to
    // the age.
    const __m128 moveMask = _mm_castsi128_ps(_mm_setr_epi32(-1, -1, -1, 0));
    for (std::size_t i = 0; i < count;) {
        Particle& p = particles[i];
        // The two loads take position with age, then velocity with lifetime. Particle must keep
        // that field order and a 16-byte alignment, which these loads and stores require.
        const __m128 placed = _mm_add_ps(_mm_load_ps(&p.position.x), ageStep);
        const __m128 moving = _mm_load_ps(&p.velocity.x);
        // Bit 8 is the fourth lane, where the grown age meets the lifetime.
        if (_mm_movemask_ps(_mm_cmpge_ps(placed, moving)) & 8) {
            // Order carries no meaning (no sorting), so the last one fills the hole.
            _mm_store_ps(&p.position.x, placed);
            // The particle moved in has not been stepped yet, so i stays. With 5 alive and slot 1
            // dying, slot 4 moves to slot 1, count becomes 4 and slot 1 is stepped next.
            p = particles[--count];
            continue;
        }
        const __m128 velocity = _mm_mul_ps(_mm_add_ps(moving, fallRow), keepRow);
        // The age lane gains +0: the age itself, which is above 0 after a step.
        const __m128 moved = _mm_add_ps(placed, _mm_and_ps(_mm_mul_ps(velocity, step), moveMask));
        _mm_store_ps(&p.velocity.x, velocity);
        _mm_store_ps(&p.position.x, moved);
        ++i;
    }
    return count;
}
#endif
}  // namespace

// Calls fn on this system, then depth first on the systems of objects below it. Other systems on
// this same object are not visited, as the walk starts at the children. fn must not add or remove
// components or children, since the loops iterate the live containers.
template <class Fn>
void ParticleSystem::ForEachInTree(bool withChildren, Fn&& fn) {
    fn(*this);
    if (!withChildren) return;
    // Walked by hand rather than gathered into a list: Play and Stop run during play and
    // must not allocate.
    struct Walker {
        static void Visit(Transform& t, Fn& f) {
            for (Transform* child : t.Children()) {
                for (const auto& component : child->GetGameObject().Components()) {
                    if (auto* system = dynamic_cast<ParticleSystem*>(component.get())) {
                        if (!system->IsDestroyed()) f(*system);
                    }
                }
                Visit(*child, f);
            }
        }
    };
    Walker::Visit(GetTransform(), fn);
}

void ParticleSystem::Play(bool withChildren) {
    ForEachInTree(withChildren, [](ParticleSystem& s) { s.PlaySelf(); });
}

void ParticleSystem::Stop(bool withChildren) {
    ForEachInTree(withChildren, [](ParticleSystem& s) { s.StopSelf(); });
}

void ParticleSystem::Clear(bool withChildren) {
    ForEachInTree(withChildren, [](ParticleSystem& s) { s._count = 0; });
}

// The const_cast lets a const query share the walk; the lambda only reads the systems.
bool ParticleSystem::IsAlive(bool withChildren) const {
    bool alive = false;
    const_cast<ParticleSystem*>(this)->ForEachInTree(withChildren, [&](ParticleSystem& s) {
        alive = alive || s._playing || s._count > 0;
    });
    return alive;
}

// Returns early only while still emitting. A one-shot that has finished its cycle but has
// particles left starts a new cycle here, and those particles live on beside the new ones.
void ParticleSystem::PlaySelf() {
    if (_playing && _emitting) return;
    if (_particles.empty()) Allocate();
    _playing = true;
    _emitting = true;
    _playTime = 0.0f;
    _emissionDebt = 0.0f;
}

void ParticleSystem::StopSelf() {
    _emitting = false;
    // Still "playing" until the last particle dies would make a stopped effect look busy to
    // the pool; a stopped system is not playing, only alive.
    _playing = false;
}

// Sets the buffer's length, which is the cap Emit checks. The old contents are overwritten, so the
// live count must go back to 0 with them.
void ParticleSystem::Allocate() {
    _particles.assign(static_cast<std::size_t>(_maxParticles), Particle{});
    _count = 0;
}

void ParticleSystem::SetMaxParticles(std::int32_t count) {
    _maxParticles = std::clamp(count, 1, MAX_BUFFER);
    Allocate();
}

// An empty palette is what makes Emit use _startColor.
void ParticleSystem::SetStartColor(const glm::vec4& color) {
    _startColor = color;
    _startColors.clear();  // keeps its storage: a coloured play allocates nothing
}

void ParticleSystem::SetShape(ParticleShape shape, float radius, float coneAngleDegrees) {
    _shape = shape;
    _radius = std::max(radius, 0.0f);
    _coneAngle = std::clamp(coneAngleDegrees, 0.0f, 180.0f);
}

// The search comes before the room check, so a known name can still be updated when the table is
// full; a new name is then logged and dropped.
void ParticleSystem::SetFloat(std::string_view name, float value) {
    for (std::size_t i = 0; i < _floatCount; ++i) {
        if (_floats[i].name == name) {
            _floats[i].value = value;
            return;
        }
    }
    if (_floatCount == MAX_FLOAT_PARAMETERS) {
        Log::Error(fmt::format("ParticleSystem on '{}': no room for material float '{}'; it holds {} names.",
                               GetGameObject().Name(), name, MAX_FLOAT_PARAMETERS));
        return;
    }
    _floats[_floatCount].name.assign(name);
    _floats[_floatCount].value = value;
    ++_floatCount;
}

float ParticleSystem::GetFloat(std::string_view name, float fallback) const {
    for (std::size_t i = 0; i < _floatCount; ++i) {
        if (_floats[i].name == name) return _floats[i].value;
    }
    return fallback;
}

// The end colour is a multiplier blended in from white by age. With the default end alpha of 0, a
// particle halfway through its life is drawn at half its starting alpha, before the tint.
glm::vec4 ParticleSystem::DrawnColor(const Particle& p) const {
    const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    return p.color * glm::mix(glm::vec4(1.0f), _endColor, t) * _tint;
}

// Size 0.2 with an end size of 3 is drawn at 0.4 at half life, as the multiplier is then 2. The
// material scale applies on top and counts as 1 when unset.
float ParticleSystem::DrawnSize(const Particle& p) const {
    const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    return p.size * glm::mix(1.0f, _endSize, t) * GetFloat(SCALE_PARAMETER, 1.0f);
}

void ParticleSystem::Awake() {
    if (_particles.empty()) Allocate();
}

void ParticleSystem::Start() {
    if (_playOnAwake && !_playing) PlaySelf();
}

void ParticleSystem::OnEnable() {
    if (ParticleSimulation* simulation = ParticleSimulation::Ensure()) simulation->Add(*this);
}

// Uses Current rather than Ensure, so that leaving does not create a simulation.
void ParticleSystem::OnDisable() {
    if (ParticleSimulation* simulation = ParticleSimulation::Current()) simulation->Remove(*this);
}

// The buffer and the material floats are kept; a zero count is enough to drop the particles.
void ParticleSystem::OnRestart() {
    _count = 0;
    _playTime = 0.0f;
    _unseenSeconds = 0.0f;
    _emissionDebt = 0.0f;
    _playing = false;
    _emitting = false;
}

void ParticleSystem::Simulate(float deltaTime) {
    if (deltaTime <= 0.0f) return;
    const glm::vec3 fall(0.0f, -GRAVITY * _gravity * deltaTime, 0.0f);
    // Dividing keeps the factor above 0 for a drag of 0 or more, however long the step, so drag
    // cannot reverse a velocity. Drag 2 over 0.5 s halves it.
    const float keep = 1.0f / (1.0f + _drag * deltaTime);
    Particle* const particles = _particles.data();
    std::size_t count = _count;
#if defined(__SSE2__)
    count = StepRows(particles, count, deltaTime, fall, keep);
#else
    for (std::size_t i = 0; i < count;) {
        Particle& p = particles[i];
        p.age += deltaTime;
        if (p.age >= p.lifetime) {
            // Order carries no meaning (no sorting), so the last one fills the hole.
            p = particles[--count];
            continue;
        }
        p.velocity = (p.velocity + fall) * keep;
        p.position += p.velocity * deltaTime;
        ++i;
    }
#endif
    _count = count;
    if (_emitting) {
        const float from = _playTime;
        _playTime += deltaTime;
        // The window stops at the cycle's end; what runs past it belongs to the next cycle,
        // handled below.
        EmitBurstsIn(from, std::min(_playTime, _duration));
        // The fraction of a particle is carried to the next step, so the rate holds at any frame
        // time. At 10 per second and 0.25 s steps, the first owes 2.5 and emits 2; the next owes 3
        // and emits 3.
        _emissionDebt += _emissionRate * deltaTime;
        const float whole = std::floor(_emissionDebt);
        _emissionDebt -= whole;
        Emit(static_cast<std::int32_t>(whole));
        if (_playTime >= _duration) {
            if (_looping) {
                // Keeps the overshoot so cycles do not drift. With duration 1, going from 0.95 by
                // 0.1 fires bursts in 0.95 to 1, wraps to about 0.05, then fires those in 0 to
                // 0.05.
                _playTime = std::fmod(_playTime - _duration, _duration);
                EmitBurstsIn(0.0f, _playTime);
            } else {
                _emitting = false;
            }
        }
    }
    // A finished one-shot counts as playing until its last particle dies.
    if (!_emitting && _count == 0) _playing = false;
}

// The window includes its start but not its end, so a burst on the border of two steps fires once,
// and one at time 0 fires on a cycle's first step.
void ParticleSystem::EmitBurstsIn(float from, float to) {
    for (const ParticleBurst& burst : _bursts) {
        if (burst.time >= from && burst.time < to) Emit(burst.count);
    }
}

// Particles that do not fit are dropped, not owed: the caller has already taken them off the debt.
void ParticleSystem::Emit(std::int32_t count) {
    if (count <= 0) return;
    // The shared generator's draws, in their order, from a local copy of its state put back
    // below: kept in registers rather than stored and reloaded around every library call.
    RandomGenerator& shared = Random::Shared();
    RandomGenerator random = shared;
    const Transform& transform = GetTransform();
    const glm::vec3 origin = transform.Position();
    const glm::quat rotation = transform.Rotation();
    const std::size_t capacity = _particles.size();
    for (std::int32_t k = 0; k < count && _count < capacity; ++k) {
        Particle& p = _particles[_count++];
        // The cone uses this one angle for both offset and direction, so its particles lean
        // outward from where they start.
        const float phi = random.Range(0.0f, glm::two_pi<float>());
        glm::vec3 offset, direction;
        if (_shape == ParticleShape::CONE) {
            // The angle is measured from the local +Y axis, so _coneAngle is half the opening: 25
            // gives a cone 50 degrees wide.
            const float theta = glm::radians(_coneAngle) * random.Value01();
            direction = {std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi)};
            // The square root spreads starts evenly over the disc; a plain factor would crowd them
            // at the centre.
            const float r = _radius * std::sqrt(random.Value01());
            offset = {r * std::cos(phi), 0.0f, r * std::sin(phi)};
        } else {
            // A uniform height with a uniform angle gives directions spread evenly over the
            // sphere.
            const float z = random.Range(-1.0f, 1.0f);
            const float ring = std::sqrt(std::max(0.0f, 1.0f - z * z));
            direction = {ring * std::cos(phi), z, ring * std::sin(phi)};
            // The cube root does for the ball's volume what the square root does for the disc.
            offset = direction * (_radius * std::cbrt(random.Value01()));
        }
        p.position = origin + rotation * offset;
        p.velocity = rotation * direction * Between(_startSpeed, random);
        // The floor keeps the age / lifetime division in the drawn values away from zero.
        p.lifetime = std::max(Between(_startLifetime, random), 0.001f);
        p.age = 0.0f;
        p.size = Between(_startSize, random);
        p.color = _startColors.empty()
                      ? _startColor
                      : _startColors[static_cast<std::size_t>(random.Range(0, static_cast<std::int32_t>(_startColors.size())))];
    }
    shared = random;
}

void ParticleSystem::VisitFields(FieldVisitor& v) {
    v.Field("duration", _duration);
    v.Field("looping", _looping);
    v.Field("playOnAwake", _playOnAwake);
    // Visited through a copy, so a value out of range never reaches the member.
    std::int32_t maxParticles = _maxParticles;
    v.Field("maxParticles", maxParticles);
    if (maxParticles < 1 || maxParticles > MAX_BUFFER) {
        Log::Error(fmt::format("ParticleSystem on '{}': maxParticles {} is outside 1 to {}; using {}.",
                               GetGameObject().Name(), maxParticles, MAX_BUFFER, _maxParticles));
    } else if (maxParticles != _maxParticles) {
        _maxParticles = maxParticles;
        // With no buffer yet, Awake or the first play allocates at the new length.
        if (!_particles.empty()) Allocate();
    }
    v.Field("emissionRate", _emissionRate);
    v.Field("bursts", _bursts);
    v.Field("startLifetime", _startLifetime);
    v.Field("startSpeed", _startSpeed);
    v.Field("startSize", _startSize);
    v.Field("startColor", _startColor);
    v.Field("startColors", _startColors);
    v.Field("gravity", _gravity);
    v.Field("drag", _drag);
    std::string shape = ParticleShapeName(_shape);
    v.Field("shape", shape);
    if (auto parsed = ParticleShapeFromName(shape)) {
        _shape = *parsed;
    } else {
        Log::Error(fmt::format("ParticleSystem on '{}': unknown shape '{}'; use SPHERE or CONE. Using SPHERE.",
                               GetGameObject().Name(), shape));
        _shape = ParticleShape::SPHERE;
    }
    v.Field("radius", _radius);
    v.Field("coneAngle", _coneAngle);
    v.Field("endColor", _endColor);
    v.Field("endSize", _endSize);
    v.Field("tint", _tint);
    // Simulate wraps the play time with fmod by the duration, which gives NaN for 0.
    if (_duration <= 0.0f) {
        Log::Error(fmt::format("ParticleSystem on '{}': duration {} must be above 0; using 1.",
                               GetGameObject().Name(), _duration));
        _duration = 1.0f;
    }
}

}  // namespace engine
