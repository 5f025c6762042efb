#include "game/feedback/HapticManager.h"

#include <algorithm>

#include "engine/core/FieldVisitor.h"
#include "engine/core/Time.h"
#include "game/flow/Dependencies.h"
#include "packages/haptics/Haptics.h"

namespace jetline {

using haptics::Haptics;
using haptics::PresetType;

// The game scene is made anew for every level, and its own copy of this kept singleton is
// removed as a duplicate; a scene reference would reach that dead copy, so the locator hands
// out the live instance instead.
jetline::HapticManager* Dependencies::HapticManager() { return HapticManager::Instance(); }

void HapticManager::VisitFields(engine::FieldVisitor& v) { v.Field("test", test); }

void HapticManager::PlayCollect() { PlayPreset(PresetType::LIGHT_IMPACT, false); }
void HapticManager::PlayDoorBonus() { PlayPreset(PresetType::MEDIUM_IMPACT, false); }
void HapticManager::PlayDoorMalus() { PlayPreset(PresetType::HEAVY_IMPACT, false); }
void HapticManager::PlayObstacleDestroyed() { PlayPreset(PresetType::MEDIUM_IMPACT, false); }
void HapticManager::PlayBotDeath() { PlayPreset(PresetType::HEAVY_IMPACT, false); }
void HapticManager::PlayPlayerDeath() { PlayPreset(PresetType::HEAVY_IMPACT, false); }
void HapticManager::PlayWin() { PlayPreset(PresetType::HEAVY_IMPACT, false); }

void HapticManager::UpdateTimeToCurrentEffectEnd(float effectDuration) {
    _timeToCurrentEffectEnd = std::max(_timeToCurrentEffectEnd, effectDuration);
}

void HapticManager::PlayDeviceVibration() {
    Haptics::Vibrate();
    UpdateTimeToCurrentEffectEnd(DefaultVibrationDuration);
}

void HapticManager::PlayPreset(PresetType presetType, bool canOverlap) {
    if (Blocks(canOverlap)) return;
    if (Haptics::IsVersionSupported()) {
        Haptics::PlayPreset(presetType);
        UpdateTimeToCurrentEffectEnd(Haptics::PresetDuration(presetType));
    } else {
        PlayDeviceVibration();
    }
}

void HapticManager::PlayEmphasis(float amplitude, float frequency, bool canOverlap) {
    if (Blocks(canOverlap)) return;
    const auto device = Haptics::Capabilities();
    if (device.isVersionSupported && device.hasEmphasis && device.canEmulateEmphasis) {
        // Every emphasis the game asks for is the same full, sharp tap.
        Haptics::PlayEmphasis(1.0f, 0.0f);
        UpdateTimeToCurrentEffectEnd(EmphasisDuration);
    } else {
        PlayDeviceVibration();
    }
}

void HapticManager::PlayConstant(float amplitude, float frequency, float duration, bool canOverlap) {
    if (Blocks(canOverlap)) return;
    const auto device = Haptics::Capabilities();
    if (device.isVersionSupported && device.meetsAdvancedRequirements) {
        Haptics::PlayConstant(amplitude, frequency, duration);
        UpdateTimeToCurrentEffectEnd(duration);
    } else {
        PlayDeviceVibration();
    }
}

void HapticManager::StartLoopEffect(const haptics::HapticClip* clip, PresetType fallbackPresetType) {
    const auto device = Haptics::Capabilities();
    // Clip data that does not load would leave a "loop" that plays nothing yet blocks every
    // other feedback until stopped: such a loop takes the fallback instead.
    if (device.isVersionSupported && device.meetsAdvancedRequirements && device.canLoop && clip && test &&
        _clipPlayer.Load(test->Bytes())) {
        _clipPlayer.SetLoop(true);
        _clipPlayer.Play();
        _loopingEffectRunning = true;
        return;
    }
    PlayPreset(fallbackPresetType, false);
}

void HapticManager::StopAllEffects() {
    _loopingEffectRunning = false;
    _clipPlayer.Stop();
}

void HapticManager::Update() {
    _timeToCurrentEffectEnd = std::max(_timeToCurrentEffectEnd - engine::Time::DeltaTime(), 0.0f);
    // The motor keeps real time; the countdown above keeps game time.
    _clipPlayer.Update(engine::Time::UnscaledDeltaTime());
}

}  // namespace jetline
