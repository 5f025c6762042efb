#pragma once
// The game's sound: which clip answers which moment of play, the jet's loop while it sprays,
// the music, and the player's mute choice (the preference SOUND_MUTED, 0 or 1). It listens
// to the game manager for the start touch, coins and the level's end, and gameplay asks it
// for the rest (gates, followers, obstacles) through Dependencies. A plain component of the
// game scene, made anew with it; the music itself carries on across the reload.
#include <cstdint>
#include <memory>

#include "engine/core/Asset.h"
#include "engine/storage/AudioClip.h"
#include "game/flow/GameState.h"
#include "kit/Core/Observer.h"
#include "kit/Core/SceneSingletonComponent.h"

namespace jetline {

class SoundManager final : public OrvikGameKit::Core::SceneSingletonComponent<SoundManager> {
    JETLINE_COMPONENT("SoundManager")
public:
    static constexpr const char* SOUND_MUTED = "SOUND_MUTED";
    // The music sits under the effects, and further under an end-of-level jingle.
    static constexpr float END_SCREEN_MUSIC_SHARE = 0.6f;

    void PlayDoorBonus();
    void PlayDoorMalus();
    void PlayBotJoin();
    void PlayBotDeath();
    void PlayObstacleDestroyed();

    bool IsMuted() const { return _muted; }
    // Mutes or unmutes music and effects and keeps the choice for the next start.
    void SetMuted(bool muted);
    float MusicVolume() const { return _musicVolume; }
    // 0 switches the music off.
    void SetMusicVolume(float volume);
    bool IsJetSounding() const { return _jetVoice != 0; }

    void VisitFields(engine::FieldVisitor& v) override;

protected:
    void SingletonAwake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void PlayEffect(const engine::AssetRef<engine::AudioClip>& clip) const;
    void BindGameState(GameState state);
    void OnCoins(std::int32_t coins);
    void ApplyMusic();
    void StopJet();

    engine::AssetRef<engine::AudioClip> _startTouch;
    engine::AssetRef<engine::AudioClip> _jet;
    engine::AssetRef<engine::AudioClip> _coin;
    engine::AssetRef<engine::AudioClip> _doorBonus;
    engine::AssetRef<engine::AudioClip> _doorMalus;
    engine::AssetRef<engine::AudioClip> _botJoin;
    engine::AssetRef<engine::AudioClip> _botDeath;
    engine::AssetRef<engine::AudioClip> _obstacleDestroyed;
    engine::AssetRef<engine::AudioClip> _levelCompleted;
    engine::AssetRef<engine::AudioClip> _levelFailed;
    engine::AssetRef<engine::AudioClip> _music;
    float _musicVolume = 0.5f;
    float _effectsVolume = 1.0f;
    float _jetVolume = 0.35f;

    bool _muted = false;
    bool _endScreen = false;
    int _jetVoice = 0;
    GameState _state = GameState::MENU;
    std::int32_t _coins = 0;
    bool _coinsKnown = false;
    std::shared_ptr<OrvikGameKit::Core::Observer<GameState>> _gameStateObserver;
    std::shared_ptr<OrvikGameKit::Core::Observer<std::int32_t>> _coinObserver;
};

}  // namespace jetline
