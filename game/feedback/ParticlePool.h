#pragma once
// The five rings of effect copies and the rule that hands them out: the copy handed out
// longest ago goes next, whether or not it is still playing. Owned by ParticleManager, made
// in its start; the copies are scene objects under the manager's transform and die with it.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/ObjectRef.h"
#include "engine/particles/ParticleSystem.h"
#include "game/feedback/ParticleType.h"

namespace engine {
class Template;
class Transform;
}  // namespace engine

namespace jetline {

class ParticlePool {
public:
    using Ring = std::vector<engine::Ref<engine::ParticleSystem>>;

    // Copies made here, all at once, at the world origin under `parent`. A missing template
    // or one without a ParticleSystem on its root leaves empty places (plays of them do
    // nothing); a count below 1 makes one copy.
    ParticlePool(engine::Transform* parent, const engine::Template* coinsParticle, const engine::Template* fireParticle,
                 const engine::Template* botSpawnParticle, const engine::Template* powerUpParticle,
                 const engine::Template* confettiParticle, std::int32_t coinsAmount, std::int32_t fireAmount,
                 std::int32_t botSpawnAmount, std::int32_t powerUpAmount, std::int32_t confettiAmount);

    // The front of the type's ring, which then moves to the back; nullptr for an unknown type
    // or an empty or destroyed place.
    engine::ParticleSystem* GetAvailabeParticle(ParticleType particleType);
    void StopeParticle(ParticleType particleType, const glm::vec3& position);
    void StopParticlesAtPosition(Ring& particles, const glm::vec3& position);
    void ShiftUp(ParticleType particleType);

    // The ring of a type in hand-out order (tests and tools); nullptr for an unknown type.
    const Ring* Particles(ParticleType particleType) const;

    // Two points closer than 0.00001 are one position.
    static constexpr float SAME_POSITION_SQUARED = 0.00001f * 0.00001f;

private:
    Ring* Select(ParticleType particleType);
    static void Fill(Ring& ring, engine::Transform* parent, const engine::Template* source, std::int32_t amount,
                     const char* label, bool keepTemplateRotation);

    Ring _coinsParticles;
    Ring _fireParticles;
    Ring _botSpawnParticles;
    Ring _powerUpParticles;
    Ring _confettiParticles;
};

}  // namespace jetline
