#pragma once
// What game code calls to make sound: effects, loops, the music and the mute, forwarded to
// the running audio system. Without one (tests, tools) every call does nothing, so callers
// never check. A clip that is missing or broken is reported in one line, the first time it is
// preloaded or played, and stays silent.
namespace engine {

class AudioClip;

class Audio {
public:
    // Makes the clip ready to play (its buffer), so the first play costs nothing in a frame.
    static void Preload(const AudioClip* clip);
    static void PlayOneShot(const AudioClip* clip, float gain = 1.0f);
    // A looping voice id (0 when nothing plays); StopLoop(0) is harmless.
    static int StartLoop(const AudioClip* clip, float gain = 1.0f);
    static void StopLoop(int voice);
    // The music carries on across scene loads; the clip already playing keeps going.
    static void PlayMusic(const AudioClip* clip, float gain = 1.0f);
    static void SetMusicGain(float gain);
    static void StopMusic();
    static void SetMuted(bool muted);
    static bool IsMuted();
};

}  // namespace engine
