#pragma once
// The headless backend: no window, a fixed step, pointer and app events from a script.
// Used by tests and automation (jetline --headless).
#include "engine/core/Platform.h"
#include "engine/platform/InputRecorder.h"
#include "engine/platform/InputScript.h"

namespace engine {

class HeadlessPlatform : public Platform {
public:
    explicit HeadlessPlatform(InputScript script = {}) : _script(std::move(script)) {}
    void PollEvents(Runtime& runtime) override;
    InputScript& Script() { return _script; }
    // Every applied event is written down there too (nullptr: none); it outlives the run.
    void SetRecorder(InputRecorder* recorder) { _recorder = recorder; }

private:
    InputScript _script;
    InputRecorder* _recorder = nullptr;
};

// Applies one event to Input and the Runtime (shared by every backend that replays scripts),
// writing it down first when a recorder is given.
void ApplyInputEvent(Runtime& runtime, const InputEvent& event, InputRecorder* recorder = nullptr);

}  // namespace engine
