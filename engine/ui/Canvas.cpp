/*
 * Keeps a canvas's scaling settings usable, turns them into one scale factor and finds the
 * canvases of the running engine. The setters and VisitFields apply the same two checks, so
 * ScaleFactor can divide by the reference resolution untested. Enabling and disabling keep the
 * EventSystem's list up to date, while FindAll walks the scenes' objects and so can reach hidden
 * canvases too.
 */
#include "engine/ui/Canvas.h"

#include <cmath>
#include <string>

#include <fmt/format.h>

#include "engine/core/EnumField.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/EventSystem.h"

namespace engine {
namespace {

void CollectFrom(const Scene& scene, std::vector<Canvas*>& out, bool includeHidden) {
    if (scene.IsPrototype()) return;
    for (const auto& object : scene.Objects()) {
        if (object->IsDestroyed()) continue;
        if (!includeHidden && !object->ActiveInHierarchy()) continue;
        object->GetComponents(out);
    }
}

// NaN already fails the comparisons with zero; isfinite is there to refuse infinity.
bool UsableResolution(const glm::vec2& r) { return r.x > 0.0f && r.y > 0.0f && std::isfinite(r.x) && std::isfinite(r.y); }
bool UsableMatch(float m) { return m >= 0.0f && m <= 1.0f; }

}  // namespace

bool Canvas::IsShown() const { return GetGameObject().ActiveInHierarchy(); }

void Canvas::SetReferenceResolution(const glm::vec2& resolution) {
    if (UsableResolution(resolution)) _referenceResolution = resolution;
}

void Canvas::SetMatchWidthOrHeight(float match) {
    if (UsableMatch(match)) _matchWidthOrHeight = match;
}

float Canvas::ScaleFactor(const glm::vec2& screenSize) const {
    // An empty screen gives 1, which keeps zero out of the logarithms below.
    if (screenSize.x <= 0.0f || screenSize.y <= 0.0f) return 1.0f;
    const float byWidth = screenSize.x / _referenceResolution.x;
    const float byHeight = screenSize.y / _referenceResolution.y;
    if (_screenMatchMode == ScreenMatchMode::EXPAND) return std::fmin(byWidth, byHeight);
    // Blending logarithms lets opposite ratios cancel: 2160x960 against 1080x1920 gives ratios 2
    // and 0.5, logs 1 and -1, so a match of 0.5 yields 2^0 = 1, where a plain average would give
    // 1.25.
    const float logWidth = std::log2(byWidth);
    const float logHeight = std::log2(byHeight);
    return std::exp2(logWidth + (logHeight - logWidth) * _matchWidthOrHeight);
}

void Canvas::VisitFields(FieldVisitor& v) {
    EnumField(v, *this, "renderMode", _renderMode, RENDER_MODE_NAMES, RenderMode::SCREEN_SPACE_OVERLAY);
    v.Field("sortingOrder", _sortingOrder);
    v.Field("drawOnTop", _drawOnTop);
    v.Field("referenceResolution", _referenceResolution);
    EnumField(v, *this, "screenMatchMode", _screenMatchMode, SCREEN_MATCH_MODE_NAMES,
              ScreenMatchMode::MATCH_WIDTH_OR_HEIGHT);
    v.Field("matchWidthOrHeight", _matchWidthOrHeight);
    // The visitor gets the members themselves and can fill them without the setters, so both
    // values are checked once the visit is over.
    if (!UsableResolution(_referenceResolution)) {
        Log::Error(fmt::format("Canvas on '{}': referenceResolution [{}, {}] must be positive; using {}x{}.",
                               GetGameObject().Name(), _referenceResolution.x, _referenceResolution.y,
                               DEFAULT_REFERENCE_RESOLUTION.x, DEFAULT_REFERENCE_RESOLUTION.y));
        _referenceResolution = DEFAULT_REFERENCE_RESOLUTION;
    }
    if (!UsableMatch(_matchWidthOrHeight)) {
        Log::Error(fmt::format("Canvas on '{}': matchWidthOrHeight {} must lie in 0..1 (0 width, 1 height); clamped.",
                               GetGameObject().Name(), _matchWidthOrHeight));
        // 1.5 becomes 1, -0.2 becomes 0 and NaN becomes 0.
        _matchWidthOrHeight = std::isnan(_matchWidthOrHeight) ? 0.0f : std::fmin(std::fmax(_matchWidthOrHeight, 0.0f), 1.0f);
    }
}

void Canvas::OnEnable() {
    if (Runtime* runtime = Runtime::Current()) runtime->GetEventSystem().AddCanvas(*this);
}

void Canvas::OnDisable() {
    if (Runtime* runtime = Runtime::Current()) runtime->GetEventSystem().RemoveCanvas(*this);
}

void Canvas::FindAll(std::vector<Canvas*>& out, bool includeHidden) {
    Runtime* runtime = Runtime::Current();
    if (!runtime) return;
    SceneManager& scenes = runtime->Scenes();
    for (const auto& scene : scenes.Loaded()) CollectFrom(*scene, out, includeHidden);
    CollectFrom(scenes.KeptScene(), out, includeHidden);
}

}  // namespace engine
