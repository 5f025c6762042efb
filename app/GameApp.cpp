#include "app/GameApp.h"

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <vector>

#include <fmt/format.h>

#include "app/AllocationCounter.h"
#include "app/GameStart.h"
#include "app/HostScope.h"
#include "app/QuitSignals.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Application.h"
#include "engine/core/FrameStats.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/platform/DesktopHost.h"
#include "engine/platform/DevPanel.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/platform/InputRecorder.h"
#include "engine/platform/WindowPlatform.h"
#include "engine/scene/FileSceneSource.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/BackgroundWriter.h"
#include "engine/storage/PersistentData.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/Resources.h"
#include "game/flow/EndState.h"
#include "packages/haptics/HapticBackendScope.h"
#include "packages/haptics/SdlRumbleBackend.h"

namespace jetline {
namespace {

constexpr long long SHORT_SESSION_FRAMES = 600;
// Names a WAV file that receives the game's mix instead of the speakers, in game time.
constexpr const char* AUDIO_CAPTURE_VARIABLE = "JETLINE_AUDIO_CAPTURE";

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

// One frame of a window run; a recording keeps the step the frame really took.
void Step(engine::Runtime& runtime, float realElapsed, engine::InputRecorder* recorder) {
    if (recorder) recorder->RecordStep(engine::Time::FixedStep() > 0.0f ? engine::Time::FixedStep() : realElapsed);
    runtime.Step(realElapsed);
}

bool Running(engine::Runtime& runtime, long long limit) {
    // An interrupt or a termination request ends the run between frames, as a quit does (so a
    // --stats line is still written).
    if (const int signal = QuitSignals::Received(); signal != 0 && !engine::Application::IsQuitRequested()) {
        engine::Log::Info(fmt::format("{} received; the game stops as on quit.", QuitSignals::Name(signal)));
        engine::Application::Quit();
    }
    return !engine::Application::IsQuitRequested() && (limit < 0 || runtime.FramesRun() < limit);
}

// A run played in a window replays with each frame's own step, then the fixed one.
void RunHeadless(engine::Host& host, engine::Runtime& runtime, engine::InputScript script, float step,
                 bool useFrameSteps, long long limit, engine::InputRecorder* recorder) {
    const std::vector<float> frameSteps = useFrameSteps ? std::move(script.frameSteps) : std::vector<float>();
    engine::HeadlessPlatform headless(std::move(script));
    headless.SetRecorder(recorder);
    runtime.SetPlatform(&headless);
    host.RunFrames([&] {
        if (!Running(runtime, limit)) return false;
        const auto frame = static_cast<std::size_t>(runtime.FramesRun());
        const float dt = frame < frameSteps.size() ? frameSteps[frame] : step;
        engine::Time::SetFixedStep(frame < frameSteps.size() ? 0.0f : step);
        if (recorder) recorder->RecordStep(dt);
        runtime.Step(dt);
        return true;
    });
    runtime.SetPlatform(nullptr);
}

// False when a screenshot was asked for and none was written (its one error line is out).
bool RunWindowed(engine::Host& host, engine::Runtime& runtime, engine::WindowPlatform& window,
                 engine::InputScript script, const CommandLine& options, long long limit,
                 engine::InputRecorder* recorder) {
    window.SetInputScript(std::move(script));
    window.SetRecorder(recorder);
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
        Step(runtime, window.RealElapsed(), recorder);
        return true;
    });
    // With no frame limit, or a run that ended before its last frame, the frame shown last.
    if (!shot.empty() && !window.ScreenshotWritten()) {
        window.RequestScreenshot(shot);
        Step(runtime, window.RealElapsed(), recorder);
    }
    window.SetRecorder(nullptr);
    runtime.SetPlatform(nullptr);
    if (shot.empty()) return true;
    if (!window.ScreenshotWritten()) {
        engine::Log::Error(fmt::format("No frame was drawn for the screenshot {}; none was written.", shot));
        return false;
    }
    return *window.ScreenshotWritten();
}

}  // namespace

