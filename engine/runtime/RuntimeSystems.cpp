// The subsystems every Runtime runs, plugged into the core's frame loop from here, the one layer
// that knows them all: the core carries the frame's order out without including any of them.
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/physics/TriggerSystem.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "engine/storage/Resources.h"
#include "engine/ui/EventSystem.h"

namespace engine {

void Runtime::InstallSystems() {
    auto scenes = std::make_shared<SceneManager>();
    auto triggers = std::make_shared<TriggerSystem>();
    auto events = std::make_shared<EventSystem>();
    _scenes = scenes.get();
    _sceneList = scenes.get();
    _triggers = triggers.get();
    _eventSystem = events.get();
    _watchers.push_back(triggers.get());
    // Components that need nothing far from the view sleep beyond the main camera's far clip.
    SetViewFinder([](float& z, float& reach) {
        const Camera* camera = Camera::Main();
        if (!camera) return false;
        z = camera->GetTransform().Position().z;
        reach = camera->FarClip();
        return true;
    });
    // Step 3, and step 4's UI pointer events (ahead of any other layer's hook in that phase).
    AddPhaseHook(FramePhase::TRIGGERS, [system = triggers.get()] { system->Detect(); });
    AddPhaseHook(FramePhase::UI_EVENTS, [system = events.get()] { system->Process(); });
    _systems.push_back(std::move(scenes));
    _systems.push_back(std::move(triggers));
    _systems.push_back(std::move(events));
    // Scene files and settings name templates as "templates/<Name>"; storage resolves them
    // through the scene layer, which it does not include.
    Resources::AddKind("templates", [](std::string_view name, std::string& problem) -> std::shared_ptr<Asset> {
        return Template::Load(name, problem);
    });
}

}  // namespace engine
