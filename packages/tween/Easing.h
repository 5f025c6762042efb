#pragma once
// The easing curves as plain functions of progress: 0 at the start of a cycle, 1 at its end.
// Stateless; every tween calls it once per frame.
#include "packages/tween/Ease.h"

namespace tween {

// The shape of the PUNCH curve: vibrato is the number of swings over the whole duration
// (at least 1), elasticity how far the swings that go back past the start reach (0: never
// past the start, 1: as far as the swing before).
struct PunchShape {
    static constexpr int DEFAULT_VIBRATO = 5;
    static constexpr float DEFAULT_ELASTICITY = 1.0f;
    int vibrato = DEFAULT_VIBRATO;
    float elasticity = DEFAULT_ELASTICITY;
};

class Easing {
public:
    // The eased fraction of the way from start to target at progress t (clamped to [0, 1]).
    // Every curve gives 0 at t = 0; all but PUNCH give 1 at t = 1, PUNCH gives 0 there.
    static float Evaluate(Ease ease, float t, PunchShape punch = {});
};

}  // namespace tween
