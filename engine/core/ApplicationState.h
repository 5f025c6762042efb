#pragma once
// What Application reports, for one engine context.
namespace engine {

struct ApplicationState {
    static constexpr bool DEFAULT_DEVELOPMENT_BUILD = JETLINE_DEV_DEFAULT;

    bool developmentBuild = DEFAULT_DEVELOPMENT_BUILD;
    int targetFrameRate = -1;  // the platform's default pacing
    bool cursorVisible = true;
    bool paused = false;
    bool quitRequested = false;
};

}  // namespace engine
