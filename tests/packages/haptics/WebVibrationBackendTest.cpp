// The browser's vibration: which pulses each effect becomes, and silence where the page has none.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "packages/haptics/WebVibrationBackend.h"

namespace {

using haptics::PresetType;
using haptics::WebVibrationBackend;

// Collects the pulse lengths, in milliseconds, that a backend asks the browser for. The backend's
// callback holds a pointer to this object, so it must stay in place and outlive each backend it
// makes.
struct Pulses {
    std::vector<int> ms;
    WebVibrationBackend Backend(bool available = true) {
        return WebVibrationBackend([this](int length) { ms.push_back(length); }, available);
    }
};

TEST(WebVibrationBackend, EachEffectIsOnePulseOfItsLengthWhenLoudEnough) {
    struct Case {
        const char* name;
        std::function<void(WebVibrationBackend&)> play;
        std::vector<int> expected;
    };
    // Effects take seconds and pulses are whole milliseconds, so 0.1 becomes 100 and 0.05 becomes
    // 50. An amplitude of 0.1 is too weak to pulse at all, a zero length sends nothing, and 60
    // seconds is cut to the cap.
    const Case cases[] = {
        {"preset", [](auto& b) { b.Preset(PresetType::LIGHT_IMPACT, 1.0f, 0.1f); }, {100}},
        {"faint preset", [](auto& b) { b.Preset(PresetType::LIGHT_IMPACT, 0.1f, 0.1f); }, {}},
        {"zero length", [](auto& b) { b.Preset(PresetType::HEAVY_IMPACT, 1.0f, 0.0f); }, {}},
        {"emphasis", [](auto& b) { b.Emphasis(0.8f, 0.2f, 0.05f); }, {50}},
        {"constant past the cap", [](auto& b) { b.Constant(1.0f, 0.5f, 60.0f); }, {WebVibrationBackend::MAX_PULSE_MS}},
        {"plain vibration", [](auto& b) { b.Vibrate(); }, {400}},
    };
    for (const auto& c : cases) {
        Pulses pulses;
        auto backend = pulses.Backend();
        c.play(backend);
        EXPECT_EQ(pulses.ms, c.expected) << c.name;
    }
}

TEST(WebVibrationBackend, AClipPulsesOncePerLoudStretchAndStopsTheMotorAtItsEnd) {
    Pulses pulses;
    auto backend = pulses.Backend();
    backend.ClipStarted(true);
    // There are two loud stretches here: 0.8 with 0.9, and then 0.7 after the quiet 0.1. The 0.9
    // continues a stretch, so it adds no pulse.
    for (float amplitude : {0.1f, 0.8f, 0.9f, 0.1f, 0.7f}) backend.ClipAmplitude(amplitude);
    backend.ClipStopped();
    const int pulse = WebVibrationBackend::CLIP_PULSE_MS;
    // The closing 0 is the stop: in the browser's vibration interface a pulse of length 0 cancels
    // the one running.
    EXPECT_EQ(pulses.ms, (std::vector<int>{pulse, pulse, 0}));
}

TEST(WebVibrationBackend, APageWithoutVibrationAnswersNoSupportAndStaysStill) {
    Pulses pulses;
    auto backend = pulses.Backend(false);
    EXPECT_FALSE(backend.Capabilities().isVersionSupported);
    backend.Vibrate();
    // Strong and long enough to pulse on a page with vibration, so the silence can only come from
    // the missing support.
    backend.Preset(PresetType::HEAVY_IMPACT, 1.0f, 0.3f);
    backend.ClipStarted(false);
    backend.ClipAmplitude(1.0f);
    backend.ClipStopped();
    EXPECT_TRUE(pulses.ms.empty());
    EXPECT_TRUE(pulses.Backend().Capabilities().isVersionSupported);
}

}  // namespace
