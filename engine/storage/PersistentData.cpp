/*
 * Finds the data directory once per engine context and keeps the answer. Path asks the host on
 * first use unless SetPath has already named a directory; Forget returns to the unasked state.
 */
#include "engine/storage/PersistentData.h"

#include <filesystem>

#include <fmt/format.h>

#include "engine/core/EngineContext.h"
#include "engine/core/Host.h"
#include "engine/core/Log.h"

namespace engine {
namespace {
// Each engine context resolves its own directory: the host's, unless one was set.
struct Directory {
    std::string path;
    bool resolved = false;
};

Directory& TheDirectory() { return EngineContext::Current().Service<Directory>(); }

std::string WithSeparator(std::string dir) {
    // "/data" becomes "/data/", so callers can append a file name directly. An empty path stays
    // empty, which callers test for; a lone "/" would point at the file system's root.
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return dir;
}
}  // namespace

const std::string& PersistentData::Path() {
    Directory& data = TheDirectory();
    if (!data.resolved) {
        // Set before the host is asked, so a failure is also remembered and logged once, not on
        // every call.
        data.resolved = true;
        Host* host = Host::Current();
        const std::string hostDirectory = host ? host->DataDirectory() : std::string();
        if (!hostDirectory.empty()) {
            data.path = WithSeparator(hostDirectory);
        } else {
            Log::Error("No per-user data directory; pass --data-dir DIR to keep progress.");
        }
    }
    return data.path;
}

void PersistentData::SetPath(const std::string& directory) {
    Directory& data = TheDirectory();
    // Keeps Path from asking the host and replacing this choice.
    data.resolved = true;
    std::error_code ec;
    std::filesystem::create_directories(directory, ec);
    if (ec) {
        Log::Error(fmt::format("Cannot create data directory {}: {}; progress will not be kept.", directory,
                               ec.message()));
    }
    // Made absolute so that a later change of working directory does not move the saves.
    data.path = WithSeparator(std::filesystem::absolute(directory, ec).string());
}

void PersistentData::Forget() { TheDirectory() = Directory{}; }

}  // namespace engine
