/*
 * Pushes synthetic SDL events at a window backend and checks what the engine's input, pause, quit,
 * screenshot and fence state show afterwards. Window and mouse events sit in SDL's queue until the
 * next Frames call polls them, so tests push first, run a frame, then read. App lifecycle events
 * take effect inside the push itself, with no frame in between. The creation tests stand apart:
 * they have no fixture window and change the process environment to make window creation fail.
 */
#include <SDL2/SDL.h>

#include "common/Recorder.h"
#include "engine/platform/FrameFences.h"
#include "render/RenderFixture.h"
#include "render/SdlEvents.h"

using testing_support::EventLog;
using testing_support::Mouse;
using testing_support::Push;
using testing_support::Recorder;

namespace {
// The zeroed event carries just its type and window event id, so position and size data read as 0.
void Window(SDL_WindowEventID id) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = id;
    Push(e);
}
// For events that need no data beyond their type. Those a filter consumes still pass Push, since
// SDL_PushEvent then returns 0 and Push fails on negative results only.
void App(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    Push(e);
}
}  // namespace

class WindowPlatform : public testing_support::RenderFixture {};

// SDL reports window units from the top-left; the engine's pointer is pixels from the
// bottom-left. The offscreen window has no high-DPI scaling, so units are pixels.
TEST_F(WindowPlatform, LeftMouseButtonIsThePrimaryPointer) {
    // The positions expected below hold only while one window unit is one pixel, so the test stops
    // here otherwise.
    ASSERT_EQ(window->DrawableWidth(), WIDTH);
    Frames(1);
    EXPECT_EQ(engine::Input::ScreenWidth(), WIDTH);
    EXPECT_EQ(engine::Input::ScreenHeight(), HEIGHT);

    // Row 20 from the top becomes HEIGHT - 20 from the bottom; x is unchanged.
    Mouse(SDL_MOUSEBUTTONDOWN, 10, 20);
    Frames(1);
    EXPECT_TRUE(engine::Input::GetPointerDown());
    EXPECT_TRUE(engine::Input::GetPointer());
    EXPECT_EQ(engine::Input::PointerPosition(), glm::vec2(10, HEIGHT - 20));

    Mouse(SDL_MOUSEMOTION, 30, 50);
    Frames(1);
    EXPECT_FALSE(engine::Input::GetPointerDown()) << "a press lasts one frame";
    EXPECT_TRUE(engine::Input::GetPointer());
    EXPECT_EQ(engine::Input::PointerPosition(), glm::vec2(30, HEIGHT - 50));

    // Both events land in a single frame while the left button is still held, so a backend that
    // ignored the button number would report a release here.
    Mouse(SDL_MOUSEBUTTONDOWN, 40, 40, SDL_BUTTON_RIGHT);
    Mouse(SDL_MOUSEBUTTONUP, 40, 40, SDL_BUTTON_RIGHT);
    Frames(1);
    EXPECT_FALSE(engine::Input::GetPointerUp()) << "other buttons are not the pointer";
    EXPECT_TRUE(engine::Input::GetPointer());

    // No motion event precedes this release, so the new position has to come from the button event
    // itself.
    Mouse(SDL_MOUSEBUTTONUP, 35, 60);
    Frames(1);
    EXPECT_TRUE(engine::Input::GetPointerUp());
    EXPECT_FALSE(engine::Input::GetPointer());
    EXPECT_EQ(engine::Input::PointerPosition(), glm::vec2(35, HEIGHT - 60));
}

TEST_F(WindowPlatform, ReplaysAnInputScriptOnTopOfTheWindow) {
    std::string error;
    // Frame numbers count from the first frame run after this point: nothing on frame 1, the press
    // on frame 2, the release on frame 3. Script y is measured from the top like SDL's, so 30
    // reads back as HEIGHT - 30.
    auto script = engine::InputScript::Parse(R"([{"frame": 2, "type": "down", "x": 12, "y": 30},
                                                 {"frame": 3, "type": "up", "x": 12, "y": 30}])",
                                             "test", error);
    ASSERT_TRUE(script) << error;
    window->SetInputScript(*script);
    Frames(1);
    EXPECT_FALSE(engine::Input::GetPointer());
    Frames(1);
    EXPECT_TRUE(engine::Input::GetPointerDown());
    EXPECT_EQ(engine::Input::PointerPosition(), glm::vec2(12, HEIGHT - 30));
    Frames(1);
    EXPECT_TRUE(engine::Input::GetPointerUp());
}

