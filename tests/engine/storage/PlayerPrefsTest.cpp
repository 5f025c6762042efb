// The preference store: typed values, damaged files, and a save that a crash cannot tear.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "common/SceneFixture.h"
#include "engine/core/Random.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/PersistentData.h"
#include "engine/storage/PlayerPrefs.h"

namespace {

using engine::PlayerPrefs;

class PlayerPrefsTest : public ::testing::Test {
protected:
    PlayerPrefsTest() {
        dir = std::filesystem::temp_directory_path() / ("jetline-prefs-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        engine::PersistentData::SetPath(dir.string());
        PlayerPrefs::Reload();
    }
    ~PlayerPrefsTest() override {
        PlayerPrefs::Reload();
        engine::PersistentData::Reset();
        std::filesystem::remove_all(dir);
    }
    std::string File() const { return (dir / PlayerPrefs::FILE_NAME).string(); }
    std::filesystem::path dir;
    testing_support::LogCapture log;
};

TEST_F(PlayerPrefsTest, KeepsTypedValuesAcrossASaveAndAReload) {
    PlayerPrefs::SetInt("APP_LAUNCHES", 3);
    PlayerPrefs::SetFloat("Volume", 0.25f);
    PlayerPrefs::SetString("Name", "Ada");
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::Reload();
    EXPECT_EQ(PlayerPrefs::GetInt("APP_LAUNCHES"), 3);
    EXPECT_EQ(PlayerPrefs::GetFloat("Volume"), 0.25f);
    EXPECT_EQ(PlayerPrefs::GetString("Name"), "Ada");
    EXPECT_EQ(PlayerPrefs::GetInt("Name", 7), 7) << "a value of another type reads as the fallback";
    EXPECT_EQ(PlayerPrefs::GetInt("Missing", -1), -1);
    PlayerPrefs::DeleteKey("Name");
    EXPECT_FALSE(PlayerPrefs::HasKey("Name"));
}

TEST_F(PlayerPrefsTest, DamagedFileReadsAsEmptyAndIsKeptBesideTheNewOne) {
    std::filesystem::create_directories(dir);
    std::ofstream(File()) << "{\"APP_LAUNCHES\": 4";
    EXPECT_EQ(PlayerPrefs::GetInt("APP_LAUNCHES"), 0);
    EXPECT_EQ(log.Errors().size(), 1u);
    PlayerPrefs::SetInt("APP_LAUNCHES", 1);
    ASSERT_TRUE(PlayerPrefs::Save());
    EXPECT_EQ(*engine::AtomicFile::Read(File() + ".damaged"), "{\"APP_LAUNCHES\": 4");
}

TEST_F(PlayerPrefsTest, FailedSaveLeavesThePreviousFileWhole) {
    PlayerPrefs::SetInt("APP_LAUNCHES", 1);
    ASSERT_TRUE(PlayerPrefs::Save());
    const std::string before = *engine::AtomicFile::Read(File());
    // A directory where the temporary file must go makes the write fail.
    std::filesystem::create_directories(File() + ".tmp" + std::to_string(::getpid()));
    PlayerPrefs::SetInt("APP_LAUNCHES", 2);
    EXPECT_FALSE(PlayerPrefs::Save());
    EXPECT_EQ(*engine::AtomicFile::Read(File()), before);
    EXPECT_TRUE(log.Contains("Preferences were not saved"));
}

TEST_F(PlayerPrefsTest, SurvivesAProcessKilledMidSave) {
    // A child saves increasing counters as fast as it can; it is killed at seeded random
    // moments. Every file left behind must read whole, holding a counter the child wrote.
    engine::RandomGenerator random(2026);
    constexpr int KILLS = 25;
    int lastSeen = 0;
    for (int kill = 0; kill < KILLS; ++kill) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            PlayerPrefs::Reload();
            int counter = PlayerPrefs::GetInt("Counter");
            for (;;) {
                PlayerPrefs::SetInt("Counter", ++counter);
                PlayerPrefs::SetString("Padding", std::string(static_cast<std::size_t>(counter % 4096), 'x'));
                PlayerPrefs::Save();
            }
        }
        ::usleep(static_cast<useconds_t>(random.Range(2000, 20000)));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        auto text = engine::AtomicFile::Read(File());
        if (!text) continue;  // killed before its first save
        auto document = nlohmann::json::parse(*text, nullptr, false);
        ASSERT_FALSE(document.is_discarded()) << "kill " << kill << " left a torn file";
        const int counter = document["Counter"].get<int>();
        EXPECT_GE(counter, lastSeen);
        EXPECT_EQ(document["Padding"].get<std::string>().size(), static_cast<std::size_t>(counter % 4096));
        lastSeen = counter;
    }
    EXPECT_GT(lastSeen, 0);
}

}  // namespace
