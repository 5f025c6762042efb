/*
 * Opens the window and its OpenGL ES context, turns system events into engine input and pause
 * state, and draws, presents and paces each frame. Create checks the display and Open builds the
 * rest; a failure leaves one message, and the destructor undoes a half-built platform. In each
 * frame PollEvents refreshes the sizes and drains the queue, then Present draws the scene with the
 * canvases over it, swaps and waits in Pace. Lifecycle events take another path: EventFilter
 * catches them on the reporting thread and sets atomic flags, which UpdatePause merges with the
 * focus and minimised state.
 */
#include "engine/platform/WindowPlatform.h"

#include <cstdlib>

#include <algorithm>
#include <string_view>

#include <SDL2/SDL.h>
#include <epoxy/gl.h>
#include <fmt/format.h>

#include "engine/core/Application.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/platform/DevPanel.h"
#include "engine/platform/FrameFences.h"
#include "engine/platform/GLDriverPin.h"
#include "engine/render/CanvasRenderer.h"
#include "engine/render/FrameTimeReadout.h"
#include "engine/render/OverlayRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screenshot.h"
#include "engine/render/UITextures.h"
#include "engine/render/WorldCanvasRenderer.h"

namespace engine {
namespace {
constexpr const char* LOW_MEMORY_MESSAGE = "The system reports low memory.";
constexpr Uint32 SDL_SUBSYSTEMS = SDL_INIT_VIDEO | SDL_INIT_EVENTS;
// Below this the OS scheduler is trusted to wake us; the rest is a short spin.
constexpr double SPIN_SECONDS = 0.002;
// While minimised nothing is drawn; this keeps the loop from spinning a core.
constexpr Uint32 HIDDEN_FRAME_MS = 16;

// Turns a difference of performance-counter ticks into seconds. Ticks are unsigned, so callers
// subtract the earlier reading from the later one; the other way round would wrap to a huge value.
double Seconds(std::uint64_t ticks) { return static_cast<double>(ticks) / static_cast<double>(SDL_GetPerformanceFrequency()); }
}  // namespace

std::unique_ptr<WindowPlatform> WindowPlatform::Create(const WindowOptions& options, std::string& error) {
    if (options.width <= 0 || options.height <= 0) {
        error = fmt::format("Window size {}x{} is not usable; give a size like 540x960.", options.width, options.height);
        return nullptr;
    }
    // Crisp on high-DPI desktops; on Windows the process must say so before the first window.
    SDL_SetHint(SDL_HINT_WINDOWS_DPI_AWARENESS, "permonitorv2");
    // A finger is the primary pointer too: SDL reports the first touch as the mouse.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
#if defined(__linux__) && !defined(__ANDROID__)
    // A desktop session names its display; without one, say so before SDL probes (and prints).
    if (!SDL_GetHint(SDL_HINT_VIDEODRIVER) && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        error = "No display available (set SDL_VIDEODRIVER=offscreen to render without one).";
        return nullptr;
    }
#endif
    if (SDL_InitSubSystem(SDL_SUBSYSTEMS) != 0) {
        error = fmt::format("No display available ({}).", SDL_GetError());
        return nullptr;
    }
    // With no display SDL quietly falls back to its offscreen driver: a window nobody sees.
    // That is only wanted when asked for by name (tests, CI screenshots).
    const std::string_view driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    // SDL_GetHint also sees the environment variable, so a driver named there counts as asked for.
    // The value may list several, such as x11,offscreen, which is why the test searches it instead
    // of comparing.
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    if ((driver == "offscreen" || driver == "dummy") && !(asked && std::string_view(asked).find(driver) != std::string_view::npos)) {
        // No platform object exists yet whose destructor would balance the init above.
        SDL_QuitSubSystem(SDL_SUBSYSTEMS);
        error = "No display available (set SDL_VIDEODRIVER=offscreen to render without one).";
        return nullptr;
    }
    std::unique_ptr<WindowPlatform> platform(new WindowPlatform());
    if (!platform->Open(options, error)) return nullptr;  // the destructor undoes what was made
    return platform;
}

// Builds in order of dependency: window, context, GL objects, event filter. It may give up at any
// stage, because members start out null and the destructor copes with whatever was never made.
bool WindowPlatform::Open(const WindowOptions& options, std::string& error) {
    _mainThread = SDL_ThreadID();
    // SDL reads these attributes when it creates the window and the context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

    _window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                               options.height, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!_window) {
        error = fmt::format("No window could be opened ({}).", SDL_GetError());
        return false;
    }
    _context = SDL_GL_CreateContext(_window);
    if (!_context) {
        error = fmt::format("No OpenGL ES 3.0 context could be made ({}).", SDL_GetError());
        return false;
    }
    GLDriverPin::KeepLoaded();
    _fences = std::make_unique<FrameFences>();
    // epoxy reports ten times the version: 30 means 3.0, and 32 would print as 3.2. The check
    // needs the context that SDL_GL_CreateContext made current, and is there because a driver may
    // return something other than what was requested.
    if (epoxy_gl_version() < 30 || epoxy_is_desktop_gl()) {
        error = fmt::format("The driver gave OpenGL {}{:.1f}, not OpenGL ES 3.0.", epoxy_is_desktop_gl() ? "" : "ES ",
                            epoxy_gl_version() / 10.0);
        return false;
    }

