/*
 * Turns the game's sound calls into OpenAL work done at the end of the frame. A play, stop, gain
 * or mute call becomes a time-stamped request in a fixed queue, and EndFrame, run from the
 * runtime's phase hook, carries the requests out in order. When capturing, it also renders the mix
 * up to the current game time, between the older requests and this frame's own. Buffers do not
 * wait: they are made at the call itself and cached by clip id.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include <AL/al.h>
#include <fmt/format.h>

#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/storage/AudioClip.h"

namespace engine {
namespace {

AudioSystem* g_current = nullptr;

ALenum FormatOf(const AudioClip& clip) { return clip.Channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16; }

bool IsPlaying(unsigned source) {
    ALint state = AL_STOPPED;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

}  // namespace

// A capture file wins over live output, and a capture that fails to open does not fall back to it:
// the system then runs without a device. The hook goes in last, once the sources exist.
AudioSystem::AudioSystem(Runtime& runtime, const AudioOptions& options) : _runtime(runtime) {
    JETLINE_ASSERT(g_current == nullptr);
    g_current = this;
    _buffers.reserve(64);
    if (!options.captureFile.empty()) {
        OpenCapture(options.captureFile);
    } else if (options.output) {
        OpenOutput();
    }
    if (_device) MakeSources();
    _hook = _runtime.AddPhaseHook(FramePhase::END_OF_FRAME, [this] { EndFrame(); });
}

AudioSystem::~AudioSystem() {
    // The hook's lambda holds this, so it goes before anything it uses is torn down.
    _runtime.RemovePhaseHook(_hook);
    if (_device) {
        for (unsigned source : _oneShots) alSourceStop(source);
        for (const Loop& loop : _loops) alSourceStop(loop.source);
        alDeleteSources(static_cast<ALsizei>(_oneShots.size()), _oneShots.data());
        for (const Loop& loop : _loops) alDeleteSources(1, &loop.source);
        // OpenAL refuses to delete a buffer still attached to a source, so the sources have to be
        // gone by now.
        for (const Buffer& b : _buffers) alDeleteBuffers(1, &b.buffer);
    }
    if (_capture.IsOpen() && !_capture.Close()) Log::Error("The audio capture could not be finished; the file is incomplete.");
    _device.reset();
    g_current = nullptr;
}

AudioSystem* AudioSystem::Current() { return g_current; }

void AudioSystem::OpenOutput() {
    std::string problem;
    _device = AudioDevice::OpenOutput(problem);
    if (!_device) Log::Info(NO_DEVICE_LINE);
}

void AudioSystem::OpenCapture(const std::string& file) {
    std::string problem;
    _device = AudioDevice::OpenLoopback(CAPTURE_RATE, problem);
    if (!_device) {
        Log::Error(fmt::format("Audio capture unavailable: {}; nothing is recorded.", problem));
        return;
    }
    std::string error;
    if (!_capture.Open(file, CAPTURE_CHANNELS, CAPTURE_RATE, error)) {
        Log::Error(fmt::format("Cannot write the audio capture {}: {}; nothing is recorded.", file, error));
        _device.reset();
        return;
    }
    Log::Info(fmt::format("Recording the audio into {}.", file));
}

void AudioSystem::MakeSources() {
    alGenSources(static_cast<ALsizei>(_oneShots.size()), _oneShots.data());
    for (Loop& loop : _loops) {
        alGenSources(1, &loop.source);
        alSourcei(loop.source, AL_LOOPING, AL_TRUE);
    }
    // Every voice sits on the listener: the game's sounds are not placed in the world.
    auto place = [](unsigned source) {
        // Zero relative to the listener keeps the voice centred wherever the listener stands.
        alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
    };
    for (unsigned source : _oneShots) place(source);
    for (const Loop& loop : _loops) place(loop.source);
}

// Gives the clip's OpenAL buffer, making it on first use; 0 means it cannot play. OpenAL copies
// the samples, so the buffer does not depend on the clip afterwards. A failure is not remembered,
// so the next call tries again.
unsigned AudioSystem::BufferOf(const AudioClip& clip) {
    if (!_device || !clip.IsUsable()) return 0;
    // By identity, never by address: a freed clip's address may come back for another.
    const int id = clip.GetInstanceID();
    for (const Buffer& b : _buffers) {
        if (b.clipId == id) return b.buffer;
    }
    // Clears an older error, so the check below sees only this upload.
    alGetError();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    alBufferData(buffer, FormatOf(clip), clip.Samples().data(),
                 static_cast<ALsizei>(clip.Samples().size() * sizeof(std::int16_t)), clip.SampleRate());
    if (alGetError() != AL_NO_ERROR) {
        if (buffer) alDeleteBuffers(1, &buffer);
        return 0;
    }
    _buffers.push_back({id, buffer});
    return buffer;
}

bool AudioSystem::Preload(const AudioClip& clip) { return BufferOf(clip) != 0; }

// Callers get here only with a device, since each first needs a buffer, a held loop or the device
// itself; that keeps CarryQueued from touching OpenAL without one.
void AudioSystem::Queue(const Request& request) {
    // A frame that asks for more than the queue holds gets the rest at once, a little early,
    // rather than losing a stop and leaving a loop running.
    if (_requestCount == _requests.size()) CarryQueued(false, Time::GameTime());
    _requests[_requestCount++] = request;
}

void AudioSystem::PlayOneShot(const AudioClip& clip, float gain) {
    const unsigned buffer = BufferOf(clip);
    if (!buffer) return;
    Queue({RequestKind::PLAY, 0, buffer, gain, Time::GameTime()});
}

// Undoes the id made in StartLoop: id 9 gives 8, so slot 8 % 8 = 0 and generation 8 / 8 = 1. The
// generation must match the slot's, so an id from an earlier use of the slot finds nothing.
AudioSystem::Loop* AudioSystem::FindLoop(int voice) {
    if (voice <= 0) return nullptr;
    const auto index = static_cast<std::size_t>(voice - 1) % MAX_LOOPS;
    const auto generation = static_cast<std::uint32_t>((voice - 1) / static_cast<int>(MAX_LOOPS));
    Loop& loop = _loops[index];
    return loop.inUse && loop.generation == generation ? &loop : nullptr;
}

const AudioSystem::Loop* AudioSystem::FindLoop(int voice) const {
    return const_cast<AudioSystem*>(this)->FindLoop(voice);
}

int AudioSystem::StartLoop(const AudioClip& clip, float gain) {
    const unsigned buffer = BufferOf(clip);
    if (!buffer) return 0;
    for (std::size_t i = 0; i < _loops.size(); ++i) {
        Loop& loop = _loops[i];
        if (loop.inUse) continue;
        loop.inUse = true;
        // Ids stay positive and are not reused for a long while: the generation moves on.
        loop.generation = (loop.generation + 1) % 1000000u;
        Queue({RequestKind::START_LOOP, loop.source, buffer, gain, Time::GameTime()});
        // The first loop in slot 0 gets 1 * 8 + 0 + 1 = 9. The largest id is 999999 * 8 + 7 + 1 =
        // 8000000, well inside an int.
        return static_cast<int>(loop.generation * MAX_LOOPS + i + 1);
    }
    return 0;
}

void AudioSystem::StopLoop(int voice) {
    Loop* loop = FindLoop(voice);
    if (!loop) return;
    // The slot is free at once though the sound stops later; a StartLoop in the same frame may
    // take it, and the queue's order puts its start after this stop.
    loop->inUse = false;
    Queue({RequestKind::STOP, loop->source, 0, 0.0f, Time::GameTime()});
}

void AudioSystem::SetLoopGain(int voice, float gain) {
    if (Loop* loop = FindLoop(voice)) Queue({RequestKind::GAIN, loop->source, 0, gain, Time::GameTime()});
}

bool AudioSystem::IsLoopPlaying(int voice) const { return FindLoop(voice) != nullptr; }

void AudioSystem::PlayMusic(const AudioClip& clip, float gain) {
    if (FindLoop(_musicVoice) && _musicClipId == clip.GetInstanceID()) {
        SetLoopGain(_musicVoice, gain);
        return;
    }
    // Stopping first frees the music's slot, so the new clip finds one even with all eight in use.
    // If it cannot play, the music stays silent.
    StopMusic();
    _musicVoice = StartLoop(clip, gain);
    _musicClipId = _musicVoice ? clip.GetInstanceID() : 0;
}

void AudioSystem::SetMusicGain(float gain) { SetLoopGain(_musicVoice, gain); }

void AudioSystem::StopMusic() {
    StopLoop(_musicVoice);
    _musicVoice = 0;
    _musicClipId = 0;
}

void AudioSystem::SetMuted(bool muted) {
    if (muted == _muted) return;
    _muted = muted;
    if (_device) Queue({RequestKind::MUTE, 0, 0, muted ? 0.0f : 1.0f, Time::GameTime()});
}

void AudioSystem::Carry(const Request& r) {
    switch (r.kind) {
        case RequestKind::PLAY: {
            // A free voice, or else the one started longest ago.
            unsigned source = _oneShots[_nextOneShot];
            for (std::size_t n = 0; n < _oneShots.size(); ++n) {
                const unsigned candidate = _oneShots[(_nextOneShot + n) % _oneShots.size()];
                if (!IsPlaying(candidate)) {
                    source = candidate;
                    break;
                }
            }
            _nextOneShot = (_nextOneShot + 1) % _oneShots.size();
            // OpenAL rejects a new buffer on a playing source, hence the stop before it.
            alSourceStop(source);
            alSourcei(source, AL_BUFFER, static_cast<ALint>(r.buffer));
            alSourcef(source, AL_GAIN, r.gain);
            alSourcePlay(source);
            break;
        }
        case RequestKind::START_LOOP:
            alSourceStop(r.source);
            alSourcei(r.source, AL_BUFFER, static_cast<ALint>(r.buffer));
            alSourcef(r.source, AL_GAIN, r.gain);
            alSourcePlay(r.source);
            break;
        case RequestKind::STOP:
            alSourceStop(r.source);
            alSourcei(r.source, AL_BUFFER, 0);
            break;
        case RequestKind::GAIN:
            alSourcef(r.source, AL_GAIN, r.gain);
            break;
        case RequestKind::MUTE:
            alListenerf(AL_GAIN, r.gain);
            break;
    }
}

// Carries requests out in queue order and moves the rest to the front. With onlyEarlier it stops
// at the first stamp not below now: stamps 1.0, 1.0, 1.1 at now 1.1 carry two and leave one in
// slot 0.
void AudioSystem::CarryQueued(bool onlyEarlier, double now) {
    std::size_t done = 0;
    while (done < _requestCount && (!onlyEarlier || _requests[done].stamp < now)) Carry(_requests[done++]);
    std::move(_requests.begin() + static_cast<std::ptrdiff_t>(done),
              _requests.begin() + static_cast<std::ptrdiff_t>(_requestCount), _requests.begin());
    _requestCount -= done;
}

// Renders the frames missing up to now. The target comes from the whole time since the origin, so
// rounding does not build up: 1/60 s gives 800 frames, 2/60 s gives 1600. A gap of 0.1 s is 4800
// frames, mixed as 2048, 2048 and 704.
void AudioSystem::RecordUpTo(double now) {
    const double exact = std::round((now - _origin) * CAPTURE_RATE);
    const std::uint64_t target = exact > 0.0 ? static_cast<std::uint64_t>(exact) : 0;
    const std::size_t chunk = _mix.size() / CAPTURE_CHANNELS;
    while (_rendered < target) {
        const std::size_t frames = static_cast<std::size_t>(std::min<std::uint64_t>(chunk, target - _rendered));
        _device->Render(_mix.data(), static_cast<int>(frames));
        _capture.Append(_mix.data(), frames);
        _rendered += frames;
    }
}

void AudioSystem::EndFrame() {
    if (!_device) {
        _requestCount = 0;
        return;
    }
    const double now = Time::GameTime();
    if (!_capture.IsOpen()) {
        CarryQueued(false, now);
        return;
    }
    // The file starts at the first captured frame's game time, so the first RecordUpTo renders
    // nothing.
    if (!_originSet) {
        _origin = now;
        _originSet = true;
    }
    // Asked for after the last recorded frame (its destruction callbacks): the recording
    // stands at that frame's time, which is where they start.
    CarryQueued(true, now);
    RecordUpTo(now);
    // This frame's requests change only what the next RecordUpTo renders, which starts at now.
    CarryQueued(false, now);
}

}  // namespace engine
