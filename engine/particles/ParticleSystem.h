#pragma once
// A particle effect on its object: emits camera-facing particles by rate and bursts, moves
// them in world space under gravity and drag, and fades them over their lifetime. Its object
// owns it. The particle buffer is sized once (maxParticles) and never grows, so playing
// allocates nothing; particles beyond it are not emitted.
//
// Simulation runs at the start of frame step 10, after late update and just before drawing
// (ParticleSimulation), by the scaled frame time: everything that moved an emitter or asked
// for a play this frame, in Update or LateUpdate, is seen in the same frame, and time scale 0
// freezes every effect in place.
//
// Play, Stop and Clear act on the systems of child objects too unless told otherwise.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/particles/Particle.h"
#include "engine/particles/ParticleBurst.h"
#include "engine/particles/ParticleShape.h"

namespace engine {

class ParticleSystem final : public Component {
    JETLINE_COMPONENT("ParticleSystem")
public:
    static constexpr float GRAVITY = 9.81f;
    // The material float that scales every particle's drawn size (the jet's spray uses it).
    static constexpr std::string_view SCALE_PARAMETER = "_Scale";
    static constexpr std::size_t MAX_FLOAT_PARAMETERS = 4;

    // Starts emitting from the beginning of a cycle; a system already playing goes on.
    void Play(bool withChildren = true);
    // Stops emitting; particles alive finish their lifetime.
    void Stop(bool withChildren = true);
    // Removes every live particle at once; emission state is unchanged.
    void Clear(bool withChildren = true);
    // Between Play and Stop; a one-shot also stops playing once its cycle is over and its
    // last particle has died.
    bool IsPlaying() const { return _playing; }
    bool IsEmitting() const { return _emitting; }
    // Playing, or particles still alive (on this system or, by default, its children).
    bool IsAlive(bool withChildren = true) const;
    // Not playing and nothing alive: a step would move and emit nothing.
    bool IsIdle() const { return !_playing && _count == 0; }

    // Advances the simulation; the engine calls it once per frame with the frame time.
    void Simulate(float deltaTime);
    // Engine use: time that passed while the system was out of the camera's reach.
    void AddUnseenTime(float seconds) { _unseenSeconds += seconds; }
    float TakeUnseenTime() {
        const float seconds = _unseenSeconds;
        _unseenSeconds = 0.0f;
        return seconds;
    }

    std::size_t ParticleCount() const { return _count; }
    const Particle* Particles() const { return _particles.data(); }
    std::size_t Capacity() const { return _particles.size(); }
    // Drawn colour and size of particle i, with its lifetime fade and the material applied.
    glm::vec4 DrawnColor(const Particle& p) const;
    float DrawnSize(const Particle& p) const;
    float PlaybackTime() const { return _playTime; }

    // The main module.
    float Duration() const { return _duration; }
    void SetDuration(float seconds) { _duration = seconds > 0.0f ? seconds : 0.01f; }
    bool Looping() const { return _looping; }
    void SetLooping(bool looping) { _looping = looping; }
    bool PlayOnAwake() const { return _playOnAwake; }
    void SetPlayOnAwake(bool play) { _playOnAwake = play; }
    // Resizes the buffer and clears it; meant for set-up, not for play.
    void SetMaxParticles(std::int32_t count);
    void SetEmissionRate(float perSecond) { _emissionRate = perSecond > 0.0f ? perSecond : 0.0f; }
    std::vector<ParticleBurst>& Bursts() { return _bursts; }
    void SetStartLifetime(float minSeconds, float maxSeconds) { _startLifetime = {minSeconds, maxSeconds}; }
    void SetStartSpeed(float min, float max) { _startSpeed = {min, max}; }
    void SetStartSize(float min, float max) { _startSize = {min, max}; }
    // One constant start colour, replacing any random palette.
    void SetStartColor(const glm::vec4& color);
    const glm::vec4& StartColor() const { return _startColor; }
    // A palette: each particle starts in one of these colours, picked at random.
    void SetStartColors(const std::vector<glm::vec4>& colors) { _startColors = colors; }
    void SetGravity(float multiplier) { _gravity = multiplier; }
    void SetDrag(float perSecond) { _drag = perSecond > 0.0f ? perSecond : 0.0f; }
    void SetShape(ParticleShape shape, float radius, float coneAngleDegrees = 25.0f);
    // Colour and size multipliers reached at the end of each particle's life.
    void SetEndColor(const glm::vec4& multiplier) { _endColor = multiplier; }
    void SetEndSize(float multiplier) { _endSize = multiplier; }

    // The renderer's material: a tint over every particle and named floats.
    const glm::vec4& Tint() const { return _tint; }
    void SetTint(const glm::vec4& tint) { _tint = tint; }
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name, float fallback = 0.0f) const;

    // Fields by name; see the setters above for their meaning.
    void VisitFields(FieldVisitor& v) override;
    ComponentKind LiveKind() const override { return ComponentKind::PARTICLE_SYSTEM; }

protected:
    void Awake() override;
    // Play on awake takes effect here, with the first frame, so code that sets a fresh
    // system up right after adding it is not raced by a default play.
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    // Not playing, no particles left, the cycle and the unseen time back at 0: Start then
    // plays it on awake as it would a new one.
    void OnRestart() override;

private:
    struct FloatParameter {
        std::string name;
        float value = 0.0f;
    };

    void PlaySelf();
    void StopSelf();
    void Emit(std::int32_t count);
    void EmitBurstsIn(float from, float to);
    void Allocate();
    template <class Fn>
    void ForEachInTree(bool withChildren, Fn&& fn);

    // Serialised.
    float _duration = 1.0f;
    bool _looping = false;
    bool _playOnAwake = true;
    std::int32_t _maxParticles = 100;
    float _emissionRate = 10.0f;
    std::vector<ParticleBurst> _bursts;
    glm::vec2 _startLifetime{1.0f, 1.0f};
    glm::vec2 _startSpeed{1.0f, 1.0f};
    glm::vec2 _startSize{0.2f, 0.2f};
    glm::vec4 _startColor{1.0f};
    std::vector<glm::vec4> _startColors;
    float _gravity = 0.0f;
    float _drag = 0.0f;
    ParticleShape _shape = ParticleShape::SPHERE;
    float _radius = 0.1f;
    float _coneAngle = 25.0f;
    glm::vec4 _endColor{1.0f, 1.0f, 1.0f, 0.0f};
    float _endSize = 1.0f;
    glm::vec4 _tint{1.0f};

    // Play state.
    std::vector<Particle> _particles;  // fixed length: the buffer
    std::size_t _count = 0;
    float _playTime = 0.0f;
    float _unseenSeconds = 0.0f;
    float _emissionDebt = 0.0f;
    bool _playing = false;
    bool _emitting = false;
    std::array<FloatParameter, MAX_FLOAT_PARAMETERS> _floats{};
    std::size_t _floatCount = 0;
};

}  // namespace engine
