#pragma once
// Plays the game's pooled effects: a play request takes the next copy of its type, moves it
// and restarts it; no effect is created or destroyed while a level runs. On a scene object of
// the game scene, reached through Dependencies; the pools are made once, when it starts (or
// at the first request, if one comes earlier), and go with its object.
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Asset.h"
#include "engine/core/Component.h"
#include "engine/scene/Template.h"
#include "game/feedback/ParticlePool.h"
#include "game/feedback/ParticleType.h"

namespace jetline {

class ParticleManager final : public engine::Component {
    JETLINE_COMPONENT("ParticleManager")
public:
    ParticleManager();
    ~ParticleManager() override;

    void PlayParticle(ParticleType particleType, const glm::vec3& particlePos);
    // Sets the copy's start colour, and that of every active system under it, before playing;
    // the colour stays on the copy for its later plays.
    void PlayParticle(ParticleType particleType, const glm::vec3& particlePos, const glm::vec4& color);
    void StopParticleAtPosition(ParticleType particleType, const glm::vec3& particlePos);

    // nullptr until the pools are made.
    ParticlePool* Pool() const { return _particlePool.get(); }

    void VisitFields(engine::FieldVisitor& v) override;

protected:
    void Start() override;

private:
    ParticlePool& EnsurePool();
    static void Restart(engine::ParticleSystem& copy, const glm::vec3& particlePos);

    engine::AssetRef<engine::Template> _coinsParticle;
    engine::AssetRef<engine::Template> _fireParticle;
    engine::AssetRef<engine::Template> _botSpawnParticle;
    engine::AssetRef<engine::Template> _powerUpParticle;
    engine::AssetRef<engine::Template> _confettiParticle;
    std::int32_t _coinsPoolCount = 5;
    std::int32_t _firePoolCount = 5;
    std::int32_t _botSpawnPoolCount = 2;
    std::int32_t _powerUpPoolCount = 3;
    std::int32_t _confettiPoolCount = 3;
    std::unique_ptr<ParticlePool> _particlePool;
    std::vector<engine::ParticleSystem*> _coloured;  // reused by every coloured play
};

}  // namespace jetline
