#include "engine/ui/Canvas.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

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

}  // namespace

bool Canvas::IsShown() const { return GetGameObject().ActiveInHierarchy(); }

void Canvas::VisitFields(FieldVisitor& v) { v.Field("sortingOrder", _sortingOrder); }

void Canvas::FindAll(std::vector<Canvas*>& out, bool includeHidden) {
    Runtime* runtime = Runtime::Current();
    if (!runtime) return;
    SceneManager& scenes = runtime->Scenes();
    for (const auto& scene : scenes.Loaded()) CollectFrom(*scene, out, includeHidden);
    CollectFrom(scenes.KeptScene(), out, includeHidden);
}

}  // namespace engine
