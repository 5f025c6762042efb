#include "engine/storage/PersistentData.h"

#include <filesystem>

#include <fmt/format.h>

#include "engine/core/Host.h"
#include "engine/core/Log.h"

namespace engine {
namespace {
std::string g_path;
bool g_resolved = false;

std::string WithSeparator(std::string dir) {
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return dir;
}
}  // namespace

const std::string& PersistentData::Path() {
    if (!g_resolved) {
        g_resolved = true;
        Host* host = Host::Current();
        const std::string dir = host ? host->DataDirectory() : std::string();
        if (!dir.empty()) {
            g_path = WithSeparator(dir);
        } else {
            Log::Error("No per-user data directory; pass --data-dir DIR to keep progress.");
        }
    }
    return g_path;
}

void PersistentData::SetPath(const std::string& directory) {
    g_resolved = true;
    std::error_code ec;
    std::filesystem::create_directories(directory, ec);
    if (ec) {
        Log::Error(fmt::format("Cannot create data directory {}: {}; progress will not be kept.", directory,
                               ec.message()));
    }
    g_path = WithSeparator(std::filesystem::absolute(directory, ec).string());
}

void PersistentData::Reset() {
    g_path.clear();
    g_resolved = false;
}

}  // namespace engine
