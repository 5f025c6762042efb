/*
 * Logs backend calls as text in call order, so a test can compare them with expected lines;
 * arguments a line leaves out, such as a preset's strength, are dropped.
 */
#include "packages/haptics/RecordingHapticBackend.h"

#include <fmt/format.h>

namespace haptics {

void RecordingHapticBackend::Preset(PresetType type, float, float seconds) {
    // HEAVY_IMPACT through Haptics::PlayPreset gives "preset 6 0.2".
    effects.push_back(fmt::format("preset {} {}", static_cast<int>(type), seconds));
}

void RecordingHapticBackend::Emphasis(float amplitude, float frequency, float) {
    effects.push_back(fmt::format("emphasis {} {}", amplitude, frequency));
}

void RecordingHapticBackend::Constant(float amplitude, float frequency, float seconds) {
    effects.push_back(fmt::format("constant {} {} {}", amplitude, frequency, seconds));
}

void RecordingHapticBackend::ClipStarted(bool looping) {
    effects.push_back(looping ? "clip start loop" : "clip start once");
}

// How many amplitudes a clip sends depends on frame timing, so listing them would make the lines
// vary.
void RecordingHapticBackend::ClipAmplitude(float) { ++clipAmplitudes; }

void RecordingHapticBackend::ClipStopped() { effects.push_back("clip stop"); }

void RecordingHapticBackend::Vibrate() { effects.push_back("vibrate"); }

}  // namespace haptics
