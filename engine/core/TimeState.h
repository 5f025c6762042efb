#pragma once
// What Time reports, for one engine context.
namespace engine {

struct TimeState {
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    double time = 0.0;
    double realtime = 0.0;
    float timeScale = 1.0f;
    float fixedStep = 0.0f;
    long long frameCount = 0;
};

}  // namespace engine
