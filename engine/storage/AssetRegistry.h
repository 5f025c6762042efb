#pragma once
// Settings-asset types by the name their files give in "type". A layer registers the
// types its settings files may name.
#include "engine/core/TypeRegistry.h"

namespace engine {

class Asset;
using AssetRegistry = TypeRegistry<Asset>;

}  // namespace engine

// Declares the type name a settings asset is known by in files.
#define JETLINE_ASSET(TypeNameLiteral)                          \
public:                                                         \
    static constexpr const char* TYPE_NAME = TypeNameLiteral;   \
    const char* TypeName() const override { return TYPE_NAME; } \
                                                                \
private:
