#include "game/gameplay/Player.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/FieldVisitor.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/scene/Instantiator.h"
#include "game/feedback/ParticleManager.h"
#include "game/feedback/SoundManager.h"
#include "game/flow/Dependencies.h"
#include "game/flow/GameManager.h"
#include "game/gameplay/Bot.h"
#include "game/gameplay/Door.h"
#include "game/gameplay/InputManager.h"
#include "game/gameplay/ModelBounce.h"
#include "game/gameplay/Tags.h"
#include "game/gameplay/VectorMath.h"

namespace jetline {
namespace {

bool IsPlaying(const jetline::GameManager* game) { return game && (game->IsGame() || game->IsFinal()); }

}  // namespace

void Player::VisitFields(engine::FieldVisitor& v) {
    v.Field("_water", _water);
    v.Field("_waterParticle", _waterParticle);
    v.Field("_waterCollider", _waterCollider);
    v.Field("_animator", _animator);
    v.Field("_model", _model);
    v.Field("_botPositions", _botPositions);
    v.Field("_bot", _bot);
}

float Player::CurrentWaterLength() const { return _water ? _water->MaxLength() : 0.0f; }

bool Player::IsWaterColliderActive() const {
    return _waterCollider && _waterCollider->GetGameObject().ActiveSelf();
}

bool Player::IsRunning() const {
    const jetline::InputManager* input = Dependencies::InputManager();
    return input && input->IsDragging() && IsPlaying(Dependencies::GameManager());
}

void Player::Start() {
    // The subscription hands the current state over at once, so the binding runs before the
    // numbers below are set, as it would for any later state.
    if (auto* game = Dependencies::GameManager()) {
        _gameStateObserver = game->State().Subscribe([this](GameState state) { BindState(state); });
    }
    const jetline::GameSettings& settings = *Dependencies::GameSettings();
    _damagePerSecond = settings.PlayerInitialDamagePerSecond;
    _waterJetLength = settings.PlayerInitialJetLength;
    _waterJetScale = settings.PlayerInitialWaterJetScale;
    _waterParticleRenderer =
        _waterParticle ? _waterParticle->GetGameObject().GetComponent<engine::ParticleSystem>() : nullptr;
    if (_waterParticleRenderer) _waterParticleRenderer->SetFloat(JET_SCALE_PARAMETER, _waterJetScale);
    // Spawning a follower then never grows the list mid-run.
    _bots.reserve(_botPositions.size());
    FillPool();
}

// Made where a follower stands, so that what its parts build on waking is built now, at
// level load, rather than in the frame it joins.
void Player::FillPool() {
    if (!_bot) return;
    _pool.reserve(_botPositions.size());
    for (const auto& position : _botPositions) {
        engine::GameObject* slot = position.Get();
        if (!slot) continue;
        engine::GameObject* follower = engine::Instantiator::Instantiate(*_bot.Get(), &slot->GetTransform(),
                                                                         glm::vec3(0.0f), glm::quat(1, 0, 0, 0));
        if (!follower) continue;
        Bot* bot = follower->GetComponent<Bot>();
        if (!bot) {
            engine::GameObject::Destroy(follower);
            continue;
        }
        bot->PutAway();
        _pool.emplace_back(bot);
    }
    // Handed out from the back: the first slot's follower first.
    std::reverse(_pool.begin(), _pool.end());
}

Bot* Player::TakeFromPool() {
    while (!_pool.empty()) {
        Bot* bot = _pool.back().Get();
        _pool.pop_back();
        if (bot && !bot->IsDestroyRequested() && bot->IsPutAway()) return bot;
    }
    return nullptr;
}

void Player::LateUpdate() {
    for (std::size_t i = 0; i < _bots.size();) {
        Bot* bot = _bots[i].Get();
        if (!bot || !bot->IsDying()) {
            ++i;
            continue;
        }
        _bots.erase(_bots.begin() + static_cast<std::ptrdiff_t>(i));
        bot->Recycle();
        // Those destroyed outright meanwhile make room first: the pool stays within its slots.
        std::erase_if(_pool, [](const engine::Handle<Bot>& pooled) {
            const Bot* b = pooled.Get();
            return !b || b->IsDestroyRequested();
        });
        _pool.emplace_back(bot);
    }
}

void Player::Update() {
    if (!IsPlaying(Dependencies::GameManager())) return;
    const jetline::GameSettings& settings = *Dependencies::GameSettings();
    const float dt = engine::Time::DeltaTime();
    const jetline::InputManager* input = Dependencies::InputManager();
    if (input && input->IsDragging()) {
        StartRunning();
        // min() also cuts a jet at once when a gate has lowered the limit below its length.
        SetWaterLength(std::min(CurrentWaterLength() + settings.PlayerWaterJetOpenSpeed * dt,
                                static_cast<float>(_waterJetLength)));
        SetWaterColliderActive(true);
    } else {
        StopRunning();
        SetWaterLength(std::max(CurrentWaterLength() - settings.PlayerWaterJetCloseSpeed * dt, 0.0f));
        // The volume follows the finger, not the drawn jet: a closing jet no longer hurts.
        SetWaterColliderActive(false);
    }
}

void Player::OnAnimatorMove() {
    engine::Transform& transform = GetTransform();
    const glm::vec3 p = transform.Position();
    if (!IsPlaying(Dependencies::GameManager())) {
        // Root motion is dropped: outside a run the character holds its place.
        transform.SetPosition(p);
        return;
    }
    const jetline::GameSettings& settings = *Dependencies::GameSettings();
    const jetline::InputManager* input = Dependencies::InputManager();
    float tx = p.x;
    if (input && input->IsDragging()) {
        // Steering is a fraction of the screen width, so a swipe steers alike on every screen.
        // A zero-width screen (a minimised window) has no fraction to give: no steering then,
        // rather than a position of infinities.
        const float width = static_cast<float>(engine::Input::ScreenWidth());
        const float fraction = width > 0.0f ? input->CurrentDisplacementX() / width : 0.0f;
        const float u = p.x + settings.XInputSensitivity * fraction;
        if (u < -settings.InputMaxX) tx = -settings.InputMaxX;
        else if (u > settings.InputMaxX) tx = settings.InputMaxX;
        else tx = u;
    }
    const float dz = _animator ? _animator->DeltaPosition().z : 0.0f;
    // Only the forward part of the root motion counts; the height never changes.
    const glm::vec3 target(tx, p.y, p.z + dz);
    transform.SetPosition(VectorMath::MoveTowards(p, target, settings.XInputSpeed * engine::Time::DeltaTime()));
}

void Player::OnTriggerEnter(engine::Collider& other) {
    // Obstacles, coins and freed characters react on their own side.
    if (other.GetGameObject().CompareTag(Tags::DOOR)) {
        if (auto* door = other.GetGameObject().GetComponent<Door>()) door->Consume();
    } else if (other.GetGameObject().CompareTag(Tags::FINISH_LINE)) {
        if (auto* game = Dependencies::GameManager()) game->Final();
    }
}

void Player::OnDestroy() {
    if (_gameStateObserver) _gameStateObserver->Dispose();
    _gameStateObserver.reset();
    // Put-away followers are roots of the scene: they go with the character, not after it.
    for (const auto& pooled : _pool) {
        if (Bot* bot = pooled.Get(); bot && bot->IsPutAway()) engine::GameObject::Destroy(&bot->GetGameObject());
    }
    _pool.clear();
}

void Player::BindState(GameState state) {
    switch (state) {
        case GameState::MENU:
            SetWaterLength(0.0f);
            break;
        case GameState::GAME:
        case GameState::FINAL:
            break;
        case GameState::LEVEL_COMPLETED:
        case GameState::LEVEL_FAILED:
            // The end cuts the jet at once instead of letting it close.
            SetWaterLength(0.0f);
            StopRunning();
            SetWaterColliderActive(false);
            break;
    }
}

void Player::StartRunning() {
    if (_animator) _animator->SetBool(RUN_PARAMETER, true);
}

void Player::StopRunning() {
    if (_animator) _animator->SetBool(RUN_PARAMETER, false);
}

void Player::SetWaterColliderActive(bool active) {
    if (_waterCollider) _waterCollider->GetGameObject().SetActive(active);
}

void Player::SetWaterLength(float length) {
    if (_water) _water->SetMaxLength(length);
}

void Player::AddDamage(std::int32_t value) {
    const jetline::GameSettings& settings = *Dependencies::GameSettings();
    // Widened so that a huge gate value saturates instead of wrapping round to a minus.
    const long long damage = static_cast<long long>(_damagePerSecond) + value;
    _damagePerSecond = static_cast<std::int32_t>(
        std::clamp<long long>(damage, settings.PlayerInitialDamagePerSecond, INT32_MAX));
    // One step per gate whatever its value, and unbounded: even a held minimum thins the jet.
    if (value >= 0) _waterJetScale += settings.PlayerInitialWaterJetScaleStep;
    else _waterJetScale -= settings.PlayerInitialWaterJetScaleStep;
    // Followers read the new thickness from here on their next frame.
    if (_waterParticleRenderer) _waterParticleRenderer->SetFloat(JET_SCALE_PARAMETER, _waterJetScale);
    PowerUp();
    Bounce(value <= 0);
    PlayColouredPowerUp(value);
}

void Player::AddDistance(std::int32_t value) {
    const jetline::GameSettings& settings = *Dependencies::GameSettings();
    const long long length = static_cast<long long>(_waterJetLength) + value;
    _waterJetLength =
        static_cast<std::int32_t>(std::clamp<long long>(length, settings.PlayerInitialJetLength, INT32_MAX));
    // The drawn jet follows in Update: it grows to a raised limit, or is cut to a lowered one.
    PowerUp();
    Bounce(value <= 0);
    PlayColouredPowerUp(value);
}

glm::vec3 Player::PowerUpPosition() {
    return GetTransform().Position() + Dependencies::GameSettings()->PlayerPowerUpParticleOffset;
}

void Player::PowerUp() {
    if (auto* particles = Dependencies::ParticleManager()) {
        particles->PlayParticle(ParticleType::POWER_UP, PowerUpPosition());
    }
}

// A value of 0 takes the malus colour, as it takes the malus bounce.
void Player::PlayColouredPowerUp(std::int32_t value) {
    auto* particles = Dependencies::ParticleManager();
    if (!particles) return;
    const jetline::ColorSettings& colors = *Dependencies::ColorSettings();
    particles->PlayParticle(ParticleType::POWER_UP, PowerUpPosition(),
                            value >= 1 ? colors.DoorPositiveParticleColor : colors.DoorNegativeParticleColor);
}

void Player::AddPeople() {
    engine::GameObject* slot = nullptr;
    for (const auto& position : _botPositions) {
        // A follower destroyed this frame still holds its slot until its object is freed.
        if (engine::GameObject* candidate = position.Get(); candidate && candidate->GetTransform().ChildCount() == 0) {
            slot = candidate;
            break;
        }
    }
    if (!slot || !_bot) return;
    engine::GameObject* follower = nullptr;
    if (Bot* pooled = TakeFromPool()) {
        pooled->Join(*slot);
        follower = &pooled->GetGameObject();
    } else {
        follower = engine::Instantiator::Instantiate(*_bot.Get(), &slot->GetTransform(), glm::vec3(0.0f),
                                                     glm::quat(1, 0, 0, 0));
    }
    if (!follower) return;
    // On its slot, facing down the track whatever way the slot is turned.
    follower->GetTransform().SetLocalPosition(glm::vec3(0.0f));
    if (auto* particles = Dependencies::ParticleManager()) {
        particles->PlayParticle(ParticleType::BOT_SPAWN, follower->GetTransform().Position());
    }
    if (auto* sound = Dependencies::SoundManager()) sound->PlayBotJoin();
    Bot* bot = follower->GetComponent<Bot>();
    if (bot) bot->Bounce(false);
    // Before the new one joins the list, so it pulses once, not twice.
    Bounce(false);
    if (bot) _bots.emplace_back(bot);
}

void Player::RemoveBot(Bot* bot) {
    const engine::Handle<Bot> handle(bot);
    auto it = std::find(_bots.begin(), _bots.end(), handle);
    if (it != _bots.end()) _bots.erase(it);
}

bool Player::Keeps(const Bot& bot) const {
    return std::find(_bots.begin(), _bots.end(), engine::Handle<Bot>(&bot)) != _bots.end();
}

void Player::Bounce(bool malus) {
    if (engine::GameObject* model = _model.Get()) ModelBounce::Play(*model, malus);
    for (const auto& handle : _bots) {
        if (Bot* bot = handle.Get()) bot->Bounce(malus);
    }
}

}  // namespace jetline
