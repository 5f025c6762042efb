#pragma once
// The running character: hold to run. While the finger is down it runs forward on its run
// animation's root motion, steers sideways by the finger and sprays its jet; when the finger
// is lifted it stops and the jet closes. It switches the level to its final stretch at the
// finish line and freezes once the level has ended. It also owns the numbers that gates
// change (damage per second, jet length and thickness) and the list of its followers.
// One per game scene, on the character's body object (with its Animator and body volume),
// made and destroyed with the scene; Dependencies hands it out. Followers live as the only
// child of one of its formation slots; the list here only tracks them by handle. Those not in
// play wait, inactive, in a pool made when it starts; one that died goes back to it at the end
// of the frame it died in.
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/animation/Animator.h"
#include "engine/core/Asset.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/ObjectRef.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Template.h"
#include "game/flow/GameState.h"
#include "kit/Core/Observer.h"
#include "packages/beam/Beam.h"

namespace jetline {

class Bot;

class Player final : public engine::Component {
    JETLINE_COMPONENT("Player")
public:
    static constexpr const char* JET_SCALE_PARAMETER = "_Scale";

    std::int32_t DamagePerSecond() const { return _damagePerSecond; }
    std::int32_t WaterJetLength() const { return _waterJetLength; }
    float WaterJetScale() const { return _waterJetScale; }
    float CurrentWaterLength() const;
    bool IsWaterColliderActive() const;
    bool IsRunning() const;

    // Gate effects: signed changes, never below the starting values, each shown with a pulse
    // and two power-up effects (one plain, one in the bonus or malus colour).
    void AddDamage(std::int32_t value);
    void AddDistance(std::int32_t value);
    // A follower in the first free slot; with every slot taken nothing happens at all.
    void AddPeople();
    // Called by a dying follower; the slot itself frees once its object is gone.
    void RemoveBot(Bot* bot);
    // Whether the follower is in the list (in play, or dying this frame).
    bool Keeps(const Bot& bot) const;
    // A pulse of the model and of every follower, shrinking for a malus, swelling otherwise.
    void Bounce(bool malus);

    // Live followers, in the order they were spawned.
    const std::vector<engine::Handle<Bot>>& Bots() const { return _bots; }
    // Put-away followers, the next to join last (one destroyed meanwhile reads as dead).
    const std::vector<engine::Handle<Bot>>& Pool() const { return _pool; }
    // The formation slots, as the scene sets them.
    const std::vector<engine::Ref<engine::GameObject>>& BotPositions() const { return _botPositions; }

    // Fields: "_water", "_waterParticle", "_waterCollider", "_animator", "_model",
    // "_botPositions", "_bot".
    void VisitFields(engine::FieldVisitor& v) override;

protected:
    void Start() override;
    void Update() override;
    void OnAnimatorMove() override;
    // The frame's dead followers leave the list and their slots, back into the pool.
    void LateUpdate() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnDestroy() override;

private:
    static constexpr const char* RUN_PARAMETER = "Run";

    void StartRunning();
    void StopRunning();
    void BindState(GameState state);
    void SetWaterColliderActive(bool active);
    void SetWaterLength(float length);
    void PowerUp();
    void PlayColouredPowerUp(std::int32_t value);
    glm::vec3 PowerUpPosition();
    void FillPool();
    Bot* TakeFromPool();

    engine::Ref<beam::Beam> _water;
    engine::Ref<engine::ParticleSystem> _waterParticle;
    engine::Ref<engine::Collider> _waterCollider;
    engine::Ref<engine::Animator> _animator;
    engine::Ref<engine::GameObject> _model;
    std::vector<engine::Ref<engine::GameObject>> _botPositions;
    engine::AssetRef<engine::Template> _bot;
    std::shared_ptr<OrvikGameKit::Core::Observer<GameState>> _gameStateObserver;
    std::int32_t _damagePerSecond = 0;
    std::int32_t _waterJetLength = 0;
    float _waterJetScale = 0.0f;
    engine::Ref<engine::ParticleSystem> _waterParticleRenderer;
    std::vector<engine::Handle<Bot>> _bots;
    // Put-away followers, the next to join last: one per slot made at level load (the first
    // slot's next), and each that died since, the latest next. The character never keeps more
    // followers than slots, so it never grows; only one destroyed outright (not through a
    // death) is missing, and a join with the pool empty makes a new one.
    std::vector<engine::Handle<Bot>> _pool;
};

}  // namespace jetline
