#pragma once
// Makes a dance visible. The engine's animator plays states but has no poses, so this moves
// the character's model by the state its animator plays: "Dance_1" hops, "Dance_2" spins,
// "Dance_3" sways; any other state holds the model at its rest pose.
// On the character's root object, moving a model child (never the root, which tweens and
// volumes own); lives and dies with it. Reads the state after the animation step.
#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/animation/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectRef.h"

namespace jetline {

class DanceMotion final : public engine::Component {
    JETLINE_COMPONENT("DanceMotion")
public:
    // 0 while no dance plays, else 1 to 3.
    int CurrentDance() const { return _dance; }

    // Fields: "_animator", "_model", "_hopHeight" (world units), "_beatsPerSecond".
    void VisitFields(engine::FieldVisitor& v) override;

    // Far from the view its character neither dances nor changes state (its animator sleeps too).
    bool SleepsOutOfView() const override { return true; }

protected:
    void Start() override;
    void LateUpdate() override;

private:
    int DanceOf(const engine::Animator& animator) const;

    engine::Ref<engine::Animator> _animator;
    engine::Ref<engine::GameObject> _model;
    float _hopHeight = 0.3f;
    float _beatsPerSecond = 2.0f;
    glm::vec3 _restPosition{0.0f};
    glm::quat _restRotation{1.0f, 0.0f, 0.0f, 0.0f};
    float _time = 0.0f;
    int _dance = 0;
    // The animator's state serial the dance was last read at: the state's name is compared
    // only when another state starts.
    std::uint64_t _readSerial = 0;
    int _readDance = 0;
};

}  // namespace jetline
