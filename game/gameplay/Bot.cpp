#include "game/gameplay/Bot.h"

#include <cstring>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/FieldVisitor.h"
#include "engine/core/Runtime.h"
#include "engine/scene/Instantiator.h"
#include "game/feedback/HapticManager.h"
#include "game/feedback/ParticleManager.h"
#include "game/flow/Dependencies.h"
#include "game/flow/GameManager.h"
#include "game/gameplay/Door.h"
#include "game/gameplay/Follow.h"
#include "game/gameplay/ModelBounce.h"
#include "game/gameplay/Player.h"
#include "game/gameplay/Tags.h"
#include "packages/rope/RopeSystem.h"
#include "packages/tween/Tweens.h"

namespace jetline {

void Bot::VisitFields(engine::FieldVisitor& v) {
    v.Field("_water", _water);
    v.Field("_waterCollider", _waterCollider);
    v.Field("_waterParticle", _waterParticle);
    v.Field("_animator", _animator);
    v.Field("_attachment", _attachment);
    v.Field("_model", _model);
    v.Field("_tubeStartTemplate", _tubeStartTemplate);
}

engine::GameObject* Bot::MakeTubeStart() {
    if (!_tubeStartTemplate) return nullptr;
    // A root of its own: it trails the follower in world space, not as part of the formation.
    return engine::Instantiator::Instantiate(*_tubeStartTemplate.Get(), nullptr, glm::vec3(0.0f),
                                             glm::quat(1, 0, 0, 0));
}

void Bot::PutAway() {
    _putAway = true;
    // The spray sleeps in the template until the jet first opens; waking it once here makes
    // its particle buffer now instead of in play.
    if (auto* volume = _waterCollider.Get()) {
        engine::GameObject& water = volume->GetGameObject();
        if (!water.ActiveSelf()) {
            water.SetActive(true);
            water.SetActive(false);
        }
    }
    // The hoses' shared step is made by the first hose that steps: with the first follower
    // joining in play that would be its first frame.
    if (_attachment) rope::RopeSystem::Ensure();
    if (!_tubeStart) {
        if (engine::GameObject* tubeStart = MakeTubeStart()) {
            tubeStart->SetActive(false);
            _tubeStart = tubeStart;
        }
    }
    GetGameObject().SetActive(false);
    GetTransform().SetParent(nullptr, false);
}

void Bot::Join(engine::GameObject& slot) {
    _putAway = false;
    engine::Transform& transform = GetTransform();
    // The pose Instantiate gives a copy placed at the world origin under the slot.
    transform.SetParent(&slot.GetTransform(), false);
    transform.SetPositionAndRotation(glm::vec3(0.0f), glm::quat(1, 0, 0, 0));
    GetGameObject().SetActive(true);
}

void Bot::Awake() {
    if (auto* volume = _waterCollider.Get()) _waterActive = volume->GetGameObject().ActiveSelf();
    if (auto* water = _water.Get()) _jetLength = water->MaxLength();
    if (engine::GameObject* model = _model.Get()) _modelScale = model->GetTransform().LocalScale();
}

void Bot::Die() {
    if (_dying || _putAway || IsDestroyRequested()) return;
    const jetline::Player* player = Dependencies::Instance() ? Dependencies::Player() : nullptr;
    if (!player || !player->Keeps(*this)) {
        engine::GameObject::Destroy(&GetGameObject());
        return;
    }
    _dying = true;
    // As a destroyed one: nothing of it touches, sprays or takes a gate from here on.
    GetGameObject().SetActive(false);
}

void Bot::Recycle() {
    _dying = false;
    if (auto* haptics = Dependencies::HapticManager()) haptics->PlayBotDeath();
    engine::Runtime& runtime = engine::Runtime::Get();
    if (engine::GameObject* tubeStart = _tubeStart.Get()) {
        tubeStart->SetActive(false);
        runtime.Restart(*tubeStart);
    }
    GetGameObject().SetActive(false);
    runtime.Restart(GetGameObject());
    GetTransform().SetParent(nullptr, false);
    _putAway = true;
}

void Bot::OnRestart() {
    if (auto* volume = _waterCollider.Get()) volume->GetGameObject().SetActive(_waterActive);
    if (auto* water = _water.Get()) water->SetMaxLength(_jetLength);
    if (engine::GameObject* model = _model.Get()) {
        tween::Tweens::Kill(*model);
        model->GetTransform().SetLocalScale(_modelScale);
    }
    _waterParticleRenderer = nullptr;
}

void Bot::Start() {
    engine::GameObject* tubeStart = _tubeStart.Get();
    if (tubeStart) {
        tubeStart->SetActive(true);
    } else {
        tubeStart = MakeTubeStart();
        _tubeStart = tubeStart;
    }
    if (tubeStart) {
        if (auto* follow = tubeStart->GetComponent<Follow>()) follow->SetTatget(&GetGameObject());
        if (auto* hose = _attachment.Get()) hose->SetTarget(&tubeStart->GetTransform());
    }
    _waterParticleRenderer =
        _waterParticle ? _waterParticle->GetGameObject().GetComponent<engine::ParticleSystem>() : nullptr;
}

void Bot::Update() {
    // Outside a game scene (a follower on its own, as a test or a tool may make it) there is
    // no character to copy.
    if (!Dependencies::Instance()) return;
    const jetline::Player* player = Dependencies::Player();
    if (const jetline::GameManager* game = Dependencies::GameManager()) {
        if (game->IsGame() || game->IsFinal()) {
            if (player && player->IsRunning())
                StartRunning();
            else
                StopRunning();
        } else if (game->IsLevelCompleted() || game->IsLevelFailed()) {
            StopRunning();
        }
    }
    if (!player) return;
    // No jet state of its own: from its first frame it is the character's jet, length,
    // volume and thickness.
    if (auto* water = _water.Get()) water->SetMaxLength(player->CurrentWaterLength());
    if (auto* volume = _waterCollider.Get()) volume->GetGameObject().SetActive(player->IsWaterColliderActive());
    if (auto* particles = _waterParticleRenderer.Get()) {
        particles->SetFloat(Player::JET_SCALE_PARAMETER, player->WaterJetScale());
    }
}

void Bot::OnAnimatorMove() {
    // The run animation never carries a follower off its slot; the formation moves it.
    // Already there nearly every frame: no write then, so its subtree is not marked moved again
    // (bit for bit: a -0 is still written over).
    const glm::vec3& local = GetTransform().LocalPosition();
    const glm::vec3 slot(0.0f);
    const bool onSlot = std::memcmp(&local, &slot, sizeof slot) == 0;
    if (!onSlot) GetTransform().SetLocalPosition(glm::vec3(0.0f));
}

void Bot::OnTriggerEnter(engine::Collider& other) {
    // A gate a follower reaches is taken for the character; obstacles and pickups react on
    // their own side.
    if (other.GetGameObject().CompareTag(Tags::DOOR)) {
        if (auto* door = other.GetGameObject().GetComponent<Door>()) door->Consume();
    }
}

void Bot::OnDestroy() {
    if (_putAway) {
        // Never joined: no follower is lost.
        if (auto* tubeStart = _tubeStart.Get()) engine::GameObject::Destroy(tubeStart);
        _tubeStart = nullptr;
        return;
    }
    if (auto* player = Dependencies::Player()) player->RemoveBot(this);
    if (auto* haptics = Dependencies::HapticManager()) haptics->PlayBotDeath();
    if (auto* tubeStart = _tubeStart.Get()) engine::GameObject::Destroy(tubeStart);
    _tubeStart = nullptr;
}

void Bot::Bounce(bool malus) {
    if (engine::GameObject* model = _model.Get()) ModelBounce::Play(*model, malus);
}

void Bot::Particle(bool malus) {
    if (!Dependencies::Instance()) return;
    auto* particles = Dependencies::ParticleManager();
    if (!particles) return;
    const jetline::ColorSettings& colors = *Dependencies::ColorSettings();
    particles->PlayParticle(ParticleType::POWER_UP,
                            GetTransform().Position() + Dependencies::GameSettings()->PlayerPowerUpParticleOffset,
                            malus ? colors.DoorNegativeParticleColor : colors.DoorPositiveParticleColor);
}

void Bot::StartRunning() {
    if (auto* animator = _animator.Get()) animator->SetBool(RUN_PARAMETER, true);
}

void Bot::StopRunning() {
    if (auto* animator = _animator.Get()) animator->SetBool(RUN_PARAMETER, false);
}

}  // namespace jetline
