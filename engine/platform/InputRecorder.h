#pragma once
// Writes down a run as it is played: every pointer and app event the platform applies, by
// frame, and (for a run in a window) each frame's time step, so that the input file it saves
// replays the run headless to the same end state. Owned by the app for one run; the platform
// holds a plain pointer to it while the run lasts.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/platform/InputScript.h"

namespace engine {

class InputRecorder {
public:
    void Record(const InputEvent& event) { _events.push_back(event); }
    void RecordStep(float seconds) { _steps.push_back(seconds); }

    // The input file's object form. `lastFrame` is the last frame run: a quit there ends the
    // replay where the run ended. `fixedDt` 0 writes the recorded frame steps instead.
    std::string Text(std::uint32_t seed, int screenWidth, int screenHeight, float fixedDt, long long lastFrame) const;
    // false with one line in `error` when the file cannot be written.
    bool Save(const std::string& path, std::uint32_t seed, int screenWidth, int screenHeight, float fixedDt,
              long long lastFrame, std::string& error) const;

private:
    std::vector<InputEvent> _events;
    std::vector<float> _steps;
};

}  // namespace engine
