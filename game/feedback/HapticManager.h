#pragma once
// The game's vibration feedback: named feedbacks for gameplay events, played as the haptics
// package's presets (or the plain device vibration where the package cannot play), with a
// countdown of the longest effect still running so a new request does not cut into it.
// A singleton kept across scene loads, placed in the game scene; it lives until the app quits.
#include "engine/core/Asset.h"
#include "engine/storage/TextAsset.h"
#include "kit/Core/SingletonComponent.h"
#include "packages/haptics/HapticClip.h"
#include "packages/haptics/HapticClipPlayer.h"
#include "packages/haptics/PresetType.h"

namespace jetline {

class HapticManager final : public OrvikGameKit::Core::SingletonComponent<HapticManager> {
    JETLINE_COMPONENT("HapticManager")
public:
    // Seconds counted for an effect played as the plain device vibration.
    static constexpr float DefaultVibrationDuration = 1.0f;
    // Seconds counted for an emphasis effect.
    static constexpr float EmphasisDuration = 0.2f;

    // Clip data the loop effect plays (raw bytes of a text asset).
    engine::AssetRef<engine::TextAsset> test;

    void PlayCollect();
    void PlayDoorBonus();
    void PlayDoorMalus();
    void PlayObstacleDestroyed();
    void PlayBotDeath();
    void PlayPlayerDeath();
    void PlayWin();

    // A request with canOverlap false is dropped while an effect is still playing.
    void PlayPreset(haptics::PresetType presetType, bool canOverlap);
    void PlayEmphasis(float amplitude, float frequency, bool canOverlap);
    void PlayConstant(float amplitude, float frequency, float duration, bool canOverlap);
    // Loops the `test` clip data until StopAllEffects; the fallback preset where that cannot be.
    void StartLoopEffect(const haptics::HapticClip* clip, haptics::PresetType fallbackPresetType);
    void StopAllEffects();

    bool IsEffectPlaying() const { return _timeToCurrentEffectEnd > 0.0f || _loopingEffectRunning; }
    float TimeToCurrentEffectEnd() const { return _timeToCurrentEffectEnd; }
    // Raises the countdown to effectDuration when that is longer; never lowers it.
    void UpdateTimeToCurrentEffectEnd(float effectDuration);

    void VisitFields(engine::FieldVisitor& v) override;

protected:
    void Update() override;

private:
    bool Blocks(bool canOverlap) const { return !canOverlap && IsEffectPlaying(); }
    void PlayDeviceVibration();

    float _timeToCurrentEffectEnd = 0.0f;
    bool _loopingEffectRunning = false;
    haptics::HapticClipPlayer _clipPlayer;
};

}  // namespace jetline
