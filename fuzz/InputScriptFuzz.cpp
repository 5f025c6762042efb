// The --input parser on any text, then every frame of what it accepted.
#include <string>

#include "engine/platform/InputScript.h"
#include "fuzz/FuzzWorkspace.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    auto script = engine::InputScript::Parse(fuzzing::FuzzWorkspace::Bytes(data, size), "fuzz.json", error);
    if (!script) return 0;
    int events = 0;
    for (long long frame = 0; frame < 64; ++frame) script->ForFrame(frame, [&](const engine::InputEvent&) { ++events; });
    return 0;
}