    _swapInterval = 0;
    // SDL returns 0 on success. Adaptive (-1) is tried first, then plain (1); if both are refused
    // _swapInterval stays 0.
    if (options.vsync) {
        if (SDL_GL_SetSwapInterval(-1) == 0) {
            _swapInterval = -1;
        } else if (SDL_GL_SetSwapInterval(1) == 0) {
            _swapInterval = 1;
        }
    } else {
        SDL_GL_SetSwapInterval(0);
    }

    _renderer = std::make_unique<Renderer>();
    _overlay = std::make_unique<OverlayRenderer>();
    _uiTextures = std::make_unique<UITextures>();
    // Both canvas renderers are given the same UITextures, so it is made before them and the
    // destructor drops it after them.
    _canvasRenderer = std::make_unique<CanvasRenderer>(*_uiTextures);
    _worldCanvasRenderer = std::make_unique<WorldCanvasRenderer>(*_uiTextures);
    _readout = std::make_unique<FrameTimeReadout>();
    // Evaluation stops at the first failure, so error keeps the message of the part that failed.
    if (!_renderer->Initialize(error) || !_overlay->Initialize(error) || !_worldCanvasRenderer->Initialize(error)) {
        return false;
    }
    _renderer->SetWorldCanvases(_worldCanvasRenderer.get());
    _overlay->SetDrawStats(&_renderer->FrameDraws());
    // The panel is a developer's aid: without it the game runs on.
    std::string panelError;
    _devPanel = DevPanel::Create(_window, panelError);
    if (_devPanel) {
        _devPanel->SetDrawStats(&_renderer->FrameDraws());
    } else {
        Log::Error(panelError);
    }

    // Installed once nothing more can fail: from here on SDL may call EventFilter with this
    // object, even from another thread. The earlier filter is kept so that it can be chained to
    // and put back.
    SDL_GetEventFilter(&_previousFilter, &_previousFilterData);
    SDL_SetEventFilter(&WindowPlatform::EventFilter, this);
    _filterInstalled = true;
    RefreshDrawableSize();
    Input::SetScreenSize(_drawableWidth, _drawableHeight);
    return true;
}

WindowPlatform::~WindowPlatform() {
    // Comes first, so that later events are not sent to an object whose parts are already gone.
    if (_filterInstalled) SDL_SetEventFilter(_previousFilter, _previousFilterData);
    // GL objects go while their context is still current.
    _devPanel.reset();
    _fences.reset();
    _readout.reset();
    _renderer.reset();
    _canvasRenderer.reset();
    _worldCanvasRenderer.reset();
    _uiTextures.reset();
    _overlay.reset();
    if (_context) SDL_GL_DeleteContext(_context);
    if (_window) SDL_DestroyWindow(_window);
    SDL_QuitSubSystem(SDL_SUBSYSTEMS);
}

// Sorts the app lifecycle events from the rest. Returning 1 lets an event into SDL's queue and 0
// drops it, so an unhandled event gets the earlier filter's verdict, or 1 without one.
int SDLCALL WindowPlatform::EventFilter(void* data, SDL_Event* event) {
    auto* self = static_cast<WindowPlatform*>(data);
    bool handled = true;
    switch (event->type) {
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND: self->_backgrounded = true; break;
        case SDL_APP_WILLENTERFOREGROUND:
        case SDL_APP_DIDENTERFOREGROUND: self->_backgrounded = false; break;
        case SDL_APP_TERMINATING: self->_terminating = true; break;
        case SDL_APP_LOWMEMORY: break;
        default: handled = false; break;
    }
    if (!handled) return self->_previousFilter ? self->_previousFilter(self->_previousFilterData, event) : 1;
    // On the main thread the pause lands now, so OnApplicationPause can save before the OS
    // suspends us; from any other thread it waits for the next frame's step 2.
    if (SDL_ThreadID() == self->_mainThread) {
        if (event->type == SDL_APP_LOWMEMORY) Log::Info(LOW_MEMORY_MESSAGE);
        if (self->_terminating) Application::Quit();
        // With no Runtime the flag simply stays set, and the UpdatePause call in PollEvents acts
        // on it later.
        if (Runtime* runtime = Runtime::Current()) self->UpdatePause(*runtime);
    }
    return 0;  // consumed: these never reach the queue
}

