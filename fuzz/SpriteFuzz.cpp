// A sprite on any bytes: pixels of the size it claims, or a flat image that says why.
#include "engine/storage/Sprite.h"
#include "fuzz/FuzzWorkspace.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto sprite = engine::Sprite::Decode(fuzzing::FuzzWorkspace::Bytes(data, size), "sprites/Fuzz.png");
    const std::size_t expected = static_cast<std::size_t>(sprite->Width()) * sprite->Height() * 4;
    if (sprite->Pixels().size() != expected || sprite->IsUsable() == !sprite->Problem().empty()) __builtin_trap();
    return 0;
}
