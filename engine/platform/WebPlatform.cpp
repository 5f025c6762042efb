/*
 * Connects a browser canvas to the engine: it makes the WebGL 2 context and the renderers, listens
 * to the page and draws the frames. Mouse and touch callbacks put pointer events into a queue in
 * CSS pixels; PollEvents then converts them and hands them to Input, and Present draws. Visibility
 * changes skip the queue and reach the Runtime at once. Each callback is registered with this
 * object's address, so the object must stay in place until its destructor has removed them.
 */
#include "engine/platform/WebPlatform.h"

#include <algorithm>
#include <cmath>

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>
#include <fmt/format.h>

#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/GL.h"
#include "engine/render/CanvasRenderer.h"
#include "engine/render/OverlayRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/UITextures.h"
#include "engine/render/WorldCanvasRenderer.h"

namespace engine {
namespace {

// Not constexpr: the toolchain spells the window target as a cast number.
const char* const WINDOW = EMSCRIPTEN_EVENT_TARGET_WINDOW;

WebPlatform* Self(void* data) { return static_cast<WebPlatform*>(data); }

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void* data) {
    // Buttons other than the main one are swallowed. Moves are let through, as they are not caused
    // by a button.
    if (e->button != 0 && type != EMSCRIPTEN_EVENT_MOUSEMOVE) return EM_TRUE;
    WebPlatform* self = Self(data);
    if (self->TouchId() >= 0) return EM_TRUE;  // a finger holds the pointer
    const auto action = type == EMSCRIPTEN_EVENT_MOUSEDOWN ? WebPlatform::PointerAction::PRESS
                        : type == EMSCRIPTEN_EVENT_MOUSEUP ? WebPlatform::PointerAction::RELEASE
                                                           : WebPlatform::PointerAction::MOVE;
    self->QueuePointer(action, e->targetX, e->targetY);
    // A main-button press is claimed from the browser, while moves and lifts, which are heard on
    // the whole window, are left to the page.
    return type == EMSCRIPTEN_EVENT_MOUSEDOWN ? EM_TRUE : EM_FALSE;
}

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* data) {
    WebPlatform* self = Self(data);
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        // The list also holds fingers that did not change in this event; without this test a
        // resting finger would queue moves whenever another one moved.
        if (!t.isChanged) continue;
        if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
            if (self->TouchId() >= 0) continue;  // later fingers are ignored
            self->SetTouchId(t.identifier);
            self->QueuePointer(WebPlatform::PointerAction::PRESS, t.targetX, t.targetY);
        } else if (t.identifier == self->TouchId()) {
            if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) {
                self->QueuePointer(WebPlatform::PointerAction::MOVE, t.targetX, t.targetY);
            } else {
                // Touch end and touch cancel both come here: a touch the browser takes away must
                // release the pointer too. The -1 then lets the next finger press.
                self->QueuePointer(WebPlatform::PointerAction::RELEASE, t.targetX, t.targetY);
                self->SetTouchId(-1);
            }
        }
    }
    return EM_TRUE;  // no scrolling, zooming or mouse events made up from the touch
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* data) {
    Self(data)->SetHidden(e->hidden != 0);
    return EM_FALSE;
}

}  // namespace

std::unique_ptr<WebPlatform> WebPlatform::Create(const std::string& canvasSelector, std::string& error) {
    std::unique_ptr<WebPlatform> platform(new WebPlatform());
    // On failure the half-built platform is destroyed here, so the destructor must cope with
    // renderers that were not made.
    if (!platform->Open(canvasSelector, error)) return nullptr;
    return platform;
}

