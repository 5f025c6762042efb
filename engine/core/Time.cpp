/*
 * Advances the current context's clocks by one frame.
 */
#include "engine/core/Time.h"

namespace engine {

void Time::BeginFrame(float realElapsed) {
    TimeState& s = S();
    s.unscaledDeltaTime = s.fixedStep > 0.0f ? s.fixedStep : realElapsed;
    s.deltaTime = s.unscaledDeltaTime * s.timeScale;
    s.time += s.deltaTime;
    // Sums fixed steps, when set, not real elapsed time.
    s.realtime += s.unscaledDeltaTime;
    ++s.frameCount;
}

}  // namespace engine
