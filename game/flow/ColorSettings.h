#pragma once
// The game's colours: obstacles (one per hit-point count, or a normal colour) and gates.
// The obstacle colour map is stored with the asset as a list of {"Key", "Value"} records.
#include <map>

#include <glm/glm.hpp>

#include "engine/core/Asset.h"
#include "engine/core/FieldVisitor.h"
#include "engine/storage/AssetRegistry.h"

namespace jetline {

class ColorSettings final : public engine::Asset {
    JETLINE_ASSET("ColorSettings")
public:
    glm::vec4 ObstacleNormalColor{0, 0, 0, 1};
    std::map<std::int32_t, glm::vec4> ObstaclesColors;
    glm::vec4 DoorPositiveColor{0, 0, 1, 1};
    glm::vec4 DoorBannerPositiveColor{0, 0, 1, 1};
    glm::vec4 DoorNegativeColor{1, 0, 0, 1};
    glm::vec4 DoorBannerNegativeColor{1, 0, 0, 1};
    glm::vec4 DoorPositiveParticleColor{0, 0, 1, 1};
    glm::vec4 DoorNegativeParticleColor{1, 0, 0, 1};

    void VisitFields(engine::FieldVisitor& v) override {
        v.Field("ObstacleNormalColor", ObstacleNormalColor);
        v.Field("ObstaclesColors", ObstaclesColors);
        v.Field("DoorPositiveColor", DoorPositiveColor);
        v.Field("DoorBannerPositiveColor", DoorBannerPositiveColor);
        v.Field("DoorNegativeColor", DoorNegativeColor);
        v.Field("DoorBannerNegativeColor", DoorBannerNegativeColor);
        v.Field("DoorPositiveParticleColor", DoorPositiveParticleColor);
        v.Field("DoorNegativeParticleColor", DoorNegativeParticleColor);
    }
};

}  // namespace jetline
