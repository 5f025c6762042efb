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

    static constexpr const char* NEGATIVE_MINIMUM_ERROR =
        "Settings asset {}: MinimumReplayableLevel {} is negative; replays pick from level index 0. Set it to 0 "
        "or more.";

    // The lowest index a replay may pick: never below 0, whoever set the field.
    int ReplayableFrom() const { return MinimumReplayableLevel < 0 ? 0 : MinimumReplayableLevel; }

    void VisitFields(engine::FieldVisitor& v) override { v.Field("MinimumReplayableLevel", MinimumReplayableLevel); }
    void OnValidate() override;
};

}  // namespace jetline
