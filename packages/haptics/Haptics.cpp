#include "packages/haptics/Haptics.h"

#include <algorithm>
#include <array>

namespace haptics {
namespace {

struct PresetPattern {
    PresetType type;
    float strength;
    float seconds;
};

// Short for taps, longer for notifications; heavier impacts are both stronger and longer.
constexpr std::array<PresetPattern, 9> PRESETS = {{
    {PresetType::SELECTION, 0.3f, 0.03f},
    {PresetType::SUCCESS, 0.6f, 0.3f},
    {PresetType::WARNING, 0.8f, 0.35f},
    {PresetType::FAILURE, 1.0f, 0.45f},
    {PresetType::LIGHT_IMPACT, 0.35f, 0.08f},
    {PresetType::MEDIUM_IMPACT, 0.6f, 0.12f},
    {PresetType::HEAVY_IMPACT, 1.0f, 0.2f},
    {PresetType::RIGID_IMPACT, 0.8f, 0.06f},
    {PresetType::SOFT_IMPACT, 0.5f, 0.15f},
}};

const PresetPattern* Find(PresetType type) {
    for (const auto& preset : PRESETS) {
        if (preset.type == type) return &preset;
    }
    return nullptr;
}

// No device: nothing can be played, so nothing is supported.
class NoDevice final : public HapticBackend {
public:
    DeviceCapabilities Capabilities() override { return {}; }
    void Preset(PresetType, float, float) override {}
    void Emphasis(float, float, float) override {}
    void Constant(float, float, float) override {}
    void ClipStarted(bool) override {}
    void ClipAmplitude(float) override {}
    void ClipStopped() override {}
    void Vibrate() override {}
};

// One shared stand-in, never freed: taking it (first haptic of a run, or a backend removed) allocates nothing.
std::shared_ptr<HapticBackend> NoDeviceBackend() {
    static NoDevice none;
    // The aliasing constructor pairs an empty owner with the static's address: the pointer tests
    // as non-null, yet dropping its last copy deletes nothing.
    return std::shared_ptr<HapticBackend>(std::shared_ptr<HapticBackend>(), &none);
}

std::shared_ptr<HapticBackend>& Installed() {
    static std::shared_ptr<HapticBackend> backend = NoDeviceBackend();
    return backend;
}
std::int64_t g_vibrations = 0;

float Unit(float value) { return std::clamp(value, 0.0f, 1.0f); }

}  // namespace

HapticBackend& Haptics::Backend() { return *Installed(); }

std::shared_ptr<HapticBackend> Haptics::SetBackend(std::shared_ptr<HapticBackend> backend) {
    // The old backend leaves through the return value, so if the caller drops it, its destructor
    // runs once the new one is in place.
    auto previous = std::move(Installed());
    Installed() = backend ? std::move(backend) : NoDeviceBackend();
    return previous;
}

DeviceCapabilities Haptics::Capabilities() { return Backend().Capabilities(); }

void Haptics::PlayPreset(PresetType type) {
    // NONE and numbers without a table row find nothing, and the backend is not called.
    if (const auto* preset = Find(type)) Backend().Preset(type, preset->strength, preset->seconds);
}

float Haptics::PresetDuration(PresetType type) {
    const auto* preset = Find(type);
    return preset ? preset->seconds : 0.0f;
}

void Haptics::PlayEmphasis(float amplitude, float frequency) {
    Backend().Emphasis(Unit(amplitude), Unit(frequency), EMPHASIS_SECONDS);
}

void Haptics::PlayConstant(float amplitude, float frequency, float seconds) {
    // A negative length becomes 0. There is no upper limit here; a backend applies its own.
    Backend().Constant(Unit(amplitude), Unit(frequency), std::max(seconds, 0.0f));
}

void Haptics::Vibrate() {
    ++g_vibrations;
    Backend().Vibrate();
}

std::int64_t Haptics::VibrationCount() { return g_vibrations; }
void Haptics::ResetCounters() { g_vibrations = 0; }

}  // namespace haptics
