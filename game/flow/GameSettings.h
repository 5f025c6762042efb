#pragma once
// The game's tuning values (speeds, jet, obstacles, coins, autosave, camera, frame rate).
// One asset, loaded by name and kept for the whole run; Dependencies hands it out.
#include <glm/glm.hpp>

#include "engine/core/Asset.h"
#include "engine/core/FieldVisitor.h"
#include "engine/storage/AssetRegistry.h"

namespace jetline {

class GameSettings final : public engine::Asset {
    JETLINE_ASSET("GameSettings")
public:
    float XInputSpeed = 15.0f;
    float XInputSensitivity = 5.0f;
    float InputMaxX = 1.0f;
    int PlayerInitialDamagePerSecond = 1;
    int PlayerInitialJetLength = 20;
    float PlayerWaterJetOpenSpeed = 10.0f;
    float PlayerWaterJetCloseSpeed = 10.0f;
    float PlayerInitialWaterJetScale = 0.5f;
    float PlayerInitialWaterJetScaleStep = 0.1f;
    glm::vec3 PlayerPowerUpParticleOffset{0.0f};
    glm::vec3 PlayerConfettiParticleOffset{0.0f};
    float PlayerSpawnBonusDuration = 1.0f;
    float PlayerSpawnBonusMultiplier = 1.5f;
    float PlayerSpawnMalusMultiplier = 0.5f;
    float ObstacleDestroyDuration = 0.3f;
    int ObstacleCoins = 10;
    glm::vec3 ObstacleFireOffset{0.0f};
    float ObstacleFireActivationOffset = 30.0f;
    float ObstacleFireFinalActivationOffset = 10.0f;
    glm::vec3 CoinsCollectSpawOffset{0.0f};
    int CollectableCoinsValue = 10;
    bool AutoSave = false;
    float AutoSaveSeconds = 10.0f;
    float CameraFollowSpeed = 3.0f;
    int TargetFrameRate = 60;

    // Autosaving more often than this would write the file (with its flush to disk) every frame.
    static constexpr float MIN_AUTO_SAVE_SECONDS = 1.0f;
    static constexpr const char* AUTO_SAVE_SECONDS_ERROR =
        "Settings asset {}: AutoSaveSeconds {} is below 1; autosave runs every 1 s. Set it to 1 or more.";

    // The interval the autosave uses: never below MIN_AUTO_SAVE_SECONDS, whoever set the field.
    float AutoSaveInterval() const;

    void VisitFields(engine::FieldVisitor& v) override;
    void OnValidate() override;
};

}  // namespace jetline
