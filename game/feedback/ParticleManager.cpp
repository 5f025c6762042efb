#include "game/feedback/ParticleManager.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace jetline {
namespace {
// Room for an effect made of a few systems, so the first coloured play does not grow it.
constexpr std::size_t COLOURED_RESERVE = 8;

// A copy that other code destroyed, or asked to destroy this frame, is not played.
bool Usable(const engine::ParticleSystem* copy) {
    return copy && !copy->IsDestroyRequested() && !copy->GetGameObject().IsDestroyRequested();
}
}  // namespace

ParticleManager::ParticleManager() { _coloured.reserve(COLOURED_RESERVE); }
ParticleManager::~ParticleManager() = default;

void ParticleManager::VisitFields(engine::FieldVisitor& v) {
    v.Field("_coinsParticle", _coinsParticle);
    v.Field("_fireParticle", _fireParticle);
    v.Field("_botSpawnParticle", _botSpawnParticle);
    v.Field("_powerUpParticle", _powerUpParticle);
    v.Field("_confettiParticle", _confettiParticle);
    v.Field("_coinsPoolCount", _coinsPoolCount);
    v.Field("_firePoolCount", _firePoolCount);
    v.Field("_botSpawnPoolCount", _botSpawnPoolCount);
    v.Field("_powerUpPoolCount", _powerUpPoolCount);
    v.Field("_confettiPoolCount", _confettiPoolCount);
}

void ParticleManager::Start() { EnsurePool(); }

ParticlePool& ParticleManager::EnsurePool() {
    // Components start in no fixed order: an obstacle near the start may light its fire
    // before this manager's Start, and that fire should burn rather than be lost.
    if (!_particlePool) {
        _particlePool = std::make_unique<ParticlePool>(
            &GetTransform(), _coinsParticle.Get(), _fireParticle.Get(), _botSpawnParticle.Get(),
            _powerUpParticle.Get(), _confettiParticle.Get(), _coinsPoolCount, _firePoolCount, _botSpawnPoolCount,
            _powerUpPoolCount, _confettiPoolCount);
    }
    return *_particlePool;
}

void ParticleManager::Restart(engine::ParticleSystem& copy, const glm::vec3& particlePos) {
    if (copy.IsPlaying()) copy.Stop();
    copy.GetTransform().SetPosition(particlePos);
    copy.Play();
}

void ParticleManager::PlayParticle(ParticleType particleType, const glm::vec3& particlePos) {
    engine::ParticleSystem* copy = EnsurePool().GetAvailabeParticle(particleType);
    if (!Usable(copy)) return;
    Restart(*copy, particlePos);
}

void ParticleManager::PlayParticle(ParticleType particleType, const glm::vec3& particlePos, const glm::vec4& color) {
    engine::ParticleSystem* copy = EnsurePool().GetAvailabeParticle(particleType);
    if (!Usable(copy)) return;
    copy->SetStartColor(color);
    _coloured.clear();
    copy->GetGameObject().GetComponentsInChildren(_coloured);
    for (engine::ParticleSystem* system : _coloured) system->SetStartColor(color);
    Restart(*copy, particlePos);
}

void ParticleManager::StopParticleAtPosition(ParticleType particleType, const glm::vec3& particlePos) {
    if (_particlePool) _particlePool->StopeParticle(particleType, particlePos);
}

}  // namespace jetline
