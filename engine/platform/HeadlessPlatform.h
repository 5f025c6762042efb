#pragma once
// The headless backend: no window, a fixed step, pointer and app events from a script.
// Used by tests and automation (jetline --headless).
#include "engine/core/Platform.h"
#include "engine/platform/InputScript.h"

namespace engine {

class HeadlessPlatform : public Platform {
public:
    explicit HeadlessPlatform(InputScript script = {}) : _script(std::move(script)) {}
    void PollEvents(Runtime& runtime) override;
    InputScript& Script() { return _script; }

private:
    InputScript _script;
};

// Applies one event to Input and the Runtime (shared by every backend that replays scripts).
void ApplyInputEvent(Runtime& runtime, const InputEvent& event);

}  // namespace engine
