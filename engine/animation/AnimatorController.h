#pragma once
// The data of an animator's state machine as a scene file holds it: parameters, states and
// transitions, all by name. Plain records owned by their Animator, which checks them and
// turns the names into indices when it wakes (see Animator.h for the rules they follow).
#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/FieldVisitor.h"

namespace engine {

// "type" is "BOOL" or "TRIGGER"; a bool starts at "default", a trigger unset.
struct AnimatorParameter {
    std::string name;
    std::string type = "BOOL";
    bool defaultValue = false;
    bool operator==(const AnimatorParameter&) const = default;
    void VisitFields(FieldVisitor& v) {
        v.Field("name", name);
        v.Field("type", type);
        v.Field("default", defaultValue);
    }
};

// A clip of `length` seconds that loops (or holds its last frame) and moves the object by
// `velocity` units per second in the object's own axes (+z forward) while it plays.
struct AnimatorState {
    std::string name;
    float length = 1.0f;
    bool loop = true;
    float speed = 1.0f;
    glm::vec3 velocity{0.0f};
    bool operator==(const AnimatorState&) const = default;
    void VisitFields(FieldVisitor& v) {
        v.Field("name", name);
        v.Field("length", length);
        v.Field("loop", loop);
        v.Field("speed", speed);
        v.Field("velocity", velocity);
    }
};

// "mode" is "IF" (the bool is true, or the trigger is set) or "IF_NOT" (the bool is false).
struct AnimatorCondition {
    std::string parameter;
    std::string mode = "IF";
    bool operator==(const AnimatorCondition&) const = default;
    void VisitFields(FieldVisitor& v) {
        v.Field("parameter", parameter);
        v.Field("mode", mode);
    }
};

// From a state (or "ANY": from whichever state plays) to another, when every condition
// holds and, with hasExitTime, once the state has played `exitTime` of its length.
struct AnimatorTransition {
    std::string from;
    std::string to;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1.0f;
    bool operator==(const AnimatorTransition&) const = default;
    void VisitFields(FieldVisitor& v) {
        v.Field("from", from);
        v.Field("to", to);
        v.Field("conditions", conditions);
        v.Field("hasExitTime", hasExitTime);
        v.Field("exitTime", exitTime);
    }
};

struct AnimatorController {
    static constexpr const char* ANY_STATE = "ANY";

    std::string defaultState;  // empty: the first state
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    bool operator==(const AnimatorController&) const = default;
    void VisitFields(FieldVisitor& v) {
        v.Field("defaultState", defaultState);
        v.Field("parameters", parameters);
        v.Field("states", states);
        v.Field("transitions", transitions);
    }
};

}  // namespace engine
