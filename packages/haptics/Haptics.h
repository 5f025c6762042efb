#pragma once
// Haptics: vibration feedback for the game.
//
// What it is for: preset patterns by number (LIGHT_IMPACT 4, MEDIUM_IMPACT 5, HEAVY_IMPACT 6 and
// the rest of PresetType), each with its own strength and duration; an emphasis pulse; a
// constant effect of a given amplitude, frequency and length; a clip player that loads raw
// clip data (HapticClip) and plays or loops it; the five capability answers; and the plain
// device vibration for devices the package cannot drive.
// It stands in for a phone haptics SDK's calls: play preset / get preset duration, play
// emphasis, play constant, clip player load / loop / play / stop, the device-capability
// queries, and the platform's plain "vibrate".
// Depends on: engine (log), SDL2 for the desktop backend (SdlRumbleBackend).
// Devices: on desktop the device is a connected game controller with rumble; without one
// the package reports no support, and the plain vibration is counted but felt nowhere.
// Limits: presets are single pulses on a controller (no phone-grade transients); frequency only
// shifts the balance between a controller's low and high motors; clips are amplitude envelopes.
// It does not: queue or mix effects (the newest call wins on the device), keep time for
// callers (a caller that wants to know whether something still plays counts for itself), or
// run on any thread but the main one.
#include <cstdint>
#include <memory>

#include "packages/haptics/DeviceCapabilities.h"
#include "packages/haptics/HapticBackend.h"
#include "packages/haptics/PresetType.h"

namespace haptics {

class Haptics {
public:
    static constexpr float EMPHASIS_SECONDS = 0.1f;

    static DeviceCapabilities Capabilities();
    static bool IsVersionSupported() { return Capabilities().isVersionSupported; }
    static bool MeetsAdvancedRequirements() { return Capabilities().meetsAdvancedRequirements; }
    static bool HasEmphasis() { return Capabilities().hasEmphasis; }
    static bool CanEmulateEmphasis() { return Capabilities().canEmulateEmphasis; }
    static bool CanLoop() { return Capabilities().canLoop; }

    // An unknown preset number plays nothing and lasts 0 s.
    static void PlayPreset(PresetType type);
    static float PresetDuration(PresetType type);
    static void PlayEmphasis(float amplitude, float frequency);
    static void PlayConstant(float amplitude, float frequency, float seconds);
    static void Vibrate();
    // Plain vibrations asked for since start (or the last ResetCounters).
    static std::int64_t VibrationCount();
    static void ResetCounters();

    // Installs the backend (nullptr: no device); returns the one it replaces.
    static std::shared_ptr<HapticBackend> SetBackend(std::shared_ptr<HapticBackend> backend);
    static HapticBackend& Backend();
};

}  // namespace haptics
