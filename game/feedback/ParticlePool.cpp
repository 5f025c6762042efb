/*
 * Builds a fixed ring of effect copies for each particle type, then serves requests by cycling
 * through them. The constructor fills the rings through Fill, and later calls find theirs through
 * Select. A request reads the front place and rotates the ring, so the order of places is the only
 * record of whose turn it is. Stopping works by position instead: callers hold no handle to a
 * copy, so each one in the ring is compared with the given point.
 */
#include "game/feedback/ParticlePool.h"

#include <algorithm>

#include <fmt/format.h>
#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/scene/Instantiator.h"
#include "engine/scene/Template.h"

namespace jetline {

ParticlePool::ParticlePool(engine::Transform* parent, const engine::Template* coinsParticle,
                           const engine::Template* fireParticle, const engine::Template* botSpawnParticle,
                           const engine::Template* powerUpParticle, const engine::Template* confettiParticle,
                           std::int32_t coinsAmount, std::int32_t fireAmount, std::int32_t botSpawnAmount,
                           std::int32_t powerUpAmount, std::int32_t confettiAmount) {
    Fill(_coinsParticles, parent, coinsParticle, coinsAmount, "coins", false);
    Fill(_fireParticles, parent, fireParticle, fireAmount, "fire", true);
    Fill(_botSpawnParticles, parent, botSpawnParticle, botSpawnAmount, "bot spawn", true);
    Fill(_powerUpParticles, parent, powerUpParticle, powerUpAmount, "power-up", true);
    Fill(_confettiParticles, parent, confettiParticle, confettiAmount, "confetti", true);
}

void ParticlePool::Fill(Ring& ring, engine::Transform* parent, const engine::Template* source, std::int32_t amount,
                        const char* label, bool keepTemplateRotation) {
    if (amount < 1) {
        engine::Log::Error(fmt::format("ParticleManager: the {} pool count is {}; it needs at least 1. Making 1 copy.",
                                       label, amount));
        // Must happen before the cast below: -1 as a size_t would ask for an enormous ring, and 0
        // would leave GetAvailabeParticle calling front() on an empty vector.
        amount = 1;
    }
    // Sized before the template is checked, so even the early return leaves a ring with places in
    // it, all of them null.
    ring.resize(static_cast<std::size_t>(amount));
    const engine::GameObject* root = source ? source->Root() : nullptr;
    if (!root || !root->GetComponent<engine::ParticleSystem>()) {
        engine::Log::Error(fmt::format("ParticleManager: the {} effect has no template with a ParticleSystem on its "
                                       "root; set one in the scene. Those effects will not show.",
                                       label));
        return;
    }
    // Effects with a direction keep their template's rotation (a cone pointing up stays
    // pointing up); the coins burst flies out evenly and starts unrotated.
    const glm::quat rotation = keepTemplateRotation ? root->GetTransform().Rotation() : glm::quat(1, 0, 0, 0);
    for (auto& place : ring) {
        engine::GameObject* copy = engine::Instantiator::Instantiate(*source, parent, glm::vec3(0.0f), rotation);
        place = copy ? copy->GetComponent<engine::ParticleSystem>() : nullptr;
    }
}

ParticlePool::Ring* ParticlePool::Select(ParticleType particleType) {
    switch (particleType) {
        case ParticleType::COINS: return &_coinsParticles;
        case ParticleType::FIRE: return &_fireParticles;
        case ParticleType::BOT_SPAWN: return &_botSpawnParticles;
        case ParticleType::POWER_UP: return &_powerUpParticles;
        case ParticleType::CONFETTI: return &_confettiParticles;
    }
    // Reached when the value matches no enumerator, such as 7 cast from an integer.
    return nullptr;
}

const ParticlePool::Ring* ParticlePool::Particles(ParticleType particleType) const {
    // The cast only lets Select be shared; it changes nothing, and the ring goes back out as
    // const.
    return const_cast<ParticlePool*>(this)->Select(particleType);
}

engine::ParticleSystem* ParticlePool::GetAvailabeParticle(ParticleType particleType) {
    Ring* ring = Select(particleType);
    if (!ring) return nullptr;
    // Read before the shift, which puts another place at the front. The shift runs even when this
    // is null, so a dead place costs one request per round and never blocks the ring.
    engine::ParticleSystem* front = ring->front().Get();
    ShiftUp(particleType);
    return front;
}

void ParticlePool::StopeParticle(ParticleType particleType, const glm::vec3& position) {
    if (Ring* ring = Select(particleType)) StopParticlesAtPosition(*ring, position);
}

void ParticlePool::StopParticlesAtPosition(Ring& particles, const glm::vec3& position) {
    for (const auto& place : particles) {
        engine::ParticleSystem* system = place.Get();
        if (!system) continue;
        const glm::vec3 d = system->GetTransform().Position() - position;
        // Compares squared lengths, which avoids a square root: a gap of 0.000005 gives 2.5e-11,
        // under the limit of 1e-10, so that copy stops. The loop goes on, as several copies may
        // share the spot.
        if (glm::dot(d, d) < SAME_POSITION_SQUARED) system->Stop();
    }
}

void ParticlePool::ShiftUp(ParticleType particleType) {
    Ring* ring = Select(particleType);
    if (!ring || ring->size() < 2) return;
    // With places A, B, C the ring becomes B, C, A.
    std::rotate(ring->begin(), ring->begin() + 1, ring->end());
}

}  // namespace jetline
