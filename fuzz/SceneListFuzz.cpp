// The build's scene list on any bytes: refused with one line, or every entry readable.
#include "engine/scene/FileSceneSource.h"
#include "fuzz/FuzzWorkspace.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto& workspace = fuzzing::FuzzWorkspace::Get();
    workspace.Put("scenes.json", fuzzing::FuzzWorkspace::Bytes(data, size));
    engine::FileSceneSource scenes;
    if (!scenes.Load(workspace.Root())) return 0;
    for (int i = 0; i < scenes.SceneCount(); ++i) {
        if (scenes.BuildIndex(scenes.NameAt(i)) < 0) __builtin_trap();  // every listed name is found again
        (void)scenes.ScenePathAt(i);
    }
    return 0;
}
