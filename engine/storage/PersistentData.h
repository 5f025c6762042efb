#pragma once
// The per-user data directory: saves, preferences and service logs live here. The host's
// own folder (the desktop's per-user folder, the browser's IndexedDB-backed /data) unless --data-dir
// names another. Each engine context has its own (EngineContext).
#include <string>

namespace engine {

class PersistentData {
public:
    // The directory, with a trailing separator, created on first use; empty when no directory
    // could be had (one error line is logged then, and writes fail safely).
    static const std::string& Path();
    // Overrides the directory (command line, tests); it is created when missing.
    static void SetPath(const std::string& directory);
    // Forgets the directory: the next use asks the host again.
    static void Forget();

    static constexpr const char* ORGANISATION = "Orvik";
    static constexpr const char* APPLICATION = "Jetline";
};

}  // namespace engine
