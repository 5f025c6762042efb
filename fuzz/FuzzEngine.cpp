/*
 * Attaches the headless platform to a runtime and plays frames of one fixed length.
 */
#include "fuzz/FuzzEngine.h"

#include "engine/core/Time.h"

namespace fuzzing {

FuzzEngine::FuzzEngine() {
    engine::Time::SetFixedStep(STEP);
    _runtime.SetPlatform(&_platform);
}

// _platform is declared last and so destroyed first; detaching it here keeps the runtime from
// outliving a platform it still points to.
FuzzEngine::~FuzzEngine() { _runtime.SetPlatform(nullptr); }

void FuzzEngine::Frames(int n) {
    for (int i = 0; i < n; ++i) _runtime.Step(STEP);
}

}  // namespace fuzzing
