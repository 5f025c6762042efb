/*
 * Start settles the look once; after that, Update drops a character the runner has outrun, while a
 * trigger touch pays through AddCoins. Both ways end in destroying the object, but only the paid
 * one sets _isConsumed.
 */
#include "game/gameplay/Npc.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/Random.h"
#include "game/feedback/HapticManager.h"
#include "game/feedback/ParticleManager.h"
#include "game/flow/Dependencies.h"
#include "game/flow/GameManager.h"
#include "game/gameplay/Player.h"
#include "game/gameplay/Tags.h"

namespace jetline {

void Npc::VisitFields(engine::FieldVisitor& v) {
    v.Field("_animator", _animator);
    v.Field("_hats", _hats);
    v.Field("_mustache", _mustache);
}

void Npc::Start() {
    const auto count = static_cast<std::int32_t>(_hats.size());
    // An empty range draws its lower end: no hats means look 0, which wears the mustache.
    const std::int32_t a = engine::Random::Range(0, count);
    for (std::int32_t i = 0; i < count; ++i) {
        if (engine::GameObject* hat = _hats[static_cast<std::size_t>(i)].Get()) hat->SetActive(i == a);
    }
    // Even hat indices wear the mustache: of three hats, 0 and 2 do and 1 does not.
    if (engine::GameObject* mustache = _mustache.Get()) mustache->SetActive(a % 2 == 0);
}

void Npc::Dance() {
    engine::Animator* animator = _animator.Get();
    if (!animator) return;
    // The upper bound is exclusive: the draw is 1, 2 or 3, and default stands for 3.
    switch (engine::Random::Range(1, 4)) {
        case 1:
            animator->SetTrigger(DANCE_1);
            break;
        case 2:
            animator->SetTrigger(DANCE_2);
            break;
        default:
            animator->SetTrigger(DANCE_3);
            break;
    }
}

void Npc::Update() {
    const jetline::Player* player = Dependencies::Player();
    if (!player) return;
    // Signed distance along z: runner at 12 and character at 6 gives 6, so it goes; at 7 the gap
    // is exactly 5 and it stays. One still ahead gives a negative.
    if (player->GetTransform().Position().z - GetTransform().Position().z > LEFT_BEHIND_DISTANCE) {
        engine::GameObject::Destroy(&GetGameObject());
    }
}

void Npc::OnTriggerEnter(engine::Collider& other) {
    const engine::GameObject& object = other.GetGameObject();
    if (_isConsumed || !(object.CompareTag(Tags::PLAYER) || object.CompareTag(Tags::BOT))) return;
    if (!Dependencies::Instance()) return;
    // Set before paying, so another touch returns at the check above instead of paying twice.
    _isConsumed = true;
    AddCoins(Dependencies::GameSettings()->ObstacleCoins);
    if (auto* haptics = Dependencies::HapticManager()) haptics->PlayCollect();
    engine::GameObject::Destroy(&GetGameObject());
}

// Reads the burst offset from GameSettings() unchecked, so callers test Dependencies::Instance()
// first, as OnTriggerEnter does.
void Npc::AddCoins(int coins) {
    if (auto* game = Dependencies::GameManager()) game->AddCoins(coins);
    if (auto* particles = Dependencies::ParticleManager()) {
        particles->PlayParticle(ParticleType::COINS,
                                GetTransform().Position() + Dependencies::GameSettings()->CoinsCollectSpawOffset);
    }
}

}  // namespace jetline
