#pragma once
// What actually moves a motor: the device side of the haptics package. The package holds one
// backend at a time (Haptics::SetBackend); the SDL controller rumble on desktop, a recording
// backend in tests, and a silent "no device" one when nothing else was installed.
// Amplitudes and frequencies arrive clamped to 0..1, durations to >= 0 seconds.
#include "packages/haptics/DeviceCapabilities.h"
#include "packages/haptics/PresetType.h"

namespace haptics {

class HapticBackend {
public:
    virtual ~HapticBackend() = default;

    virtual DeviceCapabilities Capabilities() = 0;
    virtual void Preset(PresetType type, float strength, float seconds) = 0;
    virtual void Emphasis(float amplitude, float frequency, float seconds) = 0;
    virtual void Constant(float amplitude, float frequency, float seconds) = 0;
    // A clip player began (or stopped) playing; while it plays it sends its amplitude as it changes.
    virtual void ClipStarted(bool looping) = 0;
    virtual void ClipAmplitude(float amplitude) = 0;
    virtual void ClipStopped() = 0;
    // The device's plain vibration, for devices the package cannot drive.
    virtual void Vibrate() = 0;
};

}  // namespace haptics