// Any one of three causes pauses, and only a change is acted on. Losing focus and then being
// minimised pauses once; regaining focus while still minimised changes nothing, and the restore is
// what resumes.
void WindowPlatform::UpdatePause(Runtime& runtime) {
    const bool paused = _focusLost || _minimized || _backgrounded;
    if (paused == _pauseApplied) return;
    // Set before the runtime is told, so a nested call with the same state returns at once.
    _pauseApplied = paused;
    Record(paused ? InputEvent::Type::PAUSE : InputEvent::Type::RESUME, 0, 0);
    runtime.SetApplicationPaused(paused);
}

void WindowPlatform::RefreshDrawableSize() {
    SDL_GetWindowSize(_window, &_windowWidth, &_windowHeight);
    SDL_GL_GetDrawableSize(_window, &_drawableWidth, &_drawableHeight);
}

glm::vec2 WindowPlatform::PointerPosition(int windowX, int windowY) const {
    // Mouse coordinates come in window units from the top-left; the engine wants drawable
    // pixels from the bottom-left.
    const float sx = _windowWidth > 0 ? static_cast<float>(_drawableWidth) / static_cast<float>(_windowWidth) : 1.0f;
    const float sy = _windowHeight > 0 ? static_cast<float>(_drawableHeight) / static_cast<float>(_windowHeight) : 1.0f;
    // In a 540x960 window with a 1080x1920 drawable both scales are 2, so a click at (100, 200)
    // becomes (200, 1920 - 400), that is (200, 1520).
    return {static_cast<float>(windowX) * sx, static_cast<float>(_drawableHeight) - static_cast<float>(windowY) * sy};
}

// Scales like PointerPosition but does not flip y: a click at (100, 200) with both scales at 2 is
// written as (200, 400), stamped with the current frame number. Events that have no position pass
// zeros.
void WindowPlatform::Record(InputEvent::Type type, int windowX, int windowY) {
    if (!_recorder) return;
    // A replay gives drawable pixels from the top-left, as input files do.
    const float sx = _windowWidth > 0 ? static_cast<float>(_drawableWidth) / static_cast<float>(_windowWidth) : 1.0f;
    const float sy = _windowHeight > 0 ? static_cast<float>(_drawableHeight) / static_cast<float>(_windowHeight) : 1.0f;
    _recorder->Record({Time::FrameCount(), type, static_cast<float>(windowX) * sx, static_cast<float>(windowY) * sy});
}

void WindowPlatform::HandleEvent(Runtime& runtime, const SDL_Event& event) {
    // What the panel takes (F1, a click on its window) never reaches the game.
    if (_devPanel && Application::IsDevelopmentBuild() && _devPanel->ProcessEvent(event)) return;
    switch (event.type) {
        case SDL_QUIT:
            Record(InputEvent::Type::QUIT, 0, 0);
            Application::Quit();
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.button == SDL_BUTTON_LEFT) {
                Record(InputEvent::Type::DOWN, event.button.x, event.button.y);
                Input::PointerPressed(PointerPosition(event.button.x, event.button.y));
            }
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.button == SDL_BUTTON_LEFT) {
                Record(InputEvent::Type::UP, event.button.x, event.button.y);
                Input::PointerReleased(PointerPosition(event.button.x, event.button.y));
            }
            break;
        case SDL_MOUSEMOTION:
            Record(InputEvent::Type::MOVE, event.motion.x, event.motion.y);
            Input::PointerMoved(PointerPosition(event.motion.x, event.motion.y));
            break;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_FOCUS_LOST: _focusLost = true; break;
                case SDL_WINDOWEVENT_FOCUS_GAINED: _focusLost = false; break;
                case SDL_WINDOWEVENT_MINIMIZED:
                // A hidden window counts as minimised, so it pauses the game and Present draws
                // nothing.
                case SDL_WINDOWEVENT_HIDDEN: _minimized = true; break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_MAXIMIZED: _minimized = false; break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESIZED: RefreshDrawableSize(); break;
                default: break;
            }
            // Called per event, not once after the queue is drained, so focus lost and regained
            // within one poll still gives the game a pause and a resume.
            UpdatePause(runtime);
            break;
        default: break;
    }
}