// One sequence of events and the pause callbacks it must produce, compared in order and number.
struct PauseCase {
    const char* name;
    std::vector<std::function<void()>> events;  // one frame after each
    EventLog expected;
};

class WindowPlatformPause : public WindowPlatform, public ::testing::WithParamInterface<PauseCase> {};

TEST_P(WindowPlatformPause, PausesWhileAwayAndResumesOnReturn) {
    EventLog events;
    auto* listener = Make("Listener")->AddComponent<Recorder>(&events, "game");
    Frames(1);
    // Drops whatever the listener recorded during its first frame, leaving just the callbacks
    // caused by the case's events.
    events.clear();
    for (const auto& send : GetParam().events) {
        send();
        Frames(1);
    }
    // The recorder logs other callbacks too, so only pause and resume entries are kept. Two
    // background events in a row must still give a single Pause, or the lists differ in length.
    EventLog pauses;
    for (const auto& e : events) {
        if (e == "game:Pause" || e == "game:Resume") pauses.push_back(e);
    }
    EXPECT_EQ(pauses, GetParam().expected);
    listener->SetLog(nullptr);  // the runtime outlives this test's log
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WindowPlatformPause,
    ::testing::Values(
        PauseCase{"FocusLostAndRegained",
                  {[] { Window(SDL_WINDOWEVENT_FOCUS_LOST); }, [] { Window(SDL_WINDOWEVENT_FOCUS_GAINED); }},
                  {"game:Pause", "game:Resume"}},
        PauseCase{"MinimisedAndRestored",
                  {[] { Window(SDL_WINDOWEVENT_MINIMIZED); }, [] { Window(SDL_WINDOWEVENT_RESTORED); }},
                  {"game:Pause", "game:Resume"}},
        // Restored but still in the background: only the returning focus resumes.
        PauseCase{"ResumesOnlyWhenEveryReasonIsGone",
                  {[] { Window(SDL_WINDOWEVENT_FOCUS_LOST); }, [] { Window(SDL_WINDOWEVENT_MINIMIZED); },
                   [] { Window(SDL_WINDOWEVENT_RESTORED); }, [] { Window(SDL_WINDOWEVENT_FOCUS_GAINED); }},
                  {"game:Pause", "game:Resume"}},
        PauseCase{"MobileBackgroundAndForeground",
                  {[] { App(SDL_APP_WILLENTERBACKGROUND); }, [] { App(SDL_APP_DIDENTERBACKGROUND); },
                   [] { App(SDL_APP_WILLENTERFOREGROUND); }, [] { App(SDL_APP_DIDENTERFOREGROUND); }},
                  {"game:Pause", "game:Resume"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The OS may suspend the app right after telling it; the pause must not wait for a frame.
TEST_F(WindowPlatform, EnteringTheBackgroundPausesAtOnce) {
    Frames(1);
    App(SDL_APP_WILLENTERBACKGROUND);
    // No frame has run since the push, so the pause must have happened within it.
    EXPECT_TRUE(engine::Application::IsPaused());
    App(SDL_APP_DIDENTERFOREGROUND);
    EXPECT_FALSE(engine::Application::IsPaused());
    SDL_Event e;
    // Peeking counts matching events without removing them. The type range spans SDL's app
    // lifecycle events from terminating to foreground, so 0 means neither pushed event reached the
    // queue.
    EXPECT_EQ(SDL_PeepEvents(&e, 1, SDL_PEEKEVENT, SDL_APP_TERMINATING, SDL_APP_DIDENTERFOREGROUND), 0)
        << "the filter consumes the app events";
}

TEST_F(WindowPlatform, ClosingOrTerminatingAsksToQuit) {
    for (Uint32 type : {Uint32(SDL_QUIT), Uint32(SDL_APP_TERMINATING)}) {
        engine::EngineContext::Current().application.quitRequested = false;  // the next case
        App(type);
        Frames(1);
        EXPECT_TRUE(engine::Application::IsQuitRequested()) << "event " << type;
    }
}

TEST_F(WindowPlatform, AFailedScreenshotIsOneErrorAndTheRunGoesOn) {
    MakeCamera({0, 0, -5}, glm::vec3(0.0f));
    // The folder is never created, so opening the file for writing fails.
    const std::string path = TempPath("missing-folder/shot.png");
    window->RequestScreenshot(path);
    // Three frames but one error: the request is dropped after its failed attempt instead of being
    // retried each frame.
    Frames(3);
    EXPECT_EQ(log.Errors().size(), 1u);
    EXPECT_EQ(log.Count("Screenshot " + path + " not written"), 1);
    EXPECT_FALSE(window->HasPendingScreenshot());
    EXPECT_EQ(runtime.FramesRun(), 3);
}

// The driver may queue frames faster than it draws them: each frame waits for the one two
// back, so no more than two are ever queued, however many are presented.
TEST_F(WindowPlatform, KeepsAtMostTwoFramesInFlight) {
    MakeCamera({0, 0, -5}, glm::vec3(0.0f));
    MakeShape(engine::PrimitiveType::BOX, {0, 0, 0}, {1, 0, 0, 1});
    EXPECT_EQ(window->Fences().InFlight(), 0u);
    Frames(1);
    EXPECT_EQ(window->Fences().InFlight(), 1u);
    for (int i = 0; i < 30; ++i) {
        Frames(1);
        // The loop starts at the second frame, hence i + 2 in the message. From there the count
        // must stay exactly at the limit, neither growing nor falling back.
        ASSERT_EQ(window->Fences().InFlight(), engine::FrameFences::FRAMES_IN_FLIGHT) << "frame " << i + 2;
    }
    // The box covers the centre of the view, so red there shows that waiting on fences did not
    // stop drawing.
    EXPECT_GT(Capture().At(WIDTH / 2, HEIGHT / 2).r, 0) << "frames still reach the screen";
}

// The readout's font comes from the build's assets; a missing copy would turn it off.
TEST_F(WindowPlatform, DevelopmentBuildsShowTheFrameTimeReadout) {
    MakeCamera({0, 0, -5}, glm::vec3(0.0f));
    // Counts near-white pixels in the top-left 40 by 20 block. Rows are numbered from the bottom,
    // so the top 20 start at HEIGHT - 20. The scene is empty, which makes the count 0 until the
    // readout is drawn.
    auto whiteInCorner = [&] {
        const auto frame = Capture();
        int white = 0;
        for (int y = HEIGHT - 20; y < HEIGHT; ++y) {
            for (int x = 0; x < 40; ++x) {
                const auto c = frame.At(x, y);
                white += c.r > 240 && c.g > 240 && c.b > 240;
            }
        }
        return white;
    };
    EXPECT_EQ(whiteInCorner(), 0) << "release builds show no readout";
    // The same window is used before and after, so the switch must take effect while running.
    engine::Application::SetDevelopmentBuild(true);
    EXPECT_GT(whiteInCorner(), 5);
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

// The inputs of one failing creation and a piece of text its error must contain; a 0 by 960
// window, for example, must be reported with "0x960".
struct CreateFailure {
    const char* name;
    const char* driver;  // nullptr: none asked for
    int width, height;
    const char* mentions;
};

// Derives from the plain gtest base, so no window exists before the test tries to create its own.
class WindowPlatformCreate : public ::testing::TestWithParam<CreateFailure> {};

// The app falls back to headless on these, so the message is all the player sees.
TEST_P(WindowPlatformCreate, FailsWithOneLineInsteadOfAWindow) {
    const CreateFailure& c = GetParam();
    if (c.driver) {
        setenv("SDL_VIDEODRIVER", c.driver, 1);
    } else {
        unsetenv("SDL_VIDEODRIVER");
    }
    engine::WindowOptions options;
    options.width = c.width;
    options.height = c.height;
    std::string error;
    auto window = engine::WindowPlatform::Create(options, error);
    // The environment is shared by the whole process, so the offscreen driver is put back right
    // after the attempt for tests that run later.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    EXPECT_EQ(window, nullptr);
    EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
}

// Without a display SDL would settle for its offscreen driver; only asking for it by name
// gets an invisible window.
INSTANTIATE_TEST_SUITE_P(Cases, WindowPlatformCreate,
                         ::testing::Values(CreateFailure{"NoDisplay", nullptr, 540, 960, "No display available"},
                                           CreateFailure{"EmptySize", "offscreen", 0, 960, "0x960"}),
                         [](const auto& info) { return std::string(info.param.name); });
