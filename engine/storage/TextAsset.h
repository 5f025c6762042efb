#pragma once
// A text or raw-bytes asset loaded by name from assets/text/ (a haptic clip, a table).
// Owned by the resource cache; outlives every scene.
#include <string>

#include "engine/core/Asset.h"

namespace engine {

class TextAsset final : public Asset {
public:
    explicit TextAsset(std::string bytes) : _bytes(std::move(bytes)) {}
    const char* TypeName() const override { return "TextAsset"; }
    const std::string& Text() const { return _bytes; }
    const std::string& Bytes() const { return _bytes; }

private:
    std::string _bytes;
};

}  // namespace engine
