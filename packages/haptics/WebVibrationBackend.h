#pragma once
// The browser's device: the page's navigator.vibrate, one motor with no amplitude control, so
// every effect becomes a pulse of its length and a clip a short pulse while it is loud enough.
// Where the browser has no vibration it answers no support and plays nothing. Made by the
// browser app for its run (HapticBackendScope) with the host's vibrate call.
#include <functional>

#include "packages/haptics/HapticBackend.h"

namespace haptics {

class WebVibrationBackend final : public HapticBackend {
public:
    // `vibrate` starts a pulse of the given milliseconds (0 stops one).
    WebVibrationBackend(std::function<void(int)> vibrate, bool available);

    DeviceCapabilities Capabilities() override;
    void Preset(PresetType type, float strength, float seconds) override;
    void Emphasis(float amplitude, float frequency, float seconds) override;
    void Constant(float amplitude, float frequency, float seconds) override;
    void ClipStarted(bool looping) override;
    void ClipAmplitude(float amplitude) override;
    void ClipStopped() override;
    void Vibrate() override;

    static constexpr float VIBRATION_SECONDS = 0.4f;
    // A clip's pulse: long enough to feel, short enough to follow its amplitude.
    static constexpr int CLIP_PULSE_MS = 60;
    // Below this a motor that cannot be turned down had better stay still.
    static constexpr float MIN_AMPLITUDE = 0.25f;
    // Browsers cap a pulse; longer asks are cut to this.
    static constexpr int MAX_PULSE_MS = 5000;

private:
    void Pulse(float amplitude, float seconds);

    std::function<void(int)> _vibrate;
    bool _available;
    bool _clipPulsing = false;
};

}  // namespace haptics
