#include "packages/haptics/HapticClipPlayer.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "packages/haptics/Haptics.h"

namespace haptics {

HapticClipPlayer::~HapticClipPlayer() {
    // A player going away must not leave a motor running.
    if (_playing) Haptics::Backend().ClipStopped();
}

bool HapticClipPlayer::Load(std::string_view bytes) {
    std::string error;
    auto clip = HapticClip::Parse(bytes, error);
    if (!clip) {
        Stop();
        _clip.reset();
        engine::Log::Error(fmt::format("Haptic clip data cannot be loaded: {}; the clip player stays empty.", error));
        return false;
    }
    return Load(*clip);
}

bool HapticClipPlayer::Load(const HapticClip& clip) {
    Stop();
    _clip = clip;
    return true;
}

bool HapticClipPlayer::Play() {
    if (!_clip) return false;
    if (_playing) Haptics::Backend().ClipStopped();
    _playing = true;
    _time = 0.0f;
    _sent = -1.0f;
    _sinceSent = 0.0f;
    Haptics::Backend().ClipStarted(_loop);
    Send(_clip->AmplitudeAt(0.0f));
    return true;
}

void HapticClipPlayer::Stop() {
    if (!_playing) return;
    _playing = false;
    Haptics::Backend().ClipStopped();
}

void HapticClipPlayer::Update(float seconds) {
    if (!_playing || !(seconds > 0.0f)) return;
    const float duration = _clip->Duration();
    _time += seconds;
    if (_time >= duration) {
        if (!_loop) {
            Stop();
            return;
        }
        _time = std::fmod(_time, duration);
    }
    _sinceSent += seconds;
    Send(_clip->AmplitudeAt(_time));
}

void HapticClipPlayer::Send(float amplitude) {
    // Motors are coarse: small changes are not worth a call to the device, but a steady level
    // is renewed now and then, since a device stops a level it is not told to hold.
    if (std::fabs(amplitude - _sent) < 0.01f && _sinceSent < RENEW_SECONDS) return;
    _sent = amplitude;
    _sinceSent = 0.0f;
    Haptics::Backend().ClipAmplitude(amplitude);
}

}  // namespace haptics
