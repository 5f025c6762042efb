/*
 * A touch by an object tagged as runner or follower becomes coins, a particle burst and a haptic,
 * each through its own manager, and ends with the pickup's object being destroyed.
 */
#include "game/gameplay/Money.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/feedback/HapticManager.h"
#include "game/feedback/ParticleManager.h"
#include "game/flow/Dependencies.h"
#include "game/flow/GameManager.h"
#include "game/gameplay/Tags.h"

namespace jetline {

void Money::OnTriggerEnter(engine::Collider& other) {
    const engine::GameObject& object = other.GetGameObject();
    if (!(object.CompareTag(Tags::BOT) || object.CompareTag(Tags::PLAYER))) return;
    // GameSettings() is dereferenced unchecked on the next line, so this test has to come first;
    // without an instance the touch pays nothing and the coin stays.
    if (!Dependencies::Instance()) return;
    const jetline::GameSettings& settings = *Dependencies::GameSettings();
    if (auto* game = Dependencies::GameManager()) game->AddCoins(settings.CollectableCoinsValue);
    if (auto* particles = Dependencies::ParticleManager()) {
        particles->PlayParticle(ParticleType::COINS, GetTransform().Position() + settings.CoinsCollectSpawOffset);
    }
    if (auto* haptics = Dependencies::HapticManager()) haptics->PlayCollect();
    engine::GameObject::Destroy(&GetGameObject());
}

}  // namespace jetline
