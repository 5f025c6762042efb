/*
 * Gives each fuzzing process its own temporary copy of the assets and an empty data folder, and
 * points the engine at both. Put overwrites files in that copy, so the source assets stay
 * unchanged.
 */
#include "fuzz/FuzzWorkspace.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/storage/PersistentData.h"
#include "engine/storage/Resources.h"
#include "game/flow/GameTypes.h"

namespace fuzzing {

// Built on the first call and destroyed at normal program exit, so the setup runs once per
// process.
FuzzWorkspace& FuzzWorkspace::Get() {
    static FuzzWorkspace workspace;
    return workspace;
}

FuzzWorkspace::FuzzWorkspace() {
    namespace fs = std::filesystem;
    _base = (fs::temp_directory_path() / ("jetline-fuzz-" + std::to_string(::getpid()))).string();
    // Process ids are reused, so a folder left by an earlier run may carry the same name.
    fs::remove_all(_base);
    _root = _base + "/assets";
    _dataDir = _base + "/data";
    // This also makes _base, which must exist before the copy can create _root inside it.
    fs::create_directories(_dataDir);
    fs::copy(JETLINE_SOURCE_DIR "/assets", _root, fs::copy_options::recursive);
    // Every input is meant to be refused now and then; its one line is no news here.
    engine::Log::SetStderrEnabled(false);
    jetline::GameTypes::Register();
    engine::Resources::SetRoot(_root);
    engine::PersistentData::SetPath(_dataDir);
}

FuzzWorkspace::~FuzzWorkspace() {
    // With an error code, a failed removal does not throw out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(_base, ec);
}

void FuzzWorkspace::Put(std::string_view relativePath, std::string_view bytes) const {
    Write(_root + "/" + std::string(relativePath), bytes);
}

void FuzzWorkspace::Write(const std::string& path, std::string_view bytes) {
    // Replaces the whole file. Its folder must already exist, since a stream creates files but not
    // folders.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace fuzzing
