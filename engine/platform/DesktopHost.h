#pragma once
// The desktop host: assets found beside the program (or above it in a build tree), the
// per-user data directory that SDL names for this system, and a plain loop; the window
// backend paces it. Made by the app for its run and installed as the current host.
#include "engine/core/Host.h"

namespace engine {

class DesktopHost final : public Host {
public:
    std::string AssetRoot() override;
    std::string DataDirectory() override;
    void RunFrames(std::function<bool()> frame) override;
};

}  // namespace engine
