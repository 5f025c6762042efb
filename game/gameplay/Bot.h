#pragma once
// A follower: a second runner standing in one of the character's formation slots. It runs
// while the character runs and its jet copies the character's every frame, so each follower
// is one more jet on the obstacles; it takes gates for the character, and a hose trails from
// it to an end point that follows it loosely. It stands in play as the only child of its slot.
// The character makes one per slot at level load and keeps those not in play put away
// (inactive, off any slot): one joins from there, and one an obstacle runs down goes back there
// at the end of that frame, to join again later as a new one. It lives until the game scene
// goes or it is destroyed, and its hose end point lives exactly as long.
#include <glm/glm.hpp>

#include "engine/animation/Animator.h"
#include "engine/core/Asset.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectRef.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Template.h"
#include "packages/beam/Beam.h"
#include "packages/rope/Rope.h"

namespace jetline {

class Bot final : public engine::Component {
    JETLINE_COMPONENT("Bot")
public:
    // The model's pulse, as the character's (the character's Bounce calls it for each follower).
    void Bounce(bool malus);
    // A power-up effect at the follower, in the bonus or malus colour.
    void Particle(bool malus);

    engine::GameObject* TubeStart() const { return _tubeStart.Get(); }

    // Made ahead and put away: already awake (its spray too), its hose end point made, the
    // whole of it inactive and off its slot. It starts as a fresh follower does once Join
    // has placed and activated it.
    void PutAway();
    bool IsPutAway() const { return _putAway; }
    // On `slot`, posed as a fresh copy is, then active: its Start runs in the next start step.
    void Join(engine::GameObject& slot);
    // Run down by an obstacle: out of play at once (its volumes, jet, hose and look stop now),
    // still holding its slot and the character's list until the frame's end, when the
    // character takes it back (Recycle). Without a character that keeps it, it is destroyed.
    void Die();
    bool IsDying() const { return _dying; }
    // The end of a death: the death's vibration, then put away with its hose end, restarted, so
    // that it joins again exactly as a new copy would.
    void Recycle();

    // Fields: "_water", "_waterCollider", "_waterParticle", "_animator", "_attachment",
    // "_model", "_tubeStartTemplate".
    void VisitFields(engine::FieldVisitor& v) override;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnAnimatorMove() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnDestroy() override;
    // Puts back what play changed on its own parts: the jet's volume switched off and its
    // length, the model's pulse.
    void OnRestart() override;

private:
    static constexpr const char* RUN_PARAMETER = "Run";

    void StartRunning();
    void StopRunning();
    engine::GameObject* MakeTubeStart();

    engine::Ref<beam::Beam> _water;
    engine::Ref<engine::Collider> _waterCollider;
    engine::Ref<engine::ParticleSystem> _waterParticle;
    engine::Ref<engine::Animator> _animator;
    // The hose: the rope's far end is its attachment, pinned to the trailing end point.
    engine::Ref<rope::Rope> _attachment;
    engine::Ref<engine::GameObject> _model;
    engine::AssetRef<engine::Template> _tubeStartTemplate;
    engine::Ref<engine::GameObject> _tubeStart;
    engine::Ref<engine::ParticleSystem> _waterParticleRenderer;
    bool _putAway = false;
    bool _dying = false;
    // A new copy's values of what play changes, read at Awake.
    bool _waterActive = false;
    float _jetLength = 0.0f;
    glm::vec3 _modelScale{1.0f};
};

}  // namespace jetline
