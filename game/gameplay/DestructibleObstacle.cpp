#include "game/gameplay/DestructibleObstacle.h"

#include <algorithm>
#include <cstddef>
#include <cmath>
#include <string_view>

#include <fmt/format.h>

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Time.h"
#include "game/feedback/HapticManager.h"
#include "game/feedback/SoundManager.h"
#include "game/feedback/ParticleManager.h"
#include "game/flow/Dependencies.h"
#include "game/flow/GameManager.h"
#include "game/gameplay/Bot.h"
#include "game/gameplay/Npc.h"
#include "game/gameplay/Player.h"
#include "game/gameplay/Rounding.h"
#include "game/gameplay/Tags.h"
#include "packages/tween/Tweens.h"

namespace jetline {
void DestructibleObstacle::VisitFields(engine::FieldVisitor& v) {
    v.Field("_hp", _hp);
    v.Field("_useColorList", _useColorList);
    v.Field("_colorSettings", _colorSettings);
    v.Field("_hpText", _hpText);
    v.Field("_renderer", _renderer);
    v.Field("_collider", _collider);
    v.Field("_npc", _npc);
}

void DestructibleObstacle::Init(float hp, bool useColorList) {
    _hp = hp;
    _useColorList = useColorList;
    RefreshHpText(false);
}

void DestructibleObstacle::Start() {
    // Room for the runner's jet and every follower's, so the first hit in play allocates nothing.
    _hittedBy.reserve(JETS_EXPECTED);
    _currentHp = _hp;
    RefreshHpText(true);
    RefreshColor();
}

void DestructibleObstacle::RefreshHpText(bool current) {
    engine::Text* text = _hpText.Get();
    if (!text) return;
    float n = Rounding::ToEven(current ? _currentHp : _hp);
    // Also turns -0 and NaN into a plain 0: the number never reads as negative.
    if (!(n > 0.0f)) n = 0.0f;
    // Formatted into a local buffer: the same number again changes nothing and costs nothing.
    char digits[64];
    const auto result = fmt::format_to_n(digits, sizeof(digits), "{:.0f}", n);
    text->SetText(std::string_view(digits, std::min(result.size, sizeof(digits))));
}

const ColorSettings* DestructibleObstacle::Colors() const {
    if (_colorSettings) return _colorSettings.Get();
    // An obstacle placed without its own reference still takes the game's colours.
    return Dependencies::ColorSettings();
}

void DestructibleObstacle::RefreshColor() {
    engine::MeshRenderer* renderer = _renderer.Get();
    const ColorSettings* colors = Colors();
    if (!renderer || !colors) return;
    const auto& table = colors->ObstaclesColors;
    // An empty table has no colour to choose from: the normal colour stands in.
    if (!_useColorList || table.empty()) {
        renderer->SetColor(colors->ObstacleNormalColor);
        return;
    }
    // The nearest key not above the hit points; when every key is above them, the nearest key.
    // -1 stands for "none yet"; a table keyed -1 falls through to the second walk, which then
    // takes the nearest key of all.
    float k = -1.0f;
    for (const auto& [key, colour] : table) {
        const float y = static_cast<float>(key);
        if (_hp >= y && !(std::fabs(k - _hp) < std::fabs(y - _hp))) k = y;
    }
    if (k == -1.0f) {
        k = static_cast<float>(table.begin()->first);
        for (const auto& [key, colour] : table) {
            const float y = static_cast<float>(key);
            if (!(std::fabs(k - _hp) < std::fabs(y - _hp))) k = y;
        }
    }
    for (const auto& [key, colour] : table) {
        if (static_cast<float>(key) == k) {
            renderer->SetColor(colour);
            return;
        }
    }
}

void DestructibleObstacle::Update() {
    const jetline::GameManager* game = Dependencies::GameManager();
    if (!game) return;
    if ((game->IsGame() || game->IsFinal()) && !_isDestroied && !_hittedBy.empty()) UpdateDamage();
    if ((game->IsMenu() || game->IsGame() || game->IsFinal()) && !_isOnFire && !_isDestroied) UpdateFire();
}

void DestructibleObstacle::UpdateDamage() {
    const jetline::Player* player = Dependencies::Player();
    // A lifted finger forgets every contact: a jet counts again only once it enters anew.
    if (!player || !player->IsRunning()) _hittedBy.clear();
    // A jet volume destroyed or switched off (a follower that died spraying) leaves without
    // an exit, since the engine drops such contacts silently; it touches nothing any more.
    _hittedBy.erase(std::remove_if(_hittedBy.begin(), _hittedBy.end(),
                                   [](std::int32_t code) {
                                       const auto* jet = dynamic_cast<const engine::Collider*>(
                                           engine::Object::FindByInstanceID(code));
                                       return !jet || jet->IsDestroyRequested() || !jet->IsActiveAndEnabled();
                                   }),
                    _hittedBy.end());
    const float damagePerSecond = player ? static_cast<float>(player->DamagePerSecond()) : 0.0f;
    _currentHp -= engine::Time::DeltaTime() * damagePerSecond * static_cast<float>(_hittedBy.size());
    RefreshHpText(true);
    if (Rounding::ToEven(_currentHp) < 1.0f) {
        _isDestroied = true;
        DestoyObstacle();
    }
}

void DestructibleObstacle::UpdateFire() {
    const jetline::Player* player = Dependencies::Player();
    const jetline::GameManager* game = Dependencies::GameManager();
    if (!player || !game) return;
    const jetline::GameSettings& settings = *Dependencies::GameSettings();
    const float d = GetTransform().Position().z - player->GetTransform().Position().z;
    const float limit =
        game->IsFinal() ? settings.ObstacleFireFinalActivationOffset : settings.ObstacleFireActivationOffset;
    if (d > limit) return;
    _isOnFire = true;
    if (auto* particles = Dependencies::ParticleManager()) particles->PlayParticle(ParticleType::FIRE, FirePosition());
}

glm::vec3 DestructibleObstacle::FirePosition() const {
    return GetTransform().Position() + Dependencies::GameSettings()->ObstacleFireOffset;
}

void DestructibleObstacle::DestoyObstacle() {
    if (engine::Collider* collider = _collider.Get()) collider->SetEnabled(false);
    Npc* npc = _npc.Get();
    if (npc) npc->GetTransform().SetParent(nullptr, true);
    if (auto* particles = Dependencies::ParticleManager()) {
        particles->StopParticleAtPosition(ParticleType::FIRE, FirePosition());
    }
    _isOnFire = false;
    const float d = Dependencies::GameSettings()->ObstacleDestroyDuration;
    if (engine::MeshRenderer* renderer = _renderer.Get()) {
        tween::Tweens::ScaleTo(renderer->GetTransform(), glm::vec3(0.0f), d);
    }
    if (engine::Text* text = _hpText.Get()) tween::Tweens::ScaleTo(text->GetTransform(), glm::vec3(0.0f), d);
    if (npc) {
        const glm::vec3 p = npc->GetTransform().Position();
        // The callback reaches the character through a handle: it may be collected or left
        // behind before it lands, and then there is nobody to dance.
        tween::Tweens::MoveTo(npc->GetTransform(), glm::vec3(p.x, 0.0f, p.z), d)
            .OnComplete([handle = engine::Handle<Npc>(npc)] {
                if (Npc* landed = handle.Get()) landed->Dance();
            });
    }
    if (auto* haptics = Dependencies::HapticManager()) haptics->PlayObstacleDestroyed();
    if (auto* sound = Dependencies::SoundManager()) sound->PlayObstacleDestroyed();
    engine::GameObject::Destroy(&GetGameObject());
}

void DestructibleObstacle::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject& object = other.GetGameObject();
    if (object.CompareTag(Tags::PLAYER_WATER)) {
        const std::int32_t code = other.GetInstanceID();
        if (std::find(_hittedBy.begin(), _hittedBy.end(), code) == _hittedBy.end()) _hittedBy.push_back(code);
    } else if (object.CompareTag(Tags::PLAYER)) {
        jetline::GameManager* game = Dependencies::GameManager();
        // Only a level being played can end: a second obstacle met in the same frame (or a
        // body resting on one in the menu) must not fail a level already decided.
        if (game && game->IsFinal()) {
            game->LevelCompleted();
            if (auto* particles = Dependencies::ParticleManager()) {
                const jetline::Player* player = Dependencies::Player();
                const glm::vec3 at = player ? player->GetTransform().Position() : object.GetTransform().Position();
                particles->PlayParticle(ParticleType::CONFETTI,
                                        at + Dependencies::GameSettings()->PlayerConfettiParticleOffset);
            }
        } else if (game && game->IsGame()) {
            game->LevelFailed();
        }
        _hittedBy.clear();
    } else if (object.CompareTag(Tags::BOT)) {
        // A follower touching two blocks in one frame dies once.
        Bot* bot = object.GetComponent<Bot>();
        if (object.IsDestroyRequested() || (bot && bot->IsDying())) return;
        if (auto* sound = Dependencies::SoundManager()) sound->PlayBotDeath();
        // A follower goes back to the character's pool; anything else tagged so just goes.
        if (bot) {
            bot->Die();
        } else {
            engine::GameObject::Destroy(&object);
        }
    }
}

void DestructibleObstacle::OnTriggerExit(engine::Collider& other) {
    if (!other.GetGameObject().CompareTag(Tags::PLAYER_WATER)) return;
    const std::int32_t code = other.GetInstanceID();
    _hittedBy.erase(std::remove(_hittedBy.begin(), _hittedBy.end(), code), _hittedBy.end());
}

}  // namespace jetline
