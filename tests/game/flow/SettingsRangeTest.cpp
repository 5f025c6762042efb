// Settings files holding values out of their range: one error line as the asset loads, and a
// value the game can run on.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "common/SceneFixture.h"
#include "common/TempPath.h"
#include "engine/storage/Resources.h"
#include "game/flow/GameSettings.h"
#include "game/flow/GameTypes.h"
#include "game/flow/LevelSettings.h"

namespace {

// A scratch assets folder holding one settings file at a time.
class SettingsRangeTest : public ::testing::Test {
protected:
    // The types are registered before any test loads an asset, since each file names its type as
    // text. The folder path is per process, so test processes running side by side do not share
    // files.
    SettingsRangeTest() : root(testing_support::ProcessTempPath("settings-range")) {
        std::filesystem::create_directories(root / "settings");
        jetline::GameTypes::Register();
    }
    ~SettingsRangeTest() override { std::filesystem::remove_all(root); }
    // Writes settings/<type>.json and loads it back by the type's name. The fields text goes into
    // the file unquoted and unescaped, so it must be a complete JSON object such as
    // {"AutoSaveSeconds": 0}.
    template <class T>
    std::shared_ptr<T> LoadWith(const std::string& type, const std::string& fields) {
        // The stream is a temporary that closes at the end of this statement, so the text is on
        // disk before the load reads it. Truncating replaces the file of the previous case.
        std::ofstream(root / "settings" / (type + ".json"), std::ios::trunc)
            << R"({"type": ")" << type << R"(", "fields": )" << fields << "}";
        engine::Resources::SetRoot(root.string());  // forgets what was loaded before
        return engine::Resources::Load<T>(type);
    }

    // Declared first, so it is built before the other members and destroyed after them.
    engine::Runtime runtime;  // the assets read go with it
    std::filesystem::path root;
    testing_support::LogCapture log;
};

TEST_F(SettingsRangeTest, AutoSaveSecondsBelowOneIsOneErrorLineAndOne) {
    // The stored value is text, so it reaches the file exactly as written. 0.999 and 1 stand on
    // either side of the limit: the first is raised to 1 with an error, the second is kept without
    // one.
    const struct {
        const char* stored;
        float loaded;
        bool reported;
    } cases[] = {{"0", 1.0f, true}, {"-3", 1.0f, true}, {"0.999", 1.0f, true}, {"1", 1.0f, false}, {"10", 10.0f, false}};
    for (const auto& c : cases) {
        log.Clear();
        auto settings = LoadWith<jetline::GameSettings>("GameSettings",
                                                        std::string(R"({"AutoSave": true, "AutoSaveSeconds": )") +
                                                            c.stored + "}");
        ASSERT_NE(settings, nullptr) << c.stored;
        EXPECT_EQ(settings->AutoSaveSeconds, c.loaded) << c.stored;
        // An ASSERT, because the check below reads the first error and needs it to exist.
        ASSERT_EQ(log.Errors().size(), c.reported ? 1u : 0u) << c.stored;
        if (c.reported) {
            // Searching backwards from position 0 can match only at the start, so this tests for a
            // prefix.
            EXPECT_EQ(log.Errors()[0].rfind("[error] Settings asset GameSettings: AutoSaveSeconds ", 0), 0u)
                << log.Errors()[0];
        }
    }
}

TEST_F(SettingsRangeTest, ANegativeMinimumReplayableLevelIsOneErrorLineAndZero) {
    // The smallest int is included because it has no positive counterpart; it must end at 0 like
    // -1 does. Zero itself is valid and goes unreported.
    const struct {
        const char* stored;
        int loaded;
        bool reported;
    } cases[] = {{"-6", 0, true}, {"-1", 0, true}, {"-2147483648", 0, true}, {"0", 0, false}, {"5", 5, false}};
    for (const auto& c : cases) {
        log.Clear();
        auto settings =
            LoadWith<jetline::LevelSettings>("LevelSettings", std::string(R"({"MinimumReplayableLevel": )") + c.stored + "}");
        ASSERT_NE(settings, nullptr) << c.stored;
        EXPECT_EQ(settings->MinimumReplayableLevel, c.loaded) << c.stored;
        ASSERT_EQ(log.Errors().size(), c.reported ? 1u : 0u) << c.stored;
        if (c.reported) {
            // The line must quote the value as stored, -6 for instance, and not the 0 that
            // replaces it.
            EXPECT_EQ(log.Errors()[0].rfind("[error] Settings asset LevelSettings: MinimumReplayableLevel " +
                                                std::string(c.stored) + " is negative",
                                            0),
                      0u)
                << log.Errors()[0];
        }
    }
}

}  // namespace
