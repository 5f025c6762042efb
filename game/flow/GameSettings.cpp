/*
 * Hands the tuning values to a field visitor, each under a fixed key, and holds the autosave
 * interval at one second or more. That limit is kept in two places: OnValidate reports and
 * rewrites a low field, while AutoSaveInterval clamps at each read, so a value set after
 * validation still yields a usable interval.
 */
#include "game/flow/GameSettings.h"

#include <fmt/format.h>

#include "engine/core/Log.h"

namespace jetline {

// The string is the key the visitor receives, separate from the member's name, so renaming a
// member alone leaves its key as it was.
void GameSettings::VisitFields(engine::FieldVisitor& v) {
    v.Field("XInputSpeed", XInputSpeed);
    v.Field("XInputSensitivity", XInputSensitivity);
    v.Field("InputMaxX", InputMaxX);
    v.Field("PlayerInitialDamagePerSecond", PlayerInitialDamagePerSecond);
    v.Field("PlayerInitialJetLength", PlayerInitialJetLength);
    v.Field("PlayerWaterJetOpenSpeed", PlayerWaterJetOpenSpeed);
    v.Field("PlayerWaterJetCloseSpeed", PlayerWaterJetCloseSpeed);
    v.Field("PlayerInitialWaterJetScale", PlayerInitialWaterJetScale);
    v.Field("PlayerInitialWaterJetScaleStep", PlayerInitialWaterJetScaleStep);
    v.Field("PlayerPowerUpParticleOffset", PlayerPowerUpParticleOffset);
    v.Field("PlayerConfettiParticleOffset", PlayerConfettiParticleOffset);
    v.Field("PlayerSpawnBonusDuration", PlayerSpawnBonusDuration);
    v.Field("PlayerSpawnBonusMultiplier", PlayerSpawnBonusMultiplier);
    v.Field("PlayerSpawnMalusMultiplier", PlayerSpawnMalusMultiplier);
    v.Field("ObstacleDestroyDuration", ObstacleDestroyDuration);
    v.Field("ObstacleCoins", ObstacleCoins);
    v.Field("ObstacleFireOffset", ObstacleFireOffset);
    v.Field("ObstacleFireActivationOffset", ObstacleFireActivationOffset);
    v.Field("ObstacleFireFinalActivationOffset", ObstacleFireFinalActivationOffset);
    v.Field("CoinsCollectSpawOffset", CoinsCollectSpawOffset);
    v.Field("CollectableCoinsValue", CollectableCoinsValue);
    v.Field("AutoSave", AutoSave);
    v.Field("AutoSaveSeconds", AutoSaveSeconds);
    v.Field("CameraFollowSpeed", CameraFollowSpeed);
    v.Field("TargetFrameRate", TargetFrameRate);
}

float GameSettings::AutoSaveInterval() const {
    // Written so that a NaN, which compares false, is out of range too.
    return AutoSaveSeconds >= MIN_AUTO_SAVE_SECONDS ? AutoSaveSeconds : MIN_AUTO_SAVE_SECONDS;
}

void GameSettings::OnValidate() {
    // A NaN fails this comparison too, so it is reported and replaced just as 0.5 would be.
    if (AutoSaveSeconds >= MIN_AUTO_SAVE_SECONDS) return;
    // Logged before the assignment, while the field still holds the rejected value.
    engine::Log::Error(fmt::format(AUTO_SAVE_SECONDS_ERROR, Name(), AutoSaveSeconds));
    AutoSaveSeconds = MIN_AUTO_SAVE_SECONDS;
}

}  // namespace jetline
