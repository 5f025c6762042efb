#pragma once
// Tween: values that move over time, for the game's pulses, pops and drops.
//
// What it is for: moving a transform's local scale, world position or local position to a
// target over a duration, or any float or vector through a setter; each with an easing (the
// default is OUT_QUAD, see Ease.h), a punch easing that swings out and settles back on the
// start, a delay, loops that restart or ping-pong (a count, or -1 for ever), a completion
// callback, and cancelling every tween of an object at once.
// Depends on: engine (Runtime's TWEENS phase, step 8 of the frame; Time; handles to objects).
// Time: game time by default, so a time scale of 0 freezes tweens and a test's fixed step
// drives them exactly; a tween can ask for real time instead. A tween started before step 8
// of a frame advances in that same frame; one started during step 8 (from a completion
// callback) begins in the next.
// Limits: start values are taken when a tween begins to play (after its delay), so two
// tweens on one property fight and the later one wins each frame; a duration of 0 or less
// jumps to the end at the first step, whatever the loops; no rotation or colour tweens.
// It does not: keep objects alive (a tween whose object is destroyed ends silently, without
// its callback), sequence tweens, run off the main thread, or tween without a running engine
// (every call then returns an inactive Tween).
#include <functional>

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "packages/tween/Ease.h"
#include "packages/tween/Easing.h"
#include "packages/tween/LoopType.h"
#include "packages/tween/Tween.h"

namespace tween {

class Tweens {
public:
    // Transform tweens: from the value the transform has when the tween starts, to `to`.
    static Tween ScaleTo(engine::Transform& target, const glm::vec3& to, float seconds);
    static Tween MoveTo(engine::Transform& target, const glm::vec3& worldTo, float seconds);
    static Tween LocalMoveTo(engine::Transform& target, const glm::vec3& localTo, float seconds);
    // A pulse of the local scale by `punch` (added to the current scale at the peak) that
    // settles back on the scale it started from: a ScaleTo with the PUNCH easing.
    static Tween PunchScale(engine::Transform& target, const glm::vec3& punch, float seconds,
                            int vibrato = PunchShape::DEFAULT_VIBRATO,
                            float elasticity = PunchShape::DEFAULT_ELASTICITY);

    // Anything else, through a setter called each frame with the current value. An owner,
    // when given, ties the tween to that object: killed with it, ended when it is destroyed.
    static Tween To(std::function<void(float)> setter, float from, float to, float seconds,
                    engine::GameObject* owner = nullptr);
    static Tween ToVector(std::function<void(const glm::vec3&)> setter, const glm::vec3& from, const glm::vec3& to,
                          float seconds, engine::GameObject* owner = nullptr);

    // Ends every tween that moves or belongs to the object, where it stands (or, with
    // complete, at its end value with its callback). Returns how many ended.
    static int Kill(const engine::GameObject& object, bool complete = false);
    static int Kill(const engine::Transform& target, bool complete = false) {
        return Kill(target.GetGameObject(), complete);
    }
    static int KillAll();

    static int CountOf(const engine::GameObject& object);
    static int ActiveCount();
};

}  // namespace tween
