// A template file on any bytes, loaded by name, copied into a scene, then a few frames.
#include "engine/scene/Instantiator.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "engine/storage/Resources.h"
#include "fuzz/FuzzEngine.h"
#include "fuzz/FuzzWorkspace.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto& workspace = fuzzing::FuzzWorkspace::Get();
    workspace.Put("templates/Fuzz.template", fuzzing::FuzzWorkspace::Bytes(data, size));
    engine::Resources::ClearCache();
    fuzzing::FuzzEngine game;
    game.GetRuntime().Scenes().CreateScene("FuzzScene");
    if (auto loaded = engine::Template::Load("Fuzz")) {
        engine::Instantiator::Instantiate(*loaded);
        engine::Instantiator::Instantiate(*loaded);
        game.Frames(3);
    }
    return 0;
}
