#pragma once
// Frame time for the running engine: frame time = real elapsed time (or the fixed step)
// multiplied by the time scale. Game time (Time()) advances by the scaled frame time, so it
// stands still at time scale 0. Each Runtime has its own (EngineContext).
#include "engine/core/EngineContext.h"

namespace engine {

class Time {
public:
    static float DeltaTime() { return S().deltaTime; }
    static float UnscaledDeltaTime() { return S().unscaledDeltaTime; }
    static double GameTime() { return S().time; }
    static double RealtimeSinceStartup() { return S().realtime; }
    static float TimeScale() { return S().timeScale; }
    static void SetTimeScale(float scale) { S().timeScale = scale < 0.0f ? 0.0f : scale; }
    static long long FrameCount() { return S().frameCount; }
    // A fixed step (> 0) replaces the real elapsed time; 0 uses real time.
    static float FixedStep() { return S().fixedStep; }
    static void SetFixedStep(float seconds) { S().fixedStep = seconds > 0.0f ? seconds : 0.0f; }

    // Engine use: begins a frame with the real seconds since the last one.
    static void BeginFrame(float realElapsed);

private:
    static TimeState& S() { return EngineContext::Current().time; }
};

}  // namespace engine
