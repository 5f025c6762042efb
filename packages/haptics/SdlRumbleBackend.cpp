#include "packages/haptics/SdlRumbleBackend.h"

#include <algorithm>
#include <cstdint>

#include <SDL.h>

namespace haptics {
namespace {

// A clip's amplitude is held this long between updates; the next update renews it, so a
// motor never keeps running for long after the game stops asking.
constexpr float CLIP_HOLD_SECONDS = 0.25f;

std::uint16_t Motor(float strength) { return static_cast<std::uint16_t>(std::clamp(strength, 0.0f, 1.0f) * 0xFFFF); }
std::uint32_t Millis(float seconds) { return static_cast<std::uint32_t>(std::clamp(seconds, 0.0f, 60.0f) * 1000.0f); }

}  // namespace

SdlRumbleBackend::SdlRumbleBackend() { _subsystemOpen = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0; }

SdlRumbleBackend::~SdlRumbleBackend() {
    // If SDL was shut down before us, it has already closed the controller.
    if (!_subsystemOpen || !SDL_WasInit(SDL_INIT_GAMECONTROLLER)) return;
    if (_controller) SDL_GameControllerClose(_controller);
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool SdlRumbleBackend::FindController() {
    if (!_subsystemOpen || !SDL_WasInit(SDL_INIT_GAMECONTROLLER)) return false;
    if (_controller && !SDL_GameControllerGetAttached(_controller)) {
        SDL_GameControllerClose(_controller);
        _controller = nullptr;
    }
    if (_controller) return true;
    SDL_GameControllerUpdate();
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (!SDL_IsGameController(i)) continue;
        SDL_GameController* controller = SDL_GameControllerOpen(i);
        if (!controller) continue;
        if (SDL_GameControllerHasRumble(controller)) {
            _controller = controller;
            return true;
        }
        SDL_GameControllerClose(controller);
    }
    return false;
}

DeviceCapabilities SdlRumbleBackend::Capabilities() {
    if (!FindController()) return {};
    // Two motors with amplitude control: constant effects, clips and a hard short pulse.
    return {true, true, true, true, true};
}

void SdlRumbleBackend::Rumble(float low, float high, float seconds) {
    if (_controller) SDL_GameControllerRumble(_controller, Motor(low), Motor(high), Millis(seconds));
}

void SdlRumbleBackend::Preset(PresetType, float strength, float seconds) { Rumble(strength, strength, seconds); }

void SdlRumbleBackend::Emphasis(float amplitude, float frequency, float seconds) {
    Rumble(amplitude * (1.0f - frequency), amplitude, seconds);
}

void SdlRumbleBackend::Constant(float amplitude, float frequency, float seconds) {
    // Frequency moves the weight from the heavy low motor to the light high one.
    Rumble(amplitude * (1.0f - frequency), amplitude * frequency, seconds);
}

void SdlRumbleBackend::ClipStarted(bool) {}

void SdlRumbleBackend::ClipAmplitude(float amplitude) { Rumble(amplitude, amplitude, CLIP_HOLD_SECONDS); }

void SdlRumbleBackend::ClipStopped() { Rumble(0.0f, 0.0f, 0.0f); }

void SdlRumbleBackend::Vibrate() {
    if (FindController()) Rumble(1.0f, 1.0f, VIBRATION_SECONDS);
}

}  // namespace haptics
