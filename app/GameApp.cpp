#include "app/GameApp.h"

#include <fstream>
#include <memory>

#include <fmt/format.h>

#include "app/GameStart.h"
#include "app/HostScope.h"
#include "engine/core/Application.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/platform/DesktopHost.h"
#include "engine/platform/DevPanel.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/platform/WindowPlatform.h"
#include "engine/scene/FileSceneSource.h"
#include "engine/storage/PersistentData.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/Resources.h"
#include "packages/haptics/HapticBackendScope.h"
#include "packages/haptics/SdlRumbleBackend.h"

namespace jetline {
namespace {

constexpr long long SHORT_SESSION_FRAMES = 600;

// Writes every log line to a file as well, for as long as it lives.
class LogFile {
public:
    bool Open(const std::string& path) {
        _out.open(path, std::ios::app);
        if (!_out) return false;
        _token = engine::Log::AddSink([this](engine::LogLevel level, std::string_view text) {
            _out << '[' << engine::Log::LevelName(level) << "] " << text << '\n';
            _out.flush();
        });
        return true;
    }
    ~LogFile() {
        if (_token) engine::Log::RemoveSink(_token);
    }

private:
    std::ofstream _out;
    int _token = 0;
};

bool Running(engine::Runtime& runtime, long long limit) {
    return !engine::Application::IsQuitRequested() && (limit < 0 || runtime.FramesRun() < limit);
}

void RunHeadless(engine::Host& host, engine::Runtime& runtime, engine::InputScript script, float step,
                 long long limit) {
    engine::HeadlessPlatform headless(std::move(script));
    runtime.SetPlatform(&headless);
    engine::Time::SetFixedStep(step);
    host.RunFrames([&] {
        if (!Running(runtime, limit)) return false;
        runtime.Step(step);
        return true;
    });
    runtime.SetPlatform(nullptr);
}

void RunWindowed(engine::Host& host, engine::Runtime& runtime, engine::WindowPlatform& window,
                 engine::InputScript script, const CommandLine& options, long long limit) {
    window.SetInputScript(std::move(script));
    runtime.SetPlatform(&window);
    if (options.fixedDt) engine::Time::SetFixedStep(*options.fixedDt);
    if (options.devPanel) {
        if (!engine::Application::IsDevelopmentBuild()) {
            engine::Log::Error("--dev-panel needs a development build (--dev); the game runs without it.");
        } else if (engine::DevPanel* panel = window.Panel()) {
            panel->SetShown(true);
        }
    }
    const std::string& shot = options.screenshotFile;
    window.RealElapsed();  // starts the clock
    host.RunFrames([&] {
        if (!Running(runtime, limit)) return false;
        // A screenshot is taken of the frame after the request: ask before the last one.
        if (!shot.empty() && limit > 0 && runtime.FramesRun() == limit - 1) window.RequestScreenshot(shot);
        runtime.Step(window.RealElapsed());
        return true;
    });
    if (!shot.empty() && limit < 0) {
        window.RequestScreenshot(shot);
        runtime.Step(window.RealElapsed());
    }
    runtime.SetPlatform(nullptr);
}

}  // namespace

int GameApp::Run(const CommandLine& options) {
    engine::DesktopHost host;
    HostScope installed(host);
    LogFile logFile;
    if (!options.logFile.empty() && !logFile.Open(options.logFile)) {
        engine::Log::Error(
            fmt::format("Cannot open log file {}; check the folder exists and is writable.", options.logFile));
        return EXIT_BAD_INPUT;
    }

    engine::InputScript script;
    if (!options.inputFile.empty()) {
        std::string error;
        auto loaded = engine::InputScript::LoadFile(options.inputFile, error);
        if (!loaded) {
            engine::Log::Error(error);
            return EXIT_BAD_INPUT;
        }
        script = std::move(*loaded);
    }

    if (!options.dataDir.empty()) engine::PersistentData::SetPath(options.dataDir);
    auto scenes = GameStart::LoadScenes();
    if (!scenes) return EXIT_START_FAILED;

    // Vibration on desktop is a game controller's rumble; it outlives the engine's teardown.
    haptics::HapticBackendScope rumble(std::make_shared<haptics::SdlRumbleBackend>());
    engine::Runtime runtime;
    if (!GameStart::StartFirstScene(runtime, scenes, options)) return EXIT_BAD_INPUT;

    long long limit = options.frames.value_or(-1);
    std::unique_ptr<engine::WindowPlatform> window;
    if (!options.headless) {
        engine::WindowOptions windowOptions;
        windowOptions.width = options.screenWidth;
        windowOptions.height = options.screenHeight;
        std::string error;
        window = engine::WindowPlatform::Create(windowOptions, error);
        if (!window) {
            if (limit < 0) limit = SHORT_SESSION_FRAMES;
            engine::Log::Info(fmt::format("{} Running a short headless session of {} frames instead.", error, limit));
        }
    }
    if (window) {
        RunWindowed(host, runtime, *window, std::move(script), options, limit);
    } else {
        if (!options.screenshotFile.empty()) {
            engine::Log::Error("--screenshot needs the window backend; no screenshot was written.");
        }
        RunHeadless(host, runtime, std::move(script), options.fixedDt.value_or(DEFAULT_HEADLESS_STEP), limit);
    }

    // Preferences changed during the run are kept (the game saves its own progress itself).
    if (engine::PlayerPrefs::HasUnsavedChanges()) engine::PlayerPrefs::Save();
    return EXIT_OK;
}

}  // namespace jetline
