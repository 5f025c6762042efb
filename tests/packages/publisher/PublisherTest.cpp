// The publisher's level call, as its record file shows it.
#include "common/SceneFixture.h"
#include "common/TempDataDir.h"
#include "packages/publisher/Publisher.h"

namespace {

using publisher::LevelProgress;
using publisher::Publisher;

TEST(Publisher, EachLevelCallIsOneRecordWithItsKindAndLevel) {
    // The temporary directory is in place before the first call, so the records read back are
    // those of this test alone.
    testing_support::TempDataDir data;
    Publisher::TrackLevel(LevelProgress::START, 0);
    Publisher::TrackLevel(LevelProgress::FAIL, 3);
    Publisher::TrackLevel(LevelProgress::COMPLETE, 12);
    const auto records = data.Records(Publisher::FILE_NAME);
    ASSERT_EQ(records.size(), 3u);
    // Listed in the order of the calls, because records are appended. Each kind is written as a
    // lowercase word, and level 0 is as valid as any other.
    const std::pair<const char*, int> expected[] = {{"start", 0}, {"fail", 3}, {"complete", 12}};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(records[i]["call"], "TrackLevel");
        EXPECT_EQ(records[i]["progress"], expected[i].first);
        EXPECT_EQ(records[i]["level"], expected[i].second);
        // The time differs from run to run, so only its type is checked.
        EXPECT_TRUE(records[i]["time"].is_string());
    }
}

TEST(Publisher, AnUnknownKindIsRefusedWithOneLine) {
    testing_support::LogCapture log;
    testing_support::TempDataDir data;
    // 9 matches no kind. The call must write no record, and its single error line must name the
    // number.
    Publisher::TrackLevel(static_cast<LevelProgress>(9), 1);
    EXPECT_TRUE(data.Records(Publisher::FILE_NAME).empty());
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_TRUE(log.Contains("kind 9"));
}

}  // namespace
