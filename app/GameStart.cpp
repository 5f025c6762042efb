/*
 * Prepares the game in two steps, one on each side of the making of the Runtime: the first
 * registers the types and loads the scene list from the resource root, the second hands that list
 * to the runtime and starts a scene from it.
 */
#include "app/GameStart.h"

#include "engine/core/Runtime.h"
#include "engine/scene/FileSceneSource.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/Resources.h"
#include "game/flow/GameTypes.h"

namespace jetline {

std::shared_ptr<engine::FileSceneSource> GameStart::LoadScenes() {
    GameTypes::Register();
    auto scenes = std::make_shared<engine::FileSceneSource>();
    if (!scenes->Load(engine::Resources::Root())) return nullptr;
    return scenes;
}

bool GameStart::StartFirstScene(engine::Runtime& runtime, std::shared_ptr<engine::FileSceneSource> scenes,
                                const std::string& scene) {
    runtime.Scenes().SetSource(std::move(scenes));
    // The name is looked up in the list, so the source has to be set first.
    if (!engine::SceneManager::LoadScene(scene.empty() ? DEFAULT_SCENE : scene)) return false;
    // The first scene is in place before the first frame runs.
    runtime.Scenes().ProcessLoads();
    return true;
}

}  // namespace jetline
