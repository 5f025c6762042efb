#pragma once
// Plays a small state machine of clips on its object: named bool and trigger parameters
// drive transitions between states, and the state that plays moves the object (root motion).
// A component like any other: its object owns it. While active and enabled it is evaluated
// by the AnimatorSystem in step 7 of every frame.
//
// The rules, per frame (step 7), for every active animator in creation order:
//  - Transitions: those from "ANY" first, then those from the current state, in list order;
//    the first whose conditions all hold (and whose exit time has come) fires, and only one
//    per frame. Firing consumes the triggers its conditions name; a trigger no transition
//    used stays set until one does or ResetTrigger clears it. A transition from "ANY" never
//    fires into the state already playing. Transitions are instant (no blending).
//  - The state (the new one, when a transition fired) then plays for the frame time x the
//    animator's speed x the state's speed, in game time. Its root-motion step is its velocity
//    over that time, turned by the object's world rotation: DeltaPosition(). A state that
//    does not loop stops moving once it reaches its length.
// Then, once every animator was evaluated, each animator's object hears OnAnimatorMove on
// its started, active components; a component that overrides it takes the step over (it
// reads DeltaPosition and moves the object as it likes). When none does and applyRootMotion
// is on, the animator adds the step to the object's world position itself.
//
// Scene-file fields: "applyRootMotion", "speed", then the controller's "defaultState",
// "parameters", "states" and "transitions" (AnimatorController.h). A definition that does
// not hold together (a transition to an unknown state, a condition on an unknown parameter,
// an unknown type or mode) is reported in one error line when the animator wakes; the
// faulty entries are left out and the rest plays.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/animation/AnimatorController.h"
#include "engine/core/Component.h"

namespace engine {

class Animator final : public Component {
    JETLINE_COMPONENT("Animator")
public:
    // Parameters. An unknown name is reported once per animator and changes nothing.
    void SetBool(std::string_view name, bool value);
    // The bool's value, or whether the trigger is set; false for an unknown name.
    bool GetBool(std::string_view name) const;
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool HasParameter(std::string_view name) const;

    // The state that plays ("" with no states), and how far: 1 per length played, so a
    // looping state counts on past 1.
    const std::string& CurrentStateName() const;
    bool IsInState(std::string_view name) const { return CurrentStateName() == name; }
    // A new number whenever a state starts to play or the machine restarts, never the same for
    // two animators, so a reader that derives something from the state's name (a dance from
    // "Dance_2") redoes it only then.
    std::uint64_t StateSerial() const {
        EnsureBuilt();
        return _stateSerial;
    }
    float NormalizedTime() const;

    bool ApplyRootMotion() const { return _applyRootMotion; }
    void SetApplyRootMotion(bool apply) { _applyRootMotion = apply; }
    float Speed() const { return _speed; }
    void SetSpeed(float speed) { _speed = speed < 0.0f ? 0.0f : speed; }
    // An animator beyond the camera's far distance is not evaluated (nobody sees it) and
    // catches up by its clock when it comes back in range; one that moves its object by root
    // motion for the game's sake (the runner's) is marked to animate always.
    bool AlwaysAnimate() const { return _alwaysAnimate; }
    void SetAlwaysAnimate(bool always);

    // This frame's root-motion step in world units (set in step 7; zero before the first).
    const glm::vec3& DeltaPosition() const { return _deltaPosition; }

    // The definition. Replacing it restarts the machine in its default state with every
    // parameter at its default.
    const AnimatorController& Controller() const { return _controller; }
    void SetController(AnimatorController controller);

    void VisitFields(FieldVisitor& v) override;
    ComponentKind LiveKind() const override { return ComponentKind::ANIMATOR; }

    // Engine use (AnimatorSystem): the two halves of step 7, and the time it was not evaluated.
    void Evaluate(float deltaTime);
    void ApplyOwnRootMotion();
    void AddUnseenTime(float seconds) { _unseenSeconds += seconds; }
    // The game time it fell asleep at, while the system keeps it off the walk.
    double AsleepSince() const { return _asleepSince; }
    void SetAsleepSince(double time) { _asleepSince = time; }
    float TakeUnseenTime() {
        const float seconds = _unseenSeconds;
        _unseenSeconds = 0.0f;
        return seconds;
    }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    // The default state from its start, every parameter at its default, no unseen time.
    void OnRestart() override;

private:
    struct Condition {
        int parameter;
        bool wantTrue;
    };
    struct Transition {
        int from;  // -1: any state
        int to;
        bool hasExitTime;
        float exitTime;
        std::size_t firstCondition;
        std::size_t conditionCount;
    };

    // The built form is a cache of _controller: made when needed, also from const readers.
    void Build() const;
    void EnsureBuilt() const {
        if (!_built) Build();
    }
    // Where a new machine starts: the default state (the first when it names none), -1 with none.
    int StartState() const;
    int FindParameter(std::string_view name) const;
    int FindState(std::string_view name) const;
    bool Holds(const Transition& t) const;
    // A state began or the machine restarted: a new serial, and the transition search resumes.
    void NoteStateChanged() const;
    void ReportUnknownParameter(std::string_view name) const;

    AnimatorController _controller;
    bool _applyRootMotion = true;
    bool _alwaysAnimate = false;
    float _speed = 1.0f;
    float _unseenSeconds = 0.0f;
    double _asleepSince = 0.0;

    // Built from _controller.
    mutable bool _built = false;
    mutable std::vector<Condition> _conditions;
    mutable std::vector<Transition> _transitions;
    mutable std::vector<char> _parameterIsTrigger;
    mutable std::vector<char> _values;  // bools, and triggers that are set
    mutable int _state = -1;
    mutable float _stateTime = 0.0f;
    mutable std::uint64_t _stateSerial = 0;
    // Per state, the transitions tried from it: those from "ANY" first, then its own, each in
    // list order (indices into _transitions; _stateTries[s] .. _stateTries[s + 1] in _tries).
    mutable std::vector<std::uint32_t> _tries;
    mutable std::vector<std::uint32_t> _stateTries;
    // Per state: one of its transitions waits for an exit time, so time alone can fire it.
    mutable std::vector<char> _stateWaitsOnTime;
    // No transition held at the last evaluation and none can fire by time alone: until a
    // parameter changes or the state does, none can hold, and the search is skipped.
    mutable bool _settled = false;
    glm::vec3 _deltaPosition{0.0f};
    mutable bool _reportedUnknown = false;
};

}  // namespace engine
