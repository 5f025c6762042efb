#pragma once
// The easing curves a tween can follow, by the names scene code and designers use for them.
// OUT_QUAD is the default: a quick start and a soft landing suits the pops and drops the
// screens and obstacles want, and it never overshoots the target.
namespace tween {

enum class Ease {
    LINEAR,
    IN_QUAD,
    OUT_QUAD,
    IN_OUT_QUAD,
    IN_CUBIC,
    OUT_CUBIC,
    IN_OUT_CUBIC,
    IN_SINE,
    OUT_SINE,
    IN_OUT_SINE,
    IN_BACK,
    OUT_BACK,
    IN_OUT_BACK,
    OUT_ELASTIC,
    OUT_BOUNCE,
    // Leaves the start towards the target, swings back and forth around the start with
    // shrinking amplitude and rests on the start at the end (a pulse).
    PUNCH,
};

inline constexpr Ease DEFAULT_EASE = Ease::OUT_QUAD;

}  // namespace tween
