#pragma once
// Application-wide state: the development-build flag (default from the build preset, set by
// --dev or a test), the target frame rate, cursor visibility, pause state and quitting.
// Each Runtime has its own (EngineContext).
#include "engine/core/EngineContext.h"

namespace engine {

class Application {
public:
    static bool IsDevelopmentBuild() { return S().developmentBuild; }
    static void SetDevelopmentBuild(bool value) { S().developmentBuild = value; }
    static constexpr bool DEFAULT_DEVELOPMENT_BUILD = ApplicationState::DEFAULT_DEVELOPMENT_BUILD;

    // -1: the platform's default pacing.
    static int TargetFrameRate() { return S().targetFrameRate; }
    static void SetTargetFrameRate(int fps) { S().targetFrameRate = fps; }

    static bool CursorVisible() { return S().cursorVisible; }
    static void SetCursorVisible(bool visible) { S().cursorVisible = visible; }

    static bool IsPaused() { return S().paused; }
    static bool IsQuitRequested() { return S().quitRequested; }
    static void Quit() { S().quitRequested = true; }

    // Engine use.
    static void SetPaused(bool paused) { S().paused = paused; }

private:
    static ApplicationState& S() { return EngineContext::Current().application; }
};

}  // namespace engine
