#pragma once
// The desktop device: the first connected game controller that can rumble, driven through
// SDL_GameControllerRumble. Without one it answers no support and plays nothing. Made by the
// app for its run (HapticBackendScope); it opens SDL's controller subsystem for its lifetime.
// A controller plugged in later is found at the next capability question, once SDL has seen it.
#include "packages/haptics/HapticBackend.h"

struct _SDL_GameController;

namespace haptics {

class SdlRumbleBackend final : public HapticBackend {
public:
    SdlRumbleBackend();
    ~SdlRumbleBackend() override;
    SdlRumbleBackend(const SdlRumbleBackend&) = delete;
    SdlRumbleBackend& operator=(const SdlRumbleBackend&) = delete;

    DeviceCapabilities Capabilities() override;
    void Preset(PresetType type, float strength, float seconds) override;
    void Emphasis(float amplitude, float frequency, float seconds) override;
    void Constant(float amplitude, float frequency, float seconds) override;
    void ClipStarted(bool looping) override;
    void ClipAmplitude(float amplitude) override;
    void ClipStopped() override;
    void Vibrate() override;

    static constexpr float VIBRATION_SECONDS = 0.4f;

private:
    bool FindController();
    void Rumble(float low, float high, float seconds);

    _SDL_GameController* _controller = nullptr;
    bool _subsystemOpen = false;
};

}  // namespace haptics
