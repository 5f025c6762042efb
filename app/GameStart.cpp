#include "app/GameStart.h"

#include <chrono>
#include <cstdint>

#include "engine/core/Application.h"
#include "engine/core/Input.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/scene/FileSceneSource.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/Resources.h"
#include "game/flow/GameTypes.h"

namespace jetline {

std::shared_ptr<engine::FileSceneSource> GameStart::LoadScenes() {
    // Each launch draws differently (the freed characters' looks, their dances); tests seed
    // the shared generator themselves.
    engine::Random::InitState(static_cast<std::uint32_t>(
        std::chrono::high_resolution_clock::now().time_since_epoch().count()));
    GameTypes::Register();
    auto scenes = std::make_shared<engine::FileSceneSource>();
    if (!scenes->Load(engine::Resources::Root())) return nullptr;
    return scenes;
}

bool GameStart::StartFirstScene(engine::Runtime& runtime, std::shared_ptr<engine::FileSceneSource> scenes,
                                const CommandLine& options) {
    if (options.dev) engine::Application::SetDevelopmentBuild(true);
    engine::Input::SetScreenSize(options.screenWidth, options.screenHeight);
    runtime.Scenes().SetSource(std::move(scenes));
    const std::string scene = options.scene.empty() ? DEFAULT_SCENE : options.scene;
    if (!engine::SceneManager::LoadScene(scene)) return false;
    // The first scene is in place before the first frame runs.
    runtime.Scenes().ProcessLoads();
    return true;
}

}  // namespace jetline
