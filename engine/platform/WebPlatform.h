#pragma once
// The browser backend: a WebGL 2 context on the page's canvas, the scene Renderer and the
// screen-space and world canvases. The canvas fills its CSS box at the device pixel ratio and
// follows resizes; the mouse and the first finger are the one pointer (later fingers are
// ignored) and their default actions are prevented, so a hold never scrolls, zooms, selects or
// opens a menu; a hidden page pauses at once (the game saves then) and a shown one resumes.
// Events arrive between frames and are applied in step 2. Made by the browser app and kept for
// the page's life; one per page.
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Platform.h"

namespace engine {

class CanvasRenderer;
class OverlayRenderer;
class Renderer;
class UITextures;
class WorldCanvasRenderer;

class WebPlatform final : public Platform {
public:
    // nullptr with one line in `error` when the page offers no WebGL 2 context.
    static std::unique_ptr<WebPlatform> Create(const std::string& canvasSelector, std::string& error);
    ~WebPlatform() override;
    WebPlatform(const WebPlatform&) = delete;
    WebPlatform& operator=(const WebPlatform&) = delete;

    void PollEvents(Runtime& runtime) override;
    void Present(Runtime& runtime) override;
    bool HasWindow() const override { return true; }

    // Real seconds since the previous call (0 on the first), capped like the desktop's.
    float RealElapsed();

    static constexpr float MAX_ELAPSED_SECONDS = 1.0f / 3.0f;
    // More pointer events than this between two frames: the oldest moves are dropped.
    static constexpr std::size_t MAX_QUEUED_EVENTS = 64;

    enum class PointerAction { PRESS, MOVE, RELEASE };
    struct PointerEvent {
        PointerAction action;
        double cssX, cssY;  // from the canvas's top-left, in CSS pixels
    };
    // What the page's callbacks hand in (public for them, not for game code).
    void QueuePointer(PointerAction action, double cssX, double cssY);
    void SetHidden(bool hidden);
    // The finger that is the pointer, or -1 (a mouse or nothing holds it).
    long TouchId() const { return _touchId; }
    void SetTouchId(long id) { _touchId = id; }

private:
    WebPlatform() = default;
    bool Open(const std::string& canvasSelector, std::string& error);
    void RefreshCanvasSize();
    glm::vec2 ToDrawable(double cssX, double cssY) const;

    std::string _canvas;
    long _context = 0;
    std::unique_ptr<Renderer> _renderer;
    std::unique_ptr<OverlayRenderer> _overlay;
    std::unique_ptr<UITextures> _uiTextures;
    std::unique_ptr<CanvasRenderer> _canvasRenderer;
    std::unique_ptr<WorldCanvasRenderer> _worldCanvasRenderer;
    std::vector<PointerEvent> _queue;
    long _touchId = -1;
    bool _hidden = false;
    double _cssWidth = 0.0, _cssHeight = 0.0;
    int _drawableWidth = 0, _drawableHeight = 0;
    double _lastElapsedMs = 0.0;
};

}  // namespace engine