bool WebPlatform::Open(const std::string& canvasSelector, std::string& error) {
    _canvas = canvasSelector;
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    attributes.depth = EM_TRUE;
    attributes.alpha = EM_FALSE;
    attributes.antialias = EM_TRUE;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(_canvas.c_str(), &attributes);
    // Handles are positive; zero or a negative result code means there is no context.
    if (context <= 0) {
        error = "This browser offers no WebGL 2, which the game needs to draw.";
        return false;
    }
    _context = static_cast<long>(context);
    // GL calls go to the current context, so this must come before the renderers are initialized.
    emscripten_webgl_make_context_current(context);

    _renderer = std::make_unique<Renderer>();
    _overlay = std::make_unique<OverlayRenderer>();
    // Made before the two canvas renderers that are built on it, and dropped after them in the
    // destructor.
    _uiTextures = std::make_unique<UITextures>();
    _canvasRenderer = std::make_unique<CanvasRenderer>(*_uiTextures);
    _worldCanvasRenderer = std::make_unique<WorldCanvasRenderer>(*_uiTextures);
    if (!_renderer->Initialize(error) || !_overlay->Initialize(error) || !_worldCanvasRenderer->Initialize(error)) {
        return false;
    }
    _renderer->SetWorldCanvases(_worldCanvasRenderer.get());
    // QueuePointer never lets the queue grow past this size, so pushing an event does not
    // reallocate.
    _queue.reserve(MAX_QUEUED_EVENTS);

    const char* canvas = _canvas.c_str();
    emscripten_set_mousedown_callback(canvas, this, EM_TRUE, OnMouse);
    // Lifts and moves outside the canvas still belong to a press made on it.
    emscripten_set_mouseup_callback(WINDOW, this, EM_TRUE, OnMouse);
    emscripten_set_mousemove_callback(WINDOW, this, EM_TRUE, OnMouse);
    emscripten_set_touchstart_callback(canvas, this, EM_TRUE, OnTouch);
    emscripten_set_touchmove_callback(canvas, this, EM_TRUE, OnTouch);
    emscripten_set_touchend_callback(canvas, this, EM_TRUE, OnTouch);
    emscripten_set_touchcancel_callback(canvas, this, EM_TRUE, OnTouch);
    emscripten_set_visibilitychange_callback(this, EM_TRUE, OnVisibility);
    // Gives Input a screen size before the first PollEvents.
    RefreshCanvasSize();
    Input::SetScreenSize(_drawableWidth, _drawableHeight);
    return true;
}

WebPlatform::~WebPlatform() {
    const char* canvas = _canvas.c_str();
    // The callbacks go first, since they carry a pointer to this object.
    emscripten_set_mousedown_callback(canvas, nullptr, EM_TRUE, nullptr);
    emscripten_set_mouseup_callback(WINDOW, nullptr, EM_TRUE, nullptr);
    emscripten_set_mousemove_callback(WINDOW, nullptr, EM_TRUE, nullptr);
    emscripten_set_touchstart_callback(canvas, nullptr, EM_TRUE, nullptr);
    emscripten_set_touchmove_callback(canvas, nullptr, EM_TRUE, nullptr);
    emscripten_set_touchend_callback(canvas, nullptr, EM_TRUE, nullptr);
    emscripten_set_touchcancel_callback(canvas, nullptr, EM_TRUE, nullptr);
    emscripten_set_visibilitychange_callback(nullptr, EM_TRUE, nullptr);
    // GL objects go while their context is still current.
    _renderer.reset();
    _canvasRenderer.reset();
    _worldCanvasRenderer.reset();
    _uiTextures.reset();
    _overlay.reset();
    if (_context > 0) emscripten_webgl_destroy_context(static_cast<EMSCRIPTEN_WEBGL_CONTEXT_HANDLE>(_context));
}

void WebPlatform::QueuePointer(PointerAction action, double cssX, double cssY) {
    if (_queue.size() >= MAX_QUEUED_EVENTS) {
        // Presses and lifts matter more than where the pointer wandered meanwhile.
        auto move = std::find_if(_queue.begin(), _queue.end(),
                                 [](const PointerEvent& e) { return e.action == PointerAction::MOVE; });
        // The queue holds nothing but presses and lifts, so the new event is dropped. Otherwise
        // the oldest move makes room, even for another move.
        if (move == _queue.end()) return;
        _queue.erase(move);
    }
    _queue.push_back({action, cssX, cssY});
}

