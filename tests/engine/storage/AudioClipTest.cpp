// Sounds decoded from WAV files: what plays, what is refused and why, and the shipped sounds.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/storage/AudioClip.h"
#include "engine/storage/Resources.h"

namespace {

using engine::AudioClip;

// WAV numbers are stored low byte first: 0xFFFE becomes FE FF.
void Put16(std::string& s, std::uint16_t v) {
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>(v >> 8);
}
// Same order for four bytes: 48000 is 0xBB80 and becomes 80 BB 00 00.
void Put32(std::string& s, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// The id must be exactly four characters, hence the space in "fmt ". The size counts the body
// alone: "abc" gives size 3, yet the chunk takes 12 bytes with its header and padding.
std::string Chunk(const std::string& id, const std::string& body) {
    std::string s = id;
    Put32(s, static_cast<std::uint32_t>(body.size()));
    s += body;
    // Chunks start at even offsets. A reader that forgets this byte looks for the next id one byte
    // too early.
    if (body.size() % 2) s += '\0';
    return s;
}

// Builds the 16-byte basic body. The byte rate and frame size are derived, so they agree with the
// other values: 44100 Hz stereo at 16 bits gives 176400 bytes a second and 4 bytes a frame.
std::string Fmt(std::uint16_t tag, std::uint16_t channels, std::uint32_t rate, std::uint16_t bits) {
    std::string f;
    Put16(f, tag);
    Put16(f, channels);
    Put32(f, rate);
    Put32(f, rate * channels * bits / 8);
    Put16(f, static_cast<std::uint16_t>(channels * bits / 8));
    Put16(f, bits);
    return f;
}

// The cast keeps the bit pattern of negative samples: -2 is written as FE FF.
std::string Samples(const std::vector<std::int16_t>& values) {
    std::string d;
    for (std::int16_t v : values) Put16(d, static_cast<std::uint16_t>(v));
    return d;
}

std::string Riff(const std::string& chunks) {
    std::string s = "RIFF";
    // The size covers "WAVE" and the chunks but not the eight bytes of "RIFF" and the size itself.
    Put32(s, static_cast<std::uint32_t>(4 + chunks.size()));
    return s + "WAVE" + chunks;
}

TEST(AudioClip, DecodesPlainAndExtensiblePcmSkippingOtherChunks) {
    // The tag 0xFFFE says that the real format follows in an extension. The extension's length,
    // 22, is 2 + 4 + 2 + 14 bytes, with the PCM code opening the 16-byte sub-format.
    std::string extensible = Fmt(0xFFFE, 2, 22050, 16);
    Put16(extensible, 22);  // extra bytes
    Put16(extensible, 16);  // valid bits
    Put32(extensible, 3);   // channel mask
    Put16(extensible, 1);   // sub-format: PCM
    extensible += std::string(14, '\0');
    struct Case {
        const char* name;
        std::string bytes;
        int channels;
        int rate;
        std::vector<std::int16_t> samples;
    };
    // The last case has three samples for two channels: one full frame and a half, so {1, 2}
    // remains and the clip has one frame.
    const std::vector<Case> cases = {
        {"mono", Riff(Chunk("fmt ", Fmt(1, 1, 48000, 16)) + Chunk("data", Samples({1, -2, 32767, -32768}))), 1, 48000,
         {1, -2, 32767, -32768}},
        {"stereo with an odd-sized chunk before its data",
         Riff(Chunk("fmt ", Fmt(1, 2, 44100, 16)) + Chunk("LIST", "abc") + Chunk("data", Samples({5, 6, 7, 8}))), 2,
         44100, {5, 6, 7, 8}},
        {"extensible header", Riff(Chunk("fmt ", extensible) + Chunk("data", Samples({9, 10}))), 2, 22050, {9, 10}},
        {"a half frame at the end is dropped",
         Riff(Chunk("fmt ", Fmt(1, 2, 8000, 16)) + Chunk("data", Samples({1, 2, 3}))), 2, 8000, {1, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto clip = AudioClip::Decode(c.bytes, "test.wav");
        ASSERT_TRUE(clip->IsUsable()) << clip->Problem();
        EXPECT_EQ(clip->Channels(), c.channels);
        EXPECT_EQ(clip->SampleRate(), c.rate);
        EXPECT_EQ(clip->Samples(), c.samples);
        // A frame is one sample per channel: the four stereo samples 5, 6, 7, 8 make two frames.
        EXPECT_EQ(clip->Frames(), c.samples.size() / static_cast<std::size_t>(c.channels));
    }
}

// Decode returns a clip object for bad bytes too, with the reason in Problem() and no frames.
// Where two things are wrong, the order of checks shows: the format 3 case also has 32-bit
// samples, but the format is what gets reported.
TEST(AudioClip, RefusesWhatItCannotPlayAndSaysWhy) {
    const std::string data = Chunk("data", Samples({1, 2}));
    std::string truncated = Riff(Chunk("fmt ", Fmt(1, 1, 48000, 16)) + data);
    // Cuts off the last sample. The data chunk still announces 4 bytes while only 2 are left.
    truncated.resize(truncated.size() - 2);
    const struct {
        std::string bytes;
        const char* problem;
    } cases[] = {
        {"", "not a WAV file"},
        {"RIFF\4\0\0\0AVI LIST", "not a WAV file"},
        {Riff(Chunk("fmt ", Fmt(3, 1, 48000, 32)) + data), "its samples are not plain PCM (format 3)"},
        {Riff(Chunk("fmt ", Fmt(1, 1, 48000, 8)) + data), "it has 8-bit samples; only 16-bit ones are played"},
        {Riff(Chunk("fmt ", Fmt(1, 6, 48000, 16)) + data), "it has 6 channels; only mono and stereo are played"},
        {Riff(Chunk("fmt ", Fmt(1, 1, 1000, 16)) + data), "its rate of 1000 Hz is outside 8000 to 192000 Hz"},
        {Riff(Chunk("fmt ", "short") + data), "its fmt chunk is too short"},
        {Riff(data), "it has no fmt chunk"},
        {Riff(Chunk("fmt ", Fmt(1, 1, 48000, 16))), "it has no data chunk"},
        {Riff(Chunk("fmt ", Fmt(1, 1, 48000, 16)) + Chunk("data", "")), "it holds no samples"},
        {truncated, "its data chunk runs past the end of the file"},
    };
    for (const auto& c : cases) {
        auto clip = AudioClip::Decode(c.bytes, "bad.wav");
        EXPECT_FALSE(clip->IsUsable()) << c.problem;
        EXPECT_EQ(clip->Problem(), c.problem);
        EXPECT_EQ(clip->Frames(), 0u);
    }
    // A new clip, as the claim is kept per clip and can be taken once.
    auto clip = AudioClip::Decode("", "bad.wav");
    EXPECT_TRUE(clip->ClaimReport());
    EXPECT_FALSE(clip->ClaimReport()) << "a broken file is reported once";
}

TEST(AudioClip, ResourcesHandOutOneClipPerNameAndASilentOneForAMissingFile) {
    engine::Runtime runtime;
    const std::string root = JETLINE_SOURCE_DIR "/assets";
    engine::Resources::SetRoot(root);
    auto coin = engine::Resources::LoadAudioClip("Coin");
    ASSERT_NE(coin, nullptr);
    // Compares pointers: the name and the full reference must lead to the same clip, not to two
    // equal ones.
    EXPECT_EQ(engine::Resources::LoadReference("sounds/Coin"), coin);
    EXPECT_EQ(engine::Resources::ReferenceOf(*coin), "sounds/Coin");
    auto missing = engine::Resources::LoadAudioClip("NoSuchSound");
    ASSERT_NE(missing, nullptr);
    EXPECT_FALSE(missing->IsUsable());
    EXPECT_EQ(missing->Problem(), "file not found");
    EXPECT_EQ(missing->Label(), "sounds/NoSuchSound.wav");
    // A name that climbs out of the sounds folder gives null, unlike a missing file, which gives
    // an unusable clip with a label and a reason.
    EXPECT_EQ(engine::Resources::LoadAudioClip("../Coin"), nullptr);

    // The mixer runs at 48 kHz: the shipped sounds are made at that rate so nothing resamples.
    for (const auto& entry : std::filesystem::directory_iterator(root + "/sounds")) {
        SCOPED_TRACE(entry.path().string());
        // The stem drops the extension, since clips are asked for by bare name. A file in this
        // folder with no WAV of the same name fails the next check.
        auto clip = engine::Resources::LoadAudioClip(entry.path().stem().string());
        ASSERT_TRUE(clip->IsUsable()) << clip->Problem();
        EXPECT_EQ(clip->SampleRate(), 48000);
        EXPECT_LT(clip->Seconds(), 10.0);
    }
}

}  // namespace
