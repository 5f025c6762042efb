#pragma once
// Installs a haptics backend for as long as it lives and puts the previous one back after:
// the app holds one around its run, a test around its body.
#include <memory>
#include <utility>

#include "packages/haptics/Haptics.h"

namespace haptics {

class HapticBackendScope {
public:
    explicit HapticBackendScope(std::shared_ptr<HapticBackend> backend)
        : _previous(Haptics::SetBackend(std::move(backend))) {}
    ~HapticBackendScope() { Haptics::SetBackend(std::move(_previous)); }
    HapticBackendScope(const HapticBackendScope&) = delete;
    HapticBackendScope& operator=(const HapticBackendScope&) = delete;

private:
    std::shared_ptr<HapticBackend> _previous;
};

}  // namespace haptics
