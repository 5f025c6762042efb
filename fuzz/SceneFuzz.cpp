// A scene file on any bytes, loaded by name as the game loads its scenes, then a few frames.
#include <fstream>
#include <memory>

#include <nlohmann/json.hpp>

#include "engine/scene/FileSceneSource.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/Resources.h"
#include "fuzz/FuzzEngine.h"
#include "fuzz/FuzzWorkspace.h"

namespace {

// The shipped scene list with one more scene, the fuzzed one.
std::shared_ptr<engine::FileSceneSource> ListWithTheFuzzedScene(const fuzzing::FuzzWorkspace& workspace) {
    nlohmann::ordered_json list = nlohmann::ordered_json::parse(std::ifstream(workspace.Root() + "/scenes.json"));
    list["scenes"].push_back("scenes/Fuzz.scene");
    workspace.Put("scenes.json", list.dump());
    workspace.Put("scenes/Fuzz.scene", "{\"objects\": []}");
    auto scenes = std::make_shared<engine::FileSceneSource>();
    scenes->Load(workspace.Root());
    return scenes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto& workspace = fuzzing::FuzzWorkspace::Get();
    static const auto scenes = ListWithTheFuzzedScene(workspace);
    workspace.Put("scenes/Fuzz.scene", fuzzing::FuzzWorkspace::Bytes(data, size));
    engine::Resources::ClearCache();
    fuzzing::FuzzEngine game;
    game.GetRuntime().Scenes().SetSource(scenes);
    if (engine::SceneManager::LoadScene("Fuzz")) {
        game.GetRuntime().Scenes().ProcessLoads();
        game.Frames(3);
    }
    return 0;
}
