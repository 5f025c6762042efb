#pragma once
// Development-build switches: the debug frame rate and the hidden cursor.
#include "engine/core/Asset.h"
#include "engine/core/FieldVisitor.h"
#include "engine/storage/AssetRegistry.h"

namespace jetline {

class DebugSettings final : public engine::Asset {
    JETLINE_ASSET("DebugSettings")
public:
    int CustomFrameRate = 250;
    bool DisableCursor = false;

    void VisitFields(engine::FieldVisitor& v) override {
        v.Field("CustomFrameRate", CustomFrameRate);
        v.Field("DisableCursor", DisableCursor);
    }
};

}  // namespace jetline
