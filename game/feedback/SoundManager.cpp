#include "game/feedback/SoundManager.h"

#include "engine/audio/Audio.h"
#include "engine/core/FieldVisitor.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/flow/Dependencies.h"
#include "game/flow/GameManager.h"
#include "game/gameplay/Player.h"

namespace jetline {

// A scene singleton keeps the last winner readable after its scene went; only a live one
// should make sound.
jetline::SoundManager* Dependencies::SoundManager() {
    jetline::SoundManager* sound = SoundManager::Instance();
    return sound && !sound->IsDestroyed() ? sound : nullptr;
}

void SoundManager::VisitFields(engine::FieldVisitor& v) {
    v.Field("_startTouch", _startTouch);
    v.Field("_jet", _jet);
    v.Field("_coin", _coin);
    v.Field("_doorBonus", _doorBonus);
    v.Field("_doorMalus", _doorMalus);
    v.Field("_botJoin", _botJoin);
    v.Field("_botDeath", _botDeath);
    v.Field("_obstacleDestroyed", _obstacleDestroyed);
    v.Field("_levelCompleted", _levelCompleted);
    v.Field("_levelFailed", _levelFailed);
    v.Field("_music", _music);
    v.Field("_musicVolume", _musicVolume);
    v.Field("_effectsVolume", _effectsVolume);
    v.Field("_jetVolume", _jetVolume);
}

void SoundManager::SingletonAwake() {
    // Read before anything starts, so the mute button shows the kept choice on its first frame.
    _muted = engine::PlayerPrefs::GetInt(SOUND_MUTED, 0) == 1;
}

void SoundManager::Start() {
    // First of all requests: a muted game never lets out a sample.
    engine::Audio::SetMuted(_muted);
    for (const auto* clip : {&_startTouch, &_jet, &_coin, &_doorBonus, &_doorMalus, &_botJoin, &_botDeath,
                             &_obstacleDestroyed, &_levelCompleted, &_levelFailed, &_music}) {
        engine::Audio::Preload(clip->Get());
    }
    ApplyMusic();
    if (auto* game = Dependencies::GameManager()) {
        _gameStateObserver = game->State().Subscribe([this](const GameState& state) { BindGameState(state); });
        _coinObserver = game->Coins().Subscribe([this](const std::int32_t& coins) { OnCoins(coins); });
    }
}

void SoundManager::OnDestroy() {
    if (_gameStateObserver) _gameStateObserver->Dispose();
    _gameStateObserver.reset();
    if (_coinObserver) _coinObserver->Dispose();
    _coinObserver.reset();
    StopJet();
}

void SoundManager::LateUpdate() {
    // After every update, so the loop starts and stops in the frame the jet opens and closes.
    const jetline::Player* player = Dependencies::Player();
    const bool spraying = player && player->IsWaterColliderActive();
    if (spraying && !_jetVoice) {
        _jetVoice = engine::Audio::StartLoop(_jet.Get(), _jetVolume * _effectsVolume);
    } else if (!spraying && _jetVoice) {
        StopJet();
    }
}

void SoundManager::StopJet() {
    engine::Audio::StopLoop(_jetVoice);
    _jetVoice = 0;
}

void SoundManager::PlayEffect(const engine::AssetRef<engine::AudioClip>& clip) const {
    engine::Audio::PlayOneShot(clip.Get(), _effectsVolume);
}

void SoundManager::PlayDoorBonus() { PlayEffect(_doorBonus); }
void SoundManager::PlayDoorMalus() { PlayEffect(_doorMalus); }
void SoundManager::PlayBotJoin() { PlayEffect(_botJoin); }
void SoundManager::PlayBotDeath() { PlayEffect(_botDeath); }
void SoundManager::PlayObstacleDestroyed() { PlayEffect(_obstacleDestroyed); }

void SoundManager::BindGameState(GameState state) {
    const GameState previous = _state;
    _state = state;
    if (state == GameState::GAME && previous == GameState::MENU) PlayEffect(_startTouch);
    const bool ended = state == GameState::LEVEL_COMPLETED || state == GameState::LEVEL_FAILED;
    if (ended && !_endScreen) PlayEffect(state == GameState::LEVEL_COMPLETED ? _levelCompleted : _levelFailed);
    if (ended != _endScreen) {
        _endScreen = ended;
        ApplyMusic();
    }
}

void SoundManager::OnCoins(std::int32_t coins) {
    // The first value is the saved count arriving, not a pickup; only coins won in play ring.
    const bool gained = _coinsKnown && coins > _coins;
    _coins = coins;
    _coinsKnown = true;
    if (gained && (_state == GameState::GAME || _state == GameState::FINAL)) PlayEffect(_coin);
}

void SoundManager::SetMuted(bool muted) {
    if (muted == _muted) return;
    _muted = muted;
    engine::Audio::SetMuted(muted);
    engine::PlayerPrefs::SetInt(SOUND_MUTED, muted ? 1 : 0);
    // The choice is the player's: kept at once, not only when the game quits cleanly.
    engine::PlayerPrefs::Save();
}

void SoundManager::SetMusicVolume(float volume) {
    _musicVolume = volume < 0.0f ? 0.0f : volume;
    ApplyMusic();
}

void SoundManager::ApplyMusic() {
    if (_musicVolume <= 0.0f || !_music) {
        engine::Audio::StopMusic();
        return;
    }
    engine::Audio::PlayMusic(_music.Get(), _musicVolume * (_endScreen ? END_SCREEN_MUSIC_SHARE : 1.0f));
}

}  // namespace jetline
