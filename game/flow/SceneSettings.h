#pragma once
// Which level scene a development build loads: the numbered one or the debug level.
#include <string>

#include "engine/core/Asset.h"
#include "engine/core/FieldVisitor.h"
#include "engine/storage/AssetRegistry.h"

namespace jetline {

class SceneSettings final : public engine::Asset {
    JETLINE_ASSET("SceneSettings")
public:
    bool UseDebugLevel = false;
    std::string DebugLevelName = "DebugLevel";

    void VisitFields(engine::FieldVisitor& v) override {
        v.Field("UseDebugLevel", UseDebugLevel);
        v.Field("DebugLevelName", DebugLevelName);
    }
};

}  // namespace jetline
