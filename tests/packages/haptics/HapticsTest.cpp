// The haptics package: presets by number, what a device without support gets, clip data and
// the clip player on a recording backend.
#include <gtest/gtest.h>

#include <memory>

#include "common/SceneFixture.h"
#include "packages/haptics/HapticBackendScope.h"
#include "packages/haptics/HapticClip.h"
#include "packages/haptics/HapticClipPlayer.h"
#include "packages/haptics/Haptics.h"
#include "packages/haptics/RecordingHapticBackend.h"

namespace {

using haptics::HapticBackendScope;
using haptics::HapticClip;
using haptics::HapticClipPlayer;
using haptics::Haptics;
using haptics::PresetType;
using haptics::RecordingHapticBackend;

// Pairs of time in seconds and amplitude: a rise from 0 to 1 in the first half second, then a fall
// to 0.5 at one second. The clip and player tests below count on these numbers.
constexpr const char* RAMP = R"({"amplitude": [[0, 0], [0.5, 1], [1.0, 0.5]]})";

TEST(Haptics, ImpactPresetsKeepTheirNumbersAndGrowHeavierAndLonger) {
    // The values are pinned because presets are also handled as plain numbers: the recording
    // backend writes this one's heavier neighbour as "preset 6" in the next test.
    EXPECT_EQ(static_cast<int>(PresetType::LIGHT_IMPACT), 4);
    EXPECT_EQ(static_cast<int>(PresetType::MEDIUM_IMPACT), 5);
    EXPECT_EQ(static_cast<int>(PresetType::HEAVY_IMPACT), 6);
    const float light = Haptics::PresetDuration(PresetType::LIGHT_IMPACT);
    const float medium = Haptics::PresetDuration(PresetType::MEDIUM_IMPACT);
    const float heavy = Haptics::PresetDuration(PresetType::HEAVY_IMPACT);
    EXPECT_GT(light, 0.05f) << "a tap is still felt as one";
    EXPECT_LT(light, medium);
    EXPECT_LT(medium, heavy);
    EXPECT_LT(heavy, 1.0f);
}

TEST(Haptics, PresetsReachTheBackendWithTheirOwnDurationAndUnknownOnesPlayNothing) {
    auto device = std::make_shared<RecordingHapticBackend>(RecordingHapticBackend::FullSupport());
    // The static Haptics calls go to this device while the scope lives. The test keeps its own
    // shared pointer to read the recorded effects.
    HapticBackendScope scope(device);
    Haptics::PlayPreset(PresetType::HEAVY_IMPACT);
    // 42 names no preset, so it must be dropped before it reaches the backend: only the heavy
    // impact is recorded.
    Haptics::PlayPreset(static_cast<PresetType>(42));
    EXPECT_EQ(Haptics::PresetDuration(static_cast<PresetType>(42)), 0.0f);
    EXPECT_EQ(Haptics::PresetDuration(PresetType::NONE), 0.0f);
    ASSERT_EQ(device->effects.size(), 1u);
    // The recorded text holds the preset's number and then its own duration, 0.2 seconds for the
    // heavy impact.
    EXPECT_EQ(device->effects[0], "preset 6 0.2");
}

TEST(Haptics, WithoutADeviceNothingIsSupportedAndPlainVibrationsAreOnlyCounted) {
    HapticBackendScope none(nullptr);
    // The count is static and outlives a single test, so it is cleared before the two calls that
    // are to be counted.
    Haptics::ResetCounters();
    const auto caps = Haptics::Capabilities();
    EXPECT_FALSE(caps.isVersionSupported || caps.meetsAdvancedRequirements || caps.hasEmphasis ||
                 caps.canEmulateEmphasis || caps.canLoop);
    Haptics::Vibrate();
    Haptics::Vibrate();
    EXPECT_EQ(Haptics::VibrationCount(), 2);
}

TEST(Haptics, EffectArgumentsAreClampedIntoTheirRanges) {
    auto device = std::make_shared<RecordingHapticBackend>(RecordingHapticBackend::FullSupport());
    HapticBackendScope scope(device);
    // Each argument is limited by itself: 3 falls to 1, while -1 and -2 rise to 0. The emphasis
    // below is treated alike, giving 0 and 1.
    Haptics::PlayConstant(3.0f, -1.0f, -2.0f);
    Haptics::PlayEmphasis(-0.5f, 7.0f);
    EXPECT_EQ(device->effects, (std::vector<std::string>{"constant 1 0 0", "emphasis 0 1"}));
}

TEST(HapticClip, ParsesAnEnvelopeAndInterpolatesBetweenItsPoints) {
    std::string error;
    auto clip = HapticClip::Parse(RAMP, error);
    ASSERT_TRUE(clip) << error;
    EXPECT_FLOAT_EQ(clip->Duration(), 1.0f);
    // A quarter second is halfway up the rise from 0 to 1, giving 0.5, and 0.75 is halfway down
    // from 1 to 0.5, giving 0.75. Outside the envelope the nearest end point's amplitude holds, so
    // 5 seconds gives 0.5 and -1 gives 0.
    EXPECT_FLOAT_EQ(clip->AmplitudeAt(0.25f), 0.5f);
    EXPECT_FLOAT_EQ(clip->AmplitudeAt(0.75f), 0.75f);
    EXPECT_FLOAT_EQ(clip->AmplitudeAt(5.0f), 0.5f);
    EXPECT_FLOAT_EQ(clip->AmplitudeAt(-1.0f), 0.0f);
}

TEST(HapticClip, RefusesDataThatIsNotAClip) {
    // Input that must be refused, and a piece of the error text that shows it was refused for the
    // right reason.
    struct Case {
        const char* bytes;
        const char* says;
    };
    // Times must start at 0 or later and strictly increase, so both a repeated 0 and a start at -1
    // are told to "rise". The last entry has a valid point, but its only time is 0, so the clip
    // would have no duration.
    const Case cases[] = {
        {"", "not a JSON object"},
        {"\x01\x02 binary", "not a JSON object"},
        {"[1, 2]", "not a JSON object"},
        {R"({"amplitude": []})", "amplitude"},
        {R"({"amplitude": [[0, 0.5, 1]]})", "point 0"},
        {R"({"amplitude": [[0, 0.5], [0, 1]]})", "rise"},
        {R"({"amplitude": [[-1, 0.5], [1, 1]]})", "rise"},
        {R"({"amplitude": [[0, 0.5], [1, 1.5]]})", "0..1"},
        {R"({"amplitude": [[0, 0.5]]})", "lasts no time"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(HapticClip::Parse(c.bytes, error)) << c.bytes;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.bytes << " -> " << error;
    }
}

// Gives each player test a fresh recording device. The device must be declared before the scope,
// which is initialised from it; destruction runs the other way, so the scope ends first.
class HapticClipPlayerTest : public ::testing::Test {
protected:
    std::shared_ptr<RecordingHapticBackend> device =
        std::make_shared<RecordingHapticBackend>(RecordingHapticBackend::FullSupport());
    HapticBackendScope scope{device};
    testing_support::LogCapture log;
};

TEST_F(HapticClipPlayerTest, ALoopKeepsPlayingPastItsEndUntilStopped) {
    HapticClipPlayer player;
    ASSERT_TRUE(player.Load(RAMP));
    player.SetLoop(true);
    ASSERT_TRUE(player.Play());
    for (int i = 0; i < 50; ++i) player.Update(0.1f);  // five times the clip's length
    EXPECT_TRUE(player.IsPlaying());
    // One pass of the clip takes about ten updates of 0.1 seconds, so more than 10 amplitudes
    // means the device was still being driven after the first pass.
    EXPECT_GT(device->clipAmplitudes, 10);
    player.Stop();
    // The repeated Stop must do nothing: the device is to see a single "clip stop".
    player.Stop();
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_EQ(device->effects, (std::vector<std::string>{"clip start loop", "clip stop"}));
}

TEST_F(HapticClipPlayerTest, AClipPlayedOnceStopsAtItsEnd) {
    HapticClipPlayer player;
    ASSERT_TRUE(player.Load(RAMP));
    player.Play();
    // 0.6 seconds is still inside the one-second clip. The second step brings the total to 1.2,
    // past the end, and the player stops the device without a call to Stop.
    player.Update(0.6f);
    EXPECT_TRUE(player.IsPlaying());
    player.Update(0.6f);
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_EQ(device->effects, (std::vector<std::string>{"clip start once", "clip stop"}));
}

TEST_F(HapticClipPlayerTest, BadDataLeavesThePlayerEmptyWithOneLine) {
    HapticClipPlayer player;
    ASSERT_TRUE(player.Load(RAMP));
    // A failed load also drops the clip that was loaded before it, so Play has nothing to start.
    EXPECT_FALSE(player.Load("not a clip"));
    EXPECT_FALSE(player.IsLoaded());
    EXPECT_FALSE(player.Play());
    // The one line comes from the failed load. Play on an empty player returns false without
    // adding another.
    EXPECT_EQ(log.Errors().size(), 1u);
    EXPECT_TRUE(log.Contains("Haptic clip data cannot be loaded"));
    EXPECT_TRUE(device->effects.empty());
}

TEST_F(HapticClipPlayerTest, APlayerThatGoesWhilePlayingStopsTheMotor) {
    {
        // The inner block destroys the player while the device is still there to be read. Nobody
        // calls Stop, so the recorded stop must come from the player's destruction.
        HapticClipPlayer player;
        player.Load(RAMP);
        player.SetLoop(true);
        player.Play();
    }
    EXPECT_EQ(device->effects.back(), "clip stop");
}

}  // namespace
