#pragma once
// Frame time for the running engine: frame time = real elapsed time (or the fixed step)
// multiplied by the time scale. Game time (Time()) advances by the scaled frame time, so it
// stands still at time scale 0. Reset by each new Runtime.
namespace engine {

class Time {
public:
    static float DeltaTime() { return _deltaTime; }
    static float UnscaledDeltaTime() { return _unscaledDeltaTime; }
    static double GameTime() { return _time; }
    static double RealtimeSinceStartup() { return _realtime; }
    static float TimeScale() { return _timeScale; }
    static void SetTimeScale(float scale) { _timeScale = scale < 0.0f ? 0.0f : scale; }
    static long long FrameCount() { return _frameCount; }
    // A fixed step (> 0) replaces the real elapsed time; 0 uses real time.
    static float FixedStep() { return _fixedStep; }
    static void SetFixedStep(float seconds) { _fixedStep = seconds > 0.0f ? seconds : 0.0f; }

    // Engine use: begins a frame with the real seconds since the last one.
    static void BeginFrame(float realElapsed);
    static void Reset();

private:
    static inline float _deltaTime = 0.0f;
    static inline float _unscaledDeltaTime = 0.0f;
    static inline double _time = 0.0;
    static inline double _realtime = 0.0;
    static inline float _timeScale = 1.0f;
    static inline float _fixedStep = 0.0f;
    static inline long long _frameCount = 0;
};

}  // namespace engine
