#include "engine/core/Time.h"

namespace engine {

void Time::BeginFrame(float realElapsed) {
    _unscaledDeltaTime = _fixedStep > 0.0f ? _fixedStep : realElapsed;
    _deltaTime = _unscaledDeltaTime * _timeScale;
    _time += _deltaTime;
    _realtime += _unscaledDeltaTime;
    ++_frameCount;
}

void Time::Reset() {
    _deltaTime = 0.0f;
    _unscaledDeltaTime = 0.0f;
    _time = 0.0;
    _realtime = 0.0;
    _timeScale = 1.0f;
    _fixedStep = 0.0f;
    _frameCount = 0;
}

}  // namespace engine
