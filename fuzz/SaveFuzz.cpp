// The save loader on any bytes at game.json: a record, or the load message and no record.
#include <filesystem>

#include "fuzz/FuzzWorkspace.h"
#include "game/flow/FileDataHandler.h"
#include "game/flow/GameData.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto& workspace = fuzzing::FuzzWorkspace::Get();
    const std::string dir = workspace.DataDir() + "/Game";
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);  // a damaged file is set aside; start clean each time
    std::filesystem::create_directories(dir, ec);
    fuzzing::FuzzWorkspace::Write(dir + "/game.json", fuzzing::FuzzWorkspace::Bytes(data, size));
    jetline::FileDataHandler handler(dir, "game.json");
    auto record = handler.Load<jetline::GameData>();
    if (record) handler.Save(*record);
    return 0;
}
