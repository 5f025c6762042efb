#pragma once
// What the program around the engine provides: the folder the game's assets are read from,
// the player's data directory and the frame loop, and what it must hear when a player's file
// changed. The desktop host (SDL2) and the browser host (html5.h) are the two; the app makes
// one for its run and installs it here. Tests and tools run without a host.
#include <functional>
#include <string>

namespace engine {

class Host {
public:
    virtual ~Host() = default;

    // A folder holding scenes.json beside the asset folders.
    virtual std::string AssetRoot() = 0;
    // The per-user data directory; empty when none can be had (saves then fail safely).
    virtual std::string DataDirectory() = 0;
    // Calls `frame` once a frame until it returns false. The desktop loops here; the browser
    // returns at once and calls it from the page's frame callback from then on.
    virtual void RunFrames(std::function<bool()> frame) = 0;
    // A file in the data directory was replaced as a whole (a save, a preference write).
    // A host that keeps the directory elsewhere (the browser's IndexedDB) stores it now.
    // Called on the thread that wrote the file: the save writer's, where threads exist.
    virtual void DataWritten(const std::string& path) {}

    // The installed host, or nullptr (tests, tools).
    static Host* Current();
    // Installs `host` (nullptr removes it); the caller keeps it alive while installed.
    static void SetCurrent(Host* host);
};

}  // namespace engine
