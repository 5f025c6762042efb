#include "packages/haptics/WebVibrationBackend.h"

#include <algorithm>
#include <cmath>

namespace haptics {

WebVibrationBackend::WebVibrationBackend(std::function<void(int)> vibrate, bool available)
    : _vibrate(std::move(vibrate)), _available(available && _vibrate) {}

DeviceCapabilities WebVibrationBackend::Capabilities() {
    if (!_available) return {};
    // One motor, on or off: emphasis is emulated by a short pulse; no amplitude, no loops.
    return {true, false, false, true, false};
}

void WebVibrationBackend::Pulse(float amplitude, float seconds) {
    if (!_available || amplitude < MIN_AMPLITUDE || !(seconds > 0.0f)) return;
    const int ms = static_cast<int>(std::lround(std::min(seconds * 1000.0f, static_cast<float>(MAX_PULSE_MS))));
    if (ms > 0) _vibrate(ms);
}

void WebVibrationBackend::Preset(PresetType, float strength, float seconds) { Pulse(strength, seconds); }

void WebVibrationBackend::Emphasis(float amplitude, float, float seconds) { Pulse(amplitude, seconds); }

void WebVibrationBackend::Constant(float amplitude, float, float seconds) { Pulse(amplitude, seconds); }

void WebVibrationBackend::ClipStarted(bool) { _clipPulsing = false; }

void WebVibrationBackend::ClipAmplitude(float amplitude) {
    const bool loud = amplitude >= MIN_AMPLITUDE;
    // One pulse per loud stretch: the clip reports every change, the motor cannot follow them.
    if (loud && !_clipPulsing) Pulse(amplitude, static_cast<float>(CLIP_PULSE_MS) / 1000.0f);
    _clipPulsing = loud;
}

void WebVibrationBackend::ClipStopped() {
    if (_available && _clipPulsing) _vibrate(0);
    _clipPulsing = false;
}

void WebVibrationBackend::Vibrate() { Pulse(1.0f, VIBRATION_SECONDS); }

}  // namespace haptics