int GameApp::Run(const CommandLine& options) {
    const QuitSignals signals;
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

    // The recording is opened before the run, so a path that cannot be written is a bad
    // command line, not a run lost at its end.
    std::optional<engine::InputRecorder> recorder;
    if (!options.recordFile.empty()) {
        std::ofstream probe(options.recordFile, std::ios::binary | std::ios::trunc);
        if (!probe) {
            engine::Log::Error(fmt::format("Cannot write the recording {}; check the folder exists and is writable.",
                                           options.recordFile));
            return EXIT_BAD_INPUT;
        }
        recorder.emplace();
    }

    // Each launch draws differently (the freed characters' looks, their dances) unless the run
    // is to be reproducible: a seed given, or one recorded (which picks its seed here and
    // writes it down, so the replay draws alike).
    std::optional<std::uint32_t> seed = options.seed ? options.seed : script.seed;
    const std::uint32_t seedValue = seed.value_or(static_cast<std::uint32_t>(
        std::chrono::high_resolution_clock::now().time_since_epoch().count()));
    if (recorder) seed = seedValue;
    engine::Random::InitState(seedValue);
    auto scenes = GameStart::LoadScenes();
    if (!scenes) return EXIT_RUN_FAILED;

    // Vibration on desktop is a game controller's rumble; it outlives the engine's teardown.
    haptics::HapticBackendScope rumble(std::make_shared<haptics::SdlRumbleBackend>());
    engine::Runtime runtime;
    // The run's own settings go to its context, which starts with the host's.
    if (!options.dataDir.empty()) engine::PersistentData::SetPath(options.dataDir);
    if (options.dev) engine::Application::SetDevelopmentBuild(true);
    engine::Random::SetRunSeed(seed);
    int screenWidth = options.screenWidth;
    int screenHeight = options.screenHeight;
    if (!options.screenGiven && script.screen) {
        screenWidth = script.screen->width;
        screenHeight = script.screen->height;
    }
    engine::Input::SetScreenSize(screenWidth, screenHeight);
    // A scene asked for by name and missing from the list is a bad command line; the game's own
    // start scene missing, or a listed scene that would not load, is a failed run.
    if (!GameStart::StartFirstScene(runtime, scenes, options.scene)) {
        return options.scene.empty() ? EXIT_RUN_FAILED : EXIT_BAD_INPUT;
    }
    if (!engine::SceneManager::GetActiveScene()) return EXIT_RUN_FAILED;

    long long limit = options.frames.value_or(-1);
    std::unique_ptr<engine::WindowPlatform> window;
    if (!options.headless) {
        engine::WindowOptions windowOptions;
        windowOptions.width = screenWidth;
        windowOptions.height = screenHeight;
        std::string error;
        window = engine::WindowPlatform::Create(windowOptions, error);
        if (!window) {
            if (limit < 0) limit = SHORT_SESSION_FRAMES;
            engine::Log::Info(fmt::format("{} Running a short headless session of {} frames instead.", error, limit));
        }
    }
    // Sound comes with a window; a headless run is heard only through a capture.
    engine::AudioOptions audioOptions;
    audioOptions.output = window != nullptr;
    if (const char* capture = std::getenv(AUDIO_CAPTURE_VARIABLE); capture && *capture) {
        audioOptions.captureFile = capture;
    }
    engine::AudioSystem audio(runtime, audioOptions);
    std::unique_ptr<engine::FrameStats> stats;
    if (options.stats) {
        stats = std::make_unique<engine::FrameStats>();
        engine::FrameStats::SetAllocationCounter(&CountedAllocations);
        runtime.SetFrameStats(stats.get());
    }
    engine::InputRecorder* recording = recorder ? &*recorder : nullptr;
    float recordedStep = 0.0f;  // 0: the recording keeps each frame's step
    bool screenshotKept = true;
    if (window) {
        screenshotKept = RunWindowed(host, runtime, *window, std::move(script), options, limit, recording);
        recordedStep = options.fixedDt.value_or(0.0f);
    } else {
        if (!options.screenshotFile.empty()) {
            engine::Log::Error("--screenshot needs the window backend; no screenshot was written.");
            screenshotKept = false;
        }
        const bool frameSteps = !options.fixedDt && !script.frameSteps.empty();
        const float step = options.fixedDt.value_or(script.fixedDt.value_or(DEFAULT_HEADLESS_STEP));
        if (!frameSteps) recordedStep = step;
        RunHeadless(host, runtime, std::move(script), step, frameSteps, limit, recording);
    }
    // A quit (or a signal, which quits) waits for the saves still being written.
    engine::BackgroundWriter::FlushCurrent();
    if (stats) {
        runtime.SetFrameStats(nullptr);
        engine::Log::Info(stats->Summary());
    }
    // Where the run ended, so a replay of its recording can be checked against it.
    engine::Log::Info(EndState::Line());
    // The folder was checked at the start; a full disk shows only now, and the run asked for a
    // recording it did not get.
    bool recordingKept = true;
    if (recorder) {
        std::string error;
        if (!recorder->Save(options.recordFile, seedValue, screenWidth, screenHeight, recordedStep,
                            runtime.FramesRun(), error)) {
            engine::Log::Error(error);
            recordingKept = false;
        }
    }

    // Preferences changed during the run are kept (the game saves its own progress itself).
    if (engine::PlayerPrefs::HasUnsavedChanges()) engine::PlayerPrefs::Save();
    return screenshotKept && recordingKept ? EXIT_OK : EXIT_RUN_FAILED;
}

}  // namespace jetline
