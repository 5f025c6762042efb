#pragma once
// The window backend: an SDL2 window with a GLES 3.0 context, the scene Renderer, the
// canvases of the screen-space UI and the overlay they draw through. Feeds the mouse (the
// primary pointer), the screen size and pause/resume into the engine in step 2, draws and
// presents in step 10, and paces frames to Application::TargetFrameRate(). Created by the app
// (Create) and set on the Runtime; it must outlive every Step and goes before SDL is shut
// down. One per process.
// Under SDL_VIDEODRIVER=offscreen it renders with no display at all (tests, CI screenshots).
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <SDL2/SDL_events.h>
#include <glm/glm.hpp>

#include "engine/core/Platform.h"
#include "engine/platform/InputRecorder.h"
#include "engine/platform/InputScript.h"
#include "engine/platform/WindowOptions.h"

struct SDL_Window;

namespace engine {

class CanvasRenderer;
class DevPanel;
class FrameFences;
class FrameTimeReadout;
class OverlayRenderer;
class Renderer;
class UITextures;
class WorldCanvasRenderer;

class WindowPlatform final : public Platform {
public:
    // nullptr with one line in `error` when no window or GL context can be had (no display,
    // no GLES 3.0 driver); the app then runs headless.
    static std::unique_ptr<WindowPlatform> Create(const WindowOptions& options, std::string& error);
    ~WindowPlatform() override;
    WindowPlatform(const WindowPlatform&) = delete;
    WindowPlatform& operator=(const WindowPlatform&) = delete;

    void PollEvents(Runtime& runtime) override;
    void Present(Runtime& runtime) override;
    bool HasWindow() const override { return true; }

    // Replays scripted events by frame on top of the real ones (scripted rendered runs).
    void SetInputScript(InputScript script) { _script = std::move(script); }
    // The player's events (and the scripted ones) are written down there too (nullptr: none).
    void SetRecorder(InputRecorder* recorder) { _recorder = recorder; }
    // The next presented frame is written to `path` as a PNG before it is shown; a failure
    // is one error line and the run goes on.
    void RequestScreenshot(std::string path) { _screenshotPath = std::move(path); }
    bool HasPendingScreenshot() const { return _screenshotPath.has_value(); }
    // Whether the last screenshot taken was written; nullopt before the first one is taken.
    std::optional<bool> ScreenshotWritten() const { return _screenshotWritten; }

    // Real seconds since the previous call (0 on the first), capped so a stall or a long
    // background stay does not arrive as one giant step. Feed it to Runtime::Step.
    float RealElapsed();

    // The GL drawable in pixels (larger than the window on high-DPI screens).
    int DrawableWidth() const { return _drawableWidth; }
    int DrawableHeight() const { return _drawableHeight; }
    Renderer& GetRenderer() { return *_renderer; }
    CanvasRenderer& GetCanvasRenderer() { return *_canvasRenderer; }
    WorldCanvasRenderer& GetWorldCanvasRenderer() { return *_worldCanvasRenderer; }
    // The developer panel (F1 in development builds); nullptr where it could not be made.
    DevPanel* Panel() { return _devPanel.get(); }
    // How far the GPU may lag: a fence per presented frame.
    const FrameFences& Fences() const { return *_fences; }
    // Set when the swap interval was refused (some drivers); pacing then does all the work.
    int SwapInterval() const { return _swapInterval; }

    static constexpr float MAX_ELAPSED_SECONDS = 1.0f / 3.0f;

private:
    WindowPlatform() = default;
    bool Open(const WindowOptions& options, std::string& error);
    void HandleEvent(Runtime& runtime, const SDL_Event& event);
    // Writes down one of the player's events for the recorder, if any.
    void Record(InputEvent::Type type, int windowX, int windowY);
    void UpdatePause(Runtime& runtime);
    void RefreshDrawableSize();
    glm::vec2 PointerPosition(int windowX, int windowY) const;
    void Pace();

    // SDL calls the filter on whatever thread the OS reports from (Android: its UI thread).
    static int SDLCALL EventFilter(void* self, SDL_Event* event);

    SDL_Window* _window = nullptr;
    void* _context = nullptr;
    bool _cursorShown = true;
    std::unique_ptr<Renderer> _renderer;
    std::unique_ptr<OverlayRenderer> _overlay;
    std::unique_ptr<UITextures> _uiTextures;
    std::unique_ptr<CanvasRenderer> _canvasRenderer;
    std::unique_ptr<WorldCanvasRenderer> _worldCanvasRenderer;
    std::unique_ptr<FrameTimeReadout> _readout;
    std::unique_ptr<DevPanel> _devPanel;
    std::unique_ptr<FrameFences> _fences;
    InputScript _script;
    InputRecorder* _recorder = nullptr;
    std::optional<std::string> _screenshotPath;
    std::optional<bool> _screenshotWritten;

    int _windowWidth = 0, _windowHeight = 0;
    int _drawableWidth = 0, _drawableHeight = 0;
    int _swapInterval = 0;
    bool _focusLost = false;
    bool _minimized = false;
    bool _pauseApplied = false;
    // Written by the event filter, possibly off the main thread; read in step 2.
    std::atomic<bool> _backgrounded{false};
    std::atomic<bool> _terminating{false};
    unsigned long _mainThread = 0;
    bool _filterInstalled = false;
    SDL_EventFilter _previousFilter = nullptr;
    void* _previousFilterData = nullptr;

    std::uint64_t _lastElapsedCounter = 0;
    std::uint64_t _lastPresentCounter = 0;
    std::uint64_t _nextFrameCounter = 0;
};

}  // namespace engine