void WebPlatform::SetHidden(bool hidden) {
    if (hidden == _hidden) return;
    _hidden = hidden;
    // Now, not at the next frame: a hidden page may get no frame before it is frozen.
    if (Runtime* runtime = Runtime::Current()) runtime->SetApplicationPaused(hidden);
}

void WebPlatform::RefreshCanvasSize() {
    double cssWidth = 0.0, cssHeight = 0.0;
    emscripten_get_element_css_size(_canvas.c_str(), &cssWidth, &cssHeight);
    // A page zoomed out below 1 still gets one canvas pixel per CSS pixel. At a ratio of 1.5, a
    // canvas of 360 by 640 CSS pixels becomes 540 by 960.
    const double ratio = std::max(1.0, emscripten_get_device_pixel_ratio());
    const int width = std::max(1, static_cast<int>(std::lround(cssWidth * ratio)));
    const int height = std::max(1, static_cast<int>(std::lround(cssHeight * ratio)));
    _cssWidth = cssWidth;
    _cssHeight = cssHeight;
    // Setting a canvas's size clears it even when the size is the same, so this is skipped unless
    // it changed. The CSS size is stored before, as it can change while the rounded size does not.
    if (width == _drawableWidth && height == _drawableHeight) return;
    _drawableWidth = width;
    _drawableHeight = height;
    emscripten_set_canvas_element_size(_canvas.c_str(), width, height);
}

// Scales by the actual sizes rather than the pixel ratio, so rounding does not shift the edges.
// With 360 by 640 CSS pixels on 540 by 960, the point (100, 200) becomes (150, 660). A canvas with
// no CSS size uses a scale of 1 to avoid dividing by zero.
glm::vec2 WebPlatform::ToDrawable(double cssX, double cssY) const {
    // CSS pixels from the top-left in, drawable pixels from the bottom-left out.
    const double sx = _cssWidth > 0.0 ? _drawableWidth / _cssWidth : 1.0;
    const double sy = _cssHeight > 0.0 ? _drawableHeight / _cssHeight : 1.0;
    return {static_cast<float>(cssX * sx), static_cast<float>(_drawableHeight - cssY * sy)};
}

void WebPlatform::PollEvents(Runtime& runtime) {
    // Must come before the loop, because ToDrawable uses the sizes it stores.
    RefreshCanvasSize();
    Input::SetScreenSize(_drawableWidth, _drawableHeight);
    for (const PointerEvent& e : _queue) {
        const glm::vec2 at = ToDrawable(e.cssX, e.cssY);
        switch (e.action) {
            case PointerAction::PRESS: Input::PointerPressed(at); break;
            case PointerAction::MOVE: Input::PointerMoved(at); break;
            case PointerAction::RELEASE: Input::PointerReleased(at); break;
        }
    }
    _queue.clear();
}

void WebPlatform::Present(Runtime& runtime) {
    if (_hidden) return;
    _renderer->Render(runtime, _drawableWidth, _drawableHeight);
    // Drawn second, so that it lands over what the first renderer drew.
    _canvasRenderer->Render(runtime, *_overlay, _drawableWidth, _drawableHeight);
    // The browser shows the frame when the callback returns.
}

float WebPlatform::RealElapsed() {
    const double now = emscripten_get_now();
    // Zero marks the first call, which has no earlier time to measure from and returns 0. Later,
    // 1000 ms followed by 1016 ms gives 0.016.
    const float elapsed = _lastElapsedMs == 0.0 ? 0.0f : static_cast<float>((now - _lastElapsedMs) / 1000.0);
    _lastElapsedMs = now;
    // A long gap is cut to the maximum, and the rest is not made up later because the stored time
    // has already moved on to now.
    return std::min(elapsed, MAX_ELAPSED_SECONDS);
}

}  // namespace engine
