// The capture's file writer: what it writes reads back as the same samples, and a file it
// cannot make is an error, not a crash.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "common/TempPath.h"
#include "engine/audio/WavWriter.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/AudioClip.h"

namespace {

// Writes a stereo file in two pieces and loads it again through AudioClip, then checks that a
// writer whose Open failed refuses samples but can still be closed.
TEST(WavWriter, WritesFramesThatReadBackWithTheFinalSizesInTheHeader) {
    const std::string path = testing_support::ProcessTempPath("capture.wav").string();
    engine::WavWriter writer;
    std::string error;
    ASSERT_TRUE(writer.Open(path, 2, 48000, error)) << error;
    const std::vector<std::int16_t> first = {1, -1, 2, -2};
    const std::vector<std::int16_t> second = {32767, -32768};
    // The count is in frames, not values: four values over two channels make 2 frames, and the
    // second call adds 1, giving 3.
    EXPECT_TRUE(writer.Append(first.data(), 2));
    EXPECT_TRUE(writer.Append(second.data(), 1));
    EXPECT_EQ(writer.FramesWritten(), 3u);
    EXPECT_TRUE(writer.Close());
    EXPECT_TRUE(writer.Close()) << "closing again is harmless";

    auto clip = engine::AudioClip::Load(path, "capture.wav");
    ASSERT_TRUE(clip->IsUsable()) << clip->Problem();
    EXPECT_EQ(clip->Channels(), 2);
    EXPECT_EQ(clip->SampleRate(), 48000);
    EXPECT_EQ(clip->Samples(), (std::vector<std::int16_t>{1, -1, 2, -2, 32767, -32768}));
    // A 44-byte header, then 3 frames of 2 channels at 2 bytes each, which is 12.
    EXPECT_EQ(std::filesystem::file_size(path), 44u + 12u);
    std::filesystem::remove(path);
}

TEST(WavWriter, AFileThatCannotBeMadeIsAnErrorWithItsReason) {
    engine::WavWriter writer;
    std::string error;
    EXPECT_FALSE(writer.Open("/nonexistent/dir/capture.wav", 2, 48000, error));
    EXPECT_EQ(error, "No such file or directory");
    EXPECT_FALSE(writer.IsOpen());
    const std::int16_t frame[2] = {1, 2};
    EXPECT_FALSE(writer.Append(frame, 1));
    // Close reports success when nothing was opened, so callers need not check IsOpen first.
    EXPECT_TRUE(writer.Close());
}

}  // namespace
