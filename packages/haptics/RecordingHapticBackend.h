#pragma once
// A backend for tests: answers the capabilities it is given and writes every effect it is
// asked for as one readable line ("preset 4 0.08", "vibrate", "clip start loop", ...).
// Owned by the test that installs it with Haptics::SetBackend.
#include <string>
#include <vector>

#include "packages/haptics/HapticBackend.h"

namespace haptics {

class RecordingHapticBackend final : public HapticBackend {
public:
    explicit RecordingHapticBackend(DeviceCapabilities capabilities = {}) : capabilities(capabilities) {}

    // Every capability answered yes.
    static DeviceCapabilities FullSupport() { return {true, true, true, true, true}; }

    DeviceCapabilities Capabilities() override { return capabilities; }
    void Preset(PresetType type, float strength, float seconds) override;
    void Emphasis(float amplitude, float frequency, float seconds) override;
    void Constant(float amplitude, float frequency, float seconds) override;
    void ClipStarted(bool looping) override;
    void ClipAmplitude(float amplitude) override;
    void ClipStopped() override;
    void Vibrate() override;

    DeviceCapabilities capabilities;
    std::vector<std::string> effects;  // clip amplitudes are counted, not listed
    int clipAmplitudes = 0;
};

}  // namespace haptics
