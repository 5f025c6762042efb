#pragma once
// Installs a host as the engine's for one run: the current host, and its asset root as the
// root every asset is read from. The host goes again when the scope ends.
#include "engine/core/Host.h"
#include "engine/storage/Resources.h"

namespace jetline {

class HostScope {
public:
    explicit HostScope(engine::Host& host) {
        engine::Host::SetCurrent(&host);
        std::string root = host.AssetRoot();
        if (!root.empty()) engine::Resources::SetRoot(std::move(root));
    }
    ~HostScope() { engine::Host::SetCurrent(nullptr); }
    HostScope(const HostScope&) = delete;
    HostScope& operator=(const HostScope&) = delete;
};

}  // namespace jetline
