// The mixer as the game drives it, recorded through the capture: requests land on the sample
// of their frame's game time, loops and the mute take effect on their frame, the music carries
// on when asked for again, and without a device everything is a harmless no-op.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/SceneFixture.h"
#include "common/TempPath.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Handle.h"
#include "engine/storage/AudioClip.h"

namespace {

using engine::Audio;
using engine::AudioClip;
using engine::AudioSystem;

// Issues static Audio calls at known frames and checks by index where they show up in the recorded
// samples. The tests that look at samples open a capturing system with Record, make their calls
// mostly from a Probe callback that is given its frame number, step the game with Frames, then
// call Recorded, which closes the system and hands the samples back. Frame n begins at sample (n -
// 1) * FRAME_SAMPLES, so a call in frame 10 belongs at 9 * FRAME_SAMPLES. The last two tests run
// with no recording and check return values and log lines instead.
constexpr int FRAME_SAMPLES = AudioSystem::CAPTURE_RATE / 60;

// Runs a callback in its Update, counting frames from 1, or in its OnDestroy.
class Probe final : public engine::Component {
    JETLINE_COMPONENT("AudioProbe")
public:
    std::function<void(int frame)> onUpdate;
    std::function<void()> onDestroy;

private:
    void Update() override {
        // The count moves only while a callback is set, so frame 1 is the first update after
        // onUpdate was assigned.
        if (onUpdate) onUpdate(++_frame);
    }
    void OnDestroy() override {
        if (onDestroy) onDestroy();
    }
    int _frame = 0;
};

std::shared_ptr<AudioClip> Clip(std::vector<std::int16_t> samples, const char* label) {
    return AudioClip::FromSamples(std::move(samples), 1, AudioSystem::CAPTURE_RATE, label);
}

class AudioSystemTest : public testing_support::SceneFixture {
protected:
    AudioSystemTest() : file(testing_support::ProcessTempPath("audio-system.wav").string()) {
        std::vector<std::int16_t> one(200, 0);
        // A single non-zero sample at the very front: the index where it turns up in the recording
        // is exactly where playback began.
        one[0] = 20000;
        impulse = Clip(one, "impulse");
        // Constant and never zero, so any zero sample while it loops means the loop stopped or
        // left a gap.
        steady = Clip(std::vector<std::int16_t>(480, 10000), "steady");
        std::vector<std::int16_t> ramp(48000);
        // Halving keeps the ramp inside 16 bits: the last value is 47999 / 2 = 23999. Neighbours
        // come in equal pairs, so the ramp never falls but does not rise on every sample.
        for (std::size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<std::int16_t>(i / 2);
        rising = Clip(ramp, "rising");
    }
    ~AudioSystemTest() override {
        // The system goes first because it may still be recording into the file that is removed
        // next.
        audio.reset();
        std::filesystem::remove(file);
    }

    void Record() {
        engine::AudioOptions options;
        options.captureFile = file;
        audio.emplace(runtime, options);
        ASSERT_TRUE(audio->IsCapturing());
    }
    // Ends the recording and reads it back, left channel only (both carry the same centred mix).
    std::vector<std::int16_t> Recorded() {
        // Destroying the system is what ends the recording, so this has to come before the load. A
        // test that wants to record again must call Record once more.
        audio.reset();
        auto clip = AudioClip::Load(file, "capture");
        EXPECT_EQ(clip->Channels(), 2);
        std::vector<std::int16_t> left;
        for (std::size_t i = 0; i < clip->Samples().size(); i += 2) {
            EXPECT_EQ(clip->Samples()[i], clip->Samples()[i + 1]);
            left.push_back(clip->Samples()[i]);
        }
        return left;
    }
    // Index of the first non-zero sample at or after from, or -1 when the rest is silent; the
    // result is signed to leave room for that.
    static long FirstSound(const std::vector<std::int16_t>& s, std::size_t from = 0) {
        for (std::size_t i = from; i < s.size(); ++i) {
            if (s[i] != 0) return static_cast<long>(i);
        }
        return -1;
    }
    Probe& MakeProbe() { return *Make("probe")->AddComponent<Probe>(); }

    std::string file;
    std::shared_ptr<AudioClip> impulse, steady, rising;
    std::optional<AudioSystem> audio;
};

TEST_F(AudioSystemTest, ASoundStartsOnTheSampleOfItsFramesGameTimeWhereverItIsAskedFor) {
    // Frame 1 is sample 0, so frame 10 begins 9 frames of samples in.
    const long expected = 9 * FRAME_SAMPLES;
    struct Case {
        const char* from;
        std::function<void(const AudioClip*, Probe&)> arrange;
    };
    const Case cases[] = {
        {"an update", [](const AudioClip* clip, Probe& p) {
             p.onUpdate = [clip](int frame) {
                 if (frame == 10) Audio::PlayOneShot(clip);
             };
         }},
        {"a destruction callback at the frame's end", [](const AudioClip* clip, Probe& p) {
             p.onDestroy = [clip] { Audio::PlayOneShot(clip); };
             p.onUpdate = [&p](int frame) {
                 if (frame == 10) engine::GameObject::Destroy(&p.GetGameObject());
             };
         }},
        {"between frames, after the tenth", [](const AudioClip*, Probe&) {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from);
        Record();
        Probe& probe = MakeProbe();
        // In the destruction case the probe is gone by the end of frame 10, so the plain reference
        // may not be used for the cleanup below; the handle yields null instead.
        const engine::Handle<Probe> alive(&probe);
        c.arrange(impulse.get(), probe);
        Frames(10);
        // Game time still stands at frame 10 until the next frame runs, so this request shares its
        // expected sample with the other two cases.
        if (std::string(c.from).rfind("between", 0) == 0) Audio::PlayOneShot(impulse.get());
        Frames(10);
        const auto s = Recorded();
        // Twenty frames ran, but the first sits at sample 0, which leaves 19 steps of game time.
        ASSERT_EQ(s.size(), 19u * FRAME_SAMPLES);
        EXPECT_EQ(FirstSound(s), expected);
        EXPECT_EQ(FirstSound(s, expected + 1), -1) << "one impulse, one sample";
        if (Probe* left = alive.Get()) engine::GameObject::Destroy(&left->GetGameObject());
        // Destruction is carried out at a frame's end, so one more frame clears the old probe
        // before the next case makes its own.
        Frames(1);
    }
}

TEST_F(AudioSystemTest, TheRecordingFollowsGameTimeNotFrames) {
    Record();
    Frames(10);
    engine::Time::SetTimeScale(0.0f);
    Frames(5);
    engine::Time::SetTimeScale(0.5f);
    Frames(4);
    engine::Time::SetTimeScale(1.0f);
    // Ten frames advance 9 steps, the five frozen ones none, and four at half speed 2, so 11
    // frames' worth of samples rather than the 18 that counting frames would give.
    EXPECT_EQ(audio->CapturedFrames(), 9u * FRAME_SAMPLES + 4u * FRAME_SAMPLES / 2);
}

TEST_F(AudioSystemTest, LoopsPlayFromTheirStartFrameToTheirStopFrameAndStaleIdsAreIgnored) {
    Record();
    Probe& probe = MakeProbe();
    int first = 0, second = 0;
    probe.onUpdate = [&](int frame) {
        if (frame == 5) first = Audio::StartLoop(steady.get());
        if (frame == 15) Audio::StopLoop(first);
        if (frame == 16) second = Audio::StartLoop(steady.get());
        if (frame == 18) Audio::StopLoop(first);  // long gone: must not touch the new loop
        if (frame == 25) Audio::StopLoop(second);
    };
    Frames(30);
    EXPECT_GT(first, 0);
    EXPECT_GT(second, 0);
    // The ids must differ although the first loop has already ended; with a reused id, the stop in
    // frame 18 would silence the new loop.
    EXPECT_NE(first, second);
    const auto s = Recorded();
    const long start = 4 * FRAME_SAMPLES, stop = 14 * FRAME_SAMPLES;
    const long restart = 15 * FRAME_SAMPLES, end = 24 * FRAME_SAMPLES;
    EXPECT_EQ(FirstSound(s), start);
    for (long i = start; i < stop; ++i) ASSERT_NE(s[i], 0) << "the loop went quiet at sample " << i;
    EXPECT_EQ(FirstSound(s, stop), restart);
    for (long i = restart; i < end; ++i) ASSERT_NE(s[i], 0) << "a stale id stopped the new loop at sample " << i;
    EXPECT_EQ(FirstSound(s, end), -1);
}

TEST_F(AudioSystemTest, AMutedMixIsSilentUntilUnmutedAndWhatPlaysGoesOnUnderneath) {
    Record();
    Audio::SetMuted(true);
    Probe& probe = MakeProbe();
    probe.onUpdate = [&](int frame) {
        if (frame == 2) Audio::StartLoop(steady.get());
        if (frame == 3) Audio::PlayOneShot(impulse.get());
        if (frame == 3) Audio::PlayMusic(rising.get());
        if (frame == 20) Audio::SetMuted(false);
    };
    Frames(30);
    EXPECT_FALSE(Audio::IsMuted());
    const auto s = Recorded();
    const long unmuted = 19 * FRAME_SAMPLES;
    // The library ramps a gain change in over a few samples rather than clicking.
    EXPECT_GE(FirstSound(s), unmuted);
    // The loop and the music were started while muted and are not asked for again, so sound this
    // soon after unmuting shows they kept running.
    EXPECT_LT(FirstSound(s), unmuted + 64);
}

TEST_F(AudioSystemTest, AskingForThePlayingMusicAgainKeepsItGoingAndANewClipReplacesIt) {
    Record();
    Probe& probe = MakeProbe();
    probe.onUpdate = [&](int frame) {
        if (frame == 1 || frame == 10) Audio::PlayMusic(rising.get());
        if (frame == 20) Audio::PlayMusic(steady.get());
    };
    Frames(30);
    const auto s = Recorded();
    // The rising clip only ever climbs; a restart at frame 10 would drop back to zero.
    for (long i = 1; i < 19 * FRAME_SAMPLES; ++i) ASSERT_GE(s[i], s[i - 1]) << "the music restarted at sample " << i;
    const long swap = 19 * FRAME_SAMPLES;
    EXPECT_NE(s[swap], s[swap - 1]) << "the new clip takes over at its frame";
    for (long i = swap; i < 29 * FRAME_SAMPLES; ++i) ASSERT_EQ(s[i], s[swap]) << "the steady clip plays on";
}

TEST_F(AudioSystemTest, WithoutADeviceEveryCallIsHarmlessAndABrokenClipIsNamedOnce) {
    // Default options name no capture file, and the system then stays closed.
    engine::AudioOptions none;
    audio.emplace(runtime, none);
    EXPECT_FALSE(audio->IsOpen());
    auto broken = AudioClip::Decode("", "sounds/Broken.wav");
    for (int i = 0; i < 3; ++i) {
        Audio::Preload(steady.get());
        Audio::PlayOneShot(broken.get());
        // 0 stands for no loop; ids of real loops are above it.
        EXPECT_EQ(Audio::StartLoop(steady.get()), 0);
        Audio::StopLoop(7);
        Audio::PlayMusic(rising.get());
        Audio::PlayOneShot(nullptr);
        Frames(1);
    }
    EXPECT_EQ(log.Count("[error] Sound sounds/Broken.wav: not a WAV file; it stays silent."), 1);
    // The broken clip's line is the only one, so the null clip, the unknown loop id and the
    // refused loops pass without a message.
    EXPECT_EQ(log.Lines().size(), 1u);
    audio.reset();
    Audio::PlayOneShot(steady.get());  // no system at all
    Frames(1);
}

TEST_F(AudioSystemTest, ACaptureFileThatCannotBeMadeIsOneErrorLineAndNoRecording) {
    engine::AudioOptions options;
    options.captureFile = "/nonexistent/dir/capture.wav";
    audio.emplace(runtime, options);
    EXPECT_FALSE(audio->IsCapturing());
    EXPECT_FALSE(audio->IsOpen());
    // Comparing the whole log also rules out a second line from the closed system.
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{
                               "[error] Cannot write the audio capture /nonexistent/dir/capture.wav: No such file or "
                               "directory; nothing is recorded."}));
    Audio::PlayOneShot(impulse.get());
    Frames(2);
}

}  // namespace