void WindowPlatform::PollEvents(Runtime& runtime) {
    // The sizes come before the events, because PointerPosition scales by them.
    RefreshDrawableSize();
    Input::SetScreenSize(_drawableWidth, _drawableHeight);
    SDL_Event event;
    while (SDL_PollEvent(&event)) HandleEvent(runtime, event);
    // Whatever the event filter heard off the main thread.
    if (_terminating) Application::Quit();
    // Needed even when no window event came, since _backgrounded may have been set on another
    // thread.
    UpdatePause(runtime);
    // The game may hide the pointer (a debug setting); follow it when it changes.
    if (Application::CursorVisible() != _cursorShown) {
        _cursorShown = Application::CursorVisible();
        SDL_ShowCursor(_cursorShown ? SDL_ENABLE : SDL_DISABLE);
    }
    _script.ForFrame(Time::FrameCount(), [&](const InputEvent& e) { ApplyInputEvent(runtime, e, _recorder); });
}

void WindowPlatform::Present(Runtime& runtime) {
    const std::uint64_t now = SDL_GetPerformanceCounter();
    // Measured from one Present to the next, so it covers the whole loop, including the wait in
    // Pace. The first call has nothing to compare with.
    if (_lastPresentCounter != 0) _readout->AddFrame(static_cast<float>(Seconds(now - _lastPresentCounter)));
    _lastPresentCounter = now;

    // Leaving here keeps a requested screenshot pending until a frame is really drawn.
    if (_minimized || _drawableWidth <= 0 || _drawableHeight <= 0) {
        SDL_Delay(HIDDEN_FRAME_MS);
        return;
    }
    _fences->WaitForFreeSlot();
    _renderer->Render(runtime, _drawableWidth, _drawableHeight);
    _canvasRenderer->Render(runtime, *_overlay, _drawableWidth, _drawableHeight);
    if (Application::IsDevelopmentBuild()) {
        _readout->Draw(*_overlay, _drawableWidth, _drawableHeight);
        if (_devPanel) _devPanel->Draw(runtime, _drawableWidth, _drawableHeight);
    }
    // The pixels must be read before the swap, which leaves the back buffer's contents undefined.
    // In development builds the readout and the panel are already drawn, so they appear in the
    // image.
    if (_screenshotPath) {
        std::string error;
        _screenshotWritten = Screenshot::WritePng(*_screenshotPath, _drawableWidth, _drawableHeight, error);
        if (*_screenshotWritten) {
            Log::Info(fmt::format("Screenshot written to {}", *_screenshotPath));
        } else {
            Log::Error(error);
        }
        // Cleared after a failure too, so a bad path is tried once and not on every frame.
        _screenshotPath.reset();
    }
    SDL_GL_SwapWindow(_window);
    _fences->FrameSubmitted();
    Pace();
}

// Holds the loop to a running deadline, _nextFrameCounter. The first call sets it to now, so it
// does not wait and only schedules the next frame. At 60 fps with a counter of 1,000,000,000 ticks
// a second, period is 16,666,666. A rate of 0 or less clears the deadline, so a later limit starts
// fresh.
void WindowPlatform::Pace() {
    const int fps = Application::TargetFrameRate();
    if (fps <= 0) {
        _nextFrameCounter = 0;
        return;
    }
    const std::uint64_t frequency = SDL_GetPerformanceFrequency();
    const std::uint64_t period = frequency / static_cast<std::uint64_t>(fps);
    std::uint64_t now = SDL_GetPerformanceCounter();
    // Late by more than a frame (a hitch, a breakpoint): start afresh instead of rushing.
    if (_nextFrameCounter == 0 || now > _nextFrameCounter + period) _nextFrameCounter = now;
    while (now < _nextFrameCounter) {
        const double remaining = Seconds(_nextFrameCounter - now);
        // With 10 ms left this sleeps about 8 ms; the last 2 ms go on re-reading the counter,
        // because SDL_Delay may wake late.
        if (remaining > SPIN_SECONDS) SDL_Delay(static_cast<Uint32>((remaining - SPIN_SECONDS) * 1000.0));
        now = SDL_GetPerformanceCounter();
    }
    // Advances from the deadline and not from now, so small delays do not add up: a frame that is
    // 3 ms late leaves 3 ms less until the next deadline.
    _nextFrameCounter += period;
}

// Uses its own counter, apart from the one in Present. A stall of 5 seconds returns a third of a
// second, and since the counter still moves to now, the time cut off is not handed out later.
float WindowPlatform::RealElapsed() {
    const std::uint64_t now = SDL_GetPerformanceCounter();
    const float elapsed = _lastElapsedCounter == 0 ? 0.0f : static_cast<float>(Seconds(now - _lastElapsedCounter));
    _lastElapsedCounter = now;
    return std::min(elapsed, MAX_ELAPSED_SECONDS);
}

}  // namespace engine
