#pragma once
// The engine's sound: one mixer for effects, loops and the music, played through the
// machine's output, or recorded into a WAV file in game time, or silent when neither is
// there. Owned by the program that runs the Runtime (the app, a test) and made after it; it
// plugs its per-frame work into the end of the frame and unplugs when destroyed. At most one
// lives at a time (Current()); game code reaches it through Audio.
//
// Timing: what the game asks for during a frame is queued and carried out at the frame's end,
// so a recording places it exactly at that frame's game time: sample k of the file is game
// time k / rate after the first frame. Requests made after that point (destruction
// callbacks) start where the recording stands, at the same game time.
//
// Steady frames allocate nothing here: requests go into a fixed queue, sources come from
// fixed pools, and each clip's buffer is made once (Preload, or its first play).
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/WavWriter.h"

namespace engine {

class AudioClip;
class Runtime;

struct AudioOptions {
    // Play through the machine's sound output (a window run; tests and headless runs stay quiet).
    bool output = false;
    // Record the mix into this WAV file instead of playing it; empty: no recording.
    std::string captureFile;
};

class AudioSystem {
public:
    static constexpr int CAPTURE_RATE = 48000;
    static constexpr int CAPTURE_CHANNELS = 2;
    static constexpr std::size_t MAX_ONE_SHOTS = 24;
    static constexpr std::size_t MAX_LOOPS = 8;
    static constexpr std::size_t MAX_REQUESTS = 128;
    static constexpr const char* NO_DEVICE_LINE = "No audio device; the game plays without sound.";

    AudioSystem(Runtime& runtime, const AudioOptions& options);
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    static AudioSystem* Current();

    // A device mixes (the output, or the recording).
    bool IsOpen() const { return _device != nullptr; }
    bool IsCapturing() const { return _capture.IsOpen(); }
    // Stereo frames recorded so far.
    std::uint64_t CapturedFrames() const { return _capture.FramesWritten(); }

    // Makes the clip's buffer now, so its first play costs nothing. False for an unusable clip
    // or without a device.
    bool Preload(const AudioClip& clip);
    void PlayOneShot(const AudioClip& clip, float gain);
    // A looping voice: an id above 0, or 0 when it cannot play (no device, no free voice).
    int StartLoop(const AudioClip& clip, float gain);
    // Ids that ended already (or 0) are ignored.
    void StopLoop(int voice);
    void SetLoopGain(int voice, float gain);
    bool IsLoopPlaying(int voice) const;

    // The music is one loop that carries on across scene loads: asking for the clip that
    // already plays keeps it going.
    void PlayMusic(const AudioClip& clip, float gain);
    void SetMusicGain(float gain);
    void StopMusic();

    // Silences everything (the listener's gain), keeping what plays going underneath.
    void SetMuted(bool muted);
    bool IsMuted() const { return _muted; }

    // Carries out the queued requests (and records the frame); run at each frame's end.
    void EndFrame();

private:
    enum class RequestKind : std::uint8_t { PLAY, START_LOOP, STOP, GAIN, MUTE };
    struct Request {
        RequestKind kind;
        unsigned source;
        unsigned buffer;
        float gain;
        double stamp;
    };
    struct Loop {
        unsigned source = 0;
        std::uint32_t generation = 0;
        bool inUse = false;
    };
    struct Buffer {
        int clipId;
        unsigned buffer;
    };

    unsigned BufferOf(const AudioClip& clip);
    Loop* FindLoop(int voice);
    const Loop* FindLoop(int voice) const;
    void Queue(const Request& request);
    void Carry(const Request& request);
    void CarryQueued(bool onlyEarlier, double now);
    void RecordUpTo(double now);
    void OpenCapture(const std::string& file);
    void OpenOutput();
    void MakeSources();

    Runtime& _runtime;
    int _hook = 0;
    std::unique_ptr<AudioDevice> _device;
    WavWriter _capture;
    std::vector<Buffer> _buffers;
    std::array<unsigned, MAX_ONE_SHOTS> _oneShots{};
    std::size_t _nextOneShot = 0;
    std::array<Loop, MAX_LOOPS> _loops{};
    std::array<Request, MAX_REQUESTS> _requests{};
    std::size_t _requestCount = 0;
    std::array<std::int16_t, 2048 * CAPTURE_CHANNELS> _mix{};
    bool _muted = false;
    int _musicVoice = 0;
    int _musicClipId = 0;
    bool _originSet = false;
    double _origin = 0.0;
    std::uint64_t _rendered = 0;
};

}  // namespace engine
