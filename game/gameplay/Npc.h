#pragma once
// The little character an obstacle holds. It takes a random look when it starts (one of its
// hats, a mustache with every other hat); set down by its destroyed obstacle it dances, and
// the runner or a follower running into it collects its coins, once. Left more than five
// units behind the runner it goes, paid or not, held or freed.
// Starts as a child of its obstacle's logic object, which detaches it on destruction; made
// with the level scene and destroyed when collected, left behind or unloaded.
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectRef.h"

namespace jetline {

class Npc final : public engine::Component {
    JETLINE_COMPONENT("Npc")
public:
    // How far behind the runner (world z) a character may fall before it is removed.
    static constexpr float LEFT_BEHIND_DISTANCE = 5.0f;

    // Starts one of the three dances, each as likely.
    void Dance();
    bool IsConsumed() const { return _isConsumed; }

    // Fields: "_animator", "_hats", "_mustache".
    void VisitFields(engine::FieldVisitor& v) override;
    // Far from the view it is far ahead of the runner, never left behind: it went already
    // when it fell five units behind, well in view.
    bool SleepsOutOfView() const override { return true; }

protected:
    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    static constexpr const char* DANCE_1 = "Dance_1";
    static constexpr const char* DANCE_2 = "Dance_2";
    static constexpr const char* DANCE_3 = "Dance_3";

    void AddCoins(int coins);

    engine::Ref<engine::Animator> _animator;
    std::vector<engine::Ref<engine::GameObject>> _hats;
    engine::Ref<engine::GameObject> _mustache;
    bool _isConsumed = false;
};

}  // namespace jetline
