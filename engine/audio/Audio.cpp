/*
 * Forwards each sound request from game code to the current AudioSystem, which is looked up afresh
 * on every call, so nothing is kept here between calls. Calls that take a clip pass it through one
 * filter first, and only a usable clip reaches the system. Without a system, requests are dropped
 * and queries give a neutral answer.
 */
#include "engine/audio/Audio.h"

#include <fmt/format.h>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/storage/AudioClip.h"

namespace engine {
namespace {

// The clip when it can play; a broken one is named once and skipped.
const AudioClip* Playable(const AudioClip* clip) {
    // A null clip is turned away without a log line, since there is no label or problem to print.
    if (!clip) return nullptr;
    if (clip->IsUsable()) return clip;
    if (clip->ClaimReport()) {
        Log::Error(fmt::format("Sound {}: {}; it stays silent.", clip->Label(), clip->Problem()));
    }
    return nullptr;
}

}  // namespace

void Audio::Preload(const AudioClip* clip) {
    // The clip is checked before the system is looked up, so a broken one is reported even when no
    // system runs.
    const AudioClip* playable = Playable(clip);
    if (AudioSystem* system = AudioSystem::Current(); system && playable) system->Preload(*playable);
}

void Audio::PlayOneShot(const AudioClip* clip, float gain) {
    const AudioClip* playable = Playable(clip);
    if (AudioSystem* system = AudioSystem::Current(); system && playable) system->PlayOneShot(*playable, gain);
}

int Audio::StartLoop(const AudioClip* clip, float gain) {
    const AudioClip* playable = Playable(clip);
    AudioSystem* system = AudioSystem::Current();
    return system && playable ? system->StartLoop(*playable, gain) : 0;
}

void Audio::StopLoop(int voice) {
    if (AudioSystem* system = AudioSystem::Current()) system->StopLoop(voice);
}

void Audio::PlayMusic(const AudioClip* clip, float gain) {
    const AudioClip* playable = Playable(clip);
    // A null or broken clip is not forwarded, so this call leaves whatever music is playing alone.
    if (AudioSystem* system = AudioSystem::Current(); system && playable) system->PlayMusic(*playable, gain);
}

void Audio::SetMusicGain(float gain) {
    if (AudioSystem* system = AudioSystem::Current()) system->SetMusicGain(gain);
}

void Audio::StopMusic() {
    if (AudioSystem* system = AudioSystem::Current()) system->StopMusic();
}

void Audio::SetMuted(bool muted) {
    if (AudioSystem* system = AudioSystem::Current()) system->SetMuted(muted);
}

bool Audio::IsMuted() {
    const AudioSystem* system = AudioSystem::Current();
    // False without a system, even after SetMuted(true), because that call was dropped too.
    return system && system->IsMuted();
}

}  // namespace engine
