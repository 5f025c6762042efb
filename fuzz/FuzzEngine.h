#pragma once
// A fresh engine for one fuzz input, as the headless game runs it: a Runtime with the
// headless backend and a fixed step. Frames(n) plays n frames; the engine goes with it.
#include "engine/core/Runtime.h"
#include "engine/platform/HeadlessPlatform.h"

namespace fuzzing {

class FuzzEngine {
public:
    FuzzEngine();
    ~FuzzEngine();
    FuzzEngine(const FuzzEngine&) = delete;
    FuzzEngine& operator=(const FuzzEngine&) = delete;

    void Frames(int n);
    engine::Runtime& GetRuntime() { return _runtime; }

    static constexpr float STEP = 1.0f / 60.0f;

private:
    engine::Runtime _runtime;
    engine::HeadlessPlatform _platform;
};

}  // namespace fuzzing
