#pragma once
// Installs a host as the engine's for one run; each Runtime then reads its assets from the
// host's asset root and keeps the player's files in its data directory. The host goes again
// when the scope ends.
#include "engine/core/Host.h"

namespace jetline {

class HostScope {
public:
    explicit HostScope(engine::Host& host) {
        engine::Host::SetCurrent(&host);
    }
    ~HostScope() { engine::Host::SetCurrent(nullptr); }
    HostScope(const HostScope&) = delete;
    HostScope& operator=(const HostScope&) = delete;
};

}  // namespace jetline
