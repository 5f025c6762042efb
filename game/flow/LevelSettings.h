#pragma once
// How levels are picked again once every level has been played.
#include "engine/core/Asset.h"
#include "engine/core/FieldVisitor.h"
#include "engine/storage/AssetRegistry.h"

namespace jetline {

class LevelSettings final : public engine::Asset {
    JETLINE_ASSET("LevelSettings")
public:
    int MinimumReplayableLevel = 5;

    void VisitFields(engine::FieldVisitor& v) override { v.Field("MinimumReplayableLevel", MinimumReplayableLevel); }
};

}  // namespace jetline
