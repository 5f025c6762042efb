#pragma once
// Application-wide state: the development-build flag (default from the build preset, set by
// --dev or a test), the target frame rate, cursor visibility, pause state and quitting.
// Reset by each new Runtime.
namespace engine {

class Application {
public:
    static bool IsDevelopmentBuild() { return _developmentBuild; }
    static void SetDevelopmentBuild(bool value) { _developmentBuild = value; }
    static constexpr bool DEFAULT_DEVELOPMENT_BUILD = JETLINE_DEV_DEFAULT;

    // -1: the platform's default pacing.
    static int TargetFrameRate() { return _targetFrameRate; }
    static void SetTargetFrameRate(int fps) { _targetFrameRate = fps; }

    static bool CursorVisible() { return _cursorVisible; }
    static void SetCursorVisible(bool visible) { _cursorVisible = visible; }

    static bool IsPaused() { return _paused; }
    static bool IsQuitRequested() { return _quitRequested; }
    static void Quit() { _quitRequested = true; }

    // Engine use.
    static void SetPaused(bool paused) { _paused = paused; }
    static void Reset();

private:
    static inline bool _developmentBuild = DEFAULT_DEVELOPMENT_BUILD;
    static inline int _targetFrameRate = -1;
    static inline bool _cursorVisible = true;
    static inline bool _paused = false;
    static inline bool _quitRequested = false;
};

inline void Application::Reset() {
    _developmentBuild = DEFAULT_DEVELOPMENT_BUILD;
    _targetFrameRate = -1;
    _cursorVisible = true;
    _paused = false;
    _quitRequested = false;
}

}  // namespace engine
