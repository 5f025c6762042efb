// A settings asset on any bytes, loaded by name and written back as the tools write it.
#include "engine/storage/Resources.h"
#include "fuzz/FuzzWorkspace.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto& workspace = fuzzing::FuzzWorkspace::Get();
    workspace.Put("settings/Fuzz.json", fuzzing::FuzzWorkspace::Bytes(data, size));
    engine::Resources::ClearCache();
    if (auto settings = engine::Resources::LoadSettings("Fuzz")) (void)engine::Resources::SettingsToJson(*settings);
    return 0;
}
