#pragma once
// The running character: hold to run. While the finger is down it runs forward on its run
// animation's root motion, steers sideways by the finger and sprays its jet; when the finger
// is lifted it stops and the jet closes. It switches the level to its final stretch at the
// finish line and freezes once the level has ended. It also owns the numbers that gates
// change (damage per second, jet length and thickness) and the list of its followers.
// One per game scene, on the character's body object (with its Animator and body volume),
// made and destroyed with the scene; Dependencies hands it out.
// The jet's water particles are not here yet: the particle system they need does not exist,
// so the jet's thickness is kept as a number that nothing draws for now.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/Asset.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/ObjectRef.h"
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

    // Gate effects: signed changes, never below the starting values.
    void AddDamage(std::int32_t value);
    void AddDistance(std::int32_t value);
    // A pulse of the model, shrinking for a malus and swelling otherwise.
    void Bounce(bool malus);

    // Fields: "_water", "_waterCollider", "_animator", "_model", "_botPositions", "_bot".
    void VisitFields(engine::FieldVisitor& v) override;

protected:
    void Start() override;
    void Update() override;
    void OnAnimatorMove() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnDestroy() override;

private:
    static constexpr const char* RUN_PARAMETER = "Run";

    void StartRunning();
    void StopRunning();
    void BindState(GameState state);
    void SetWaterColliderActive(bool active);
    void SetWaterLength(float length);

    engine::Ref<beam::Beam> _water;
    engine::Ref<engine::Collider> _waterCollider;
    engine::Ref<engine::Animator> _animator;
    engine::Ref<engine::GameObject> _model;
    std::vector<engine::Ref<engine::GameObject>> _botPositions;
    engine::AssetRef<engine::Template> _bot;
    std::shared_ptr<OrvikGameKit::Core::Observer<GameState>> _gameStateObserver;
    std::int32_t _damagePerSecond = 0;
    std::int32_t _waterJetLength = 0;
    float _waterJetScale = 0.0f;
    std::vector<engine::Handle<Bot>> _bots;
};

}  // namespace jetline
