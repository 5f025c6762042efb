#include "app/WebGameApp.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include <fmt/format.h>

#include "app/GameStart.h"
#include "app/HostScope.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/platform/WebHost.h"
#include "engine/platform/WebPlatform.h"
#include "engine/scene/FileSceneSource.h"
#include "game/flow/FileDataHandler.h"
#include "packages/haptics/HapticBackendScope.h"
#include "packages/haptics/WebVibrationBackend.h"

namespace jetline {
namespace {

// Everything the page's game needs, in the order it is made.
struct PageGame {
    engine::WebHost host;
    HostScope installed{host};
    haptics::HapticBackendScope vibration{
        std::make_shared<haptics::WebVibrationBackend>(&engine::WebHost::Vibrate, engine::WebHost::CanVibrate())};
    std::unique_ptr<engine::Runtime> runtime;
    // The page's OpenAL is Web Audio; the browser holds it silent until the first touch or
    // key, when the library resumes it.
    std::unique_ptr<engine::AudioSystem> audio;
    std::unique_ptr<engine::WebPlatform> platform;
};

}  // namespace

int WebGameApp::Start() {
    // Kept for the page's life: the frame callback runs on it after Start returns.
    auto* game = new PageGame();
    game->host.SetStoreFailedHandler([game](const std::string& reason) {
        // The same line as a save the desktop's disk refused.
        engine::Log::Error(fmt::format("{}{}\nIOException: the browser refused to store it ({}); play goes on.",
                                       FileDataHandler::SAVE_ERROR, game->host.LastWritten(), reason));
    });
    // Each page load draws differently (the freed characters' looks, their dances).
    engine::Random::InitState(static_cast<std::uint32_t>(
        std::chrono::high_resolution_clock::now().time_since_epoch().count()));
    auto scenes = GameStart::LoadScenes();
    if (!scenes) {
        engine::WebHost::ShowPageMessage(DAMAGED_FILES_MESSAGE);
        return 1;
    }
    game->runtime = std::make_unique<engine::Runtime>();
    engine::AudioOptions audioOptions;
    audioOptions.output = true;
    game->audio = std::make_unique<engine::AudioSystem>(*game->runtime, audioOptions);
    std::string error;
    game->platform = engine::WebPlatform::Create(CANVAS, error);
    if (!game->platform) {
        engine::Log::Error(error);
        engine::WebHost::ShowPageMessage(error);
        return 1;
    }
    if (!GameStart::StartFirstScene(*game->runtime, scenes, {})) {
        engine::WebHost::ShowPageMessage(DAMAGED_FILES_MESSAGE);
        return 1;
    }
    game->runtime->SetPlatform(game->platform.get());
    game->platform->RealElapsed();  // starts the clock
    game->host.RunFrames([game] {
        game->runtime->Step(game->platform->RealElapsed());
        return !engine::Application::IsQuitRequested();
    });
    return 0;
}

}  // namespace jetline
