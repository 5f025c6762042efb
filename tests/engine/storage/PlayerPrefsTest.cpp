// The preference store: typed values, damaged files, and a save that a crash cannot tear.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "common/FileSizeLimit.h"
#include "common/SceneFixture.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/PersistentData.h"
#include "engine/storage/PlayerPrefs.h"

namespace {

using engine::PlayerPrefs;

// Gives each test an empty preference directory named after the process id, so runs in parallel
// processes do not share a file. The directory is removed before and after each test, because a
// run that was killed may have left one behind.
class PlayerPrefsTest : public ::testing::Test {
protected:
    PlayerPrefsTest() {
        dir = std::filesystem::temp_directory_path() / ("jetline-prefs-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        // The members are built before this body runs, so the runtime that holds the path already
        // exists here.
        engine::PersistentData::SetPath(dir.string());
    }
    ~PlayerPrefsTest() override { std::filesystem::remove_all(dir); }
    std::string File() const { return (dir / PlayerPrefs::FILE_NAME).string(); }
    testing_support::LogCapture log;
    engine::Runtime runtime;  // the store and its directory go with it
    std::filesystem::path dir;
};

TEST_F(PlayerPrefsTest, KeepsTypedValuesAcrossASaveAndAReload) {
    PlayerPrefs::SetInt("APP_LAUNCHES", 3);
    PlayerPrefs::SetFloat("Volume", 0.25f);
    PlayerPrefs::SetString("Name", "Ada");
    ASSERT_TRUE(PlayerPrefs::Save());
    // Without the reload the getters could answer from the values still in memory, and the test
    // would say nothing about the file.
    PlayerPrefs::Reload();
    EXPECT_EQ(PlayerPrefs::GetInt("APP_LAUNCHES"), 3);
    // 0.25 is a power of two and has an exact binary form, so a strict comparison holds after the
    // trip through text.
    EXPECT_EQ(PlayerPrefs::GetFloat("Volume"), 0.25f);
    EXPECT_EQ(PlayerPrefs::GetString("Name"), "Ada");
    EXPECT_EQ(PlayerPrefs::GetInt("Name", 7), 7) << "a value of another type reads as the fallback";
    EXPECT_EQ(PlayerPrefs::GetInt("Missing", -1), -1);
    PlayerPrefs::DeleteKey("Name");
    EXPECT_FALSE(PlayerPrefs::HasKey("Name"));
}

TEST_F(PlayerPrefsTest, DamagedFileReadsAsEmptyAndIsKeptBesideTheNewOne) {
    std::filesystem::create_directories(dir);
    // The closing brace is absent, so the text is a prefix of a valid document, as a write cut
    // short would leave it.
    std::ofstream(File()) << "{\"APP_LAUNCHES\": 4";
    // This first access loads the file: the value 4 is not salvaged from the broken text, and one
    // error is logged.
    EXPECT_EQ(PlayerPrefs::GetInt("APP_LAUNCHES"), 0);
    EXPECT_EQ(log.Errors().size(), 1u);
    PlayerPrefs::SetInt("APP_LAUNCHES", 1);
    ASSERT_TRUE(PlayerPrefs::Save());
    // The copy must hold the damaged bytes unchanged, so what was in them can still be recovered
    // by hand.
    EXPECT_EQ(*engine::AtomicFile::Read(File() + ".damaged"), "{\"APP_LAUNCHES\": 4");
}

TEST_F(PlayerPrefsTest, FailedSaveLeavesThePreviousFileWhole) {
    PlayerPrefs::SetInt("APP_LAUNCHES", 1);
    ASSERT_TRUE(PlayerPrefs::Save());
    const std::string before = *engine::AtomicFile::Read(File());
    // The new value differs from the saved one, so a partial or complete overwrite would show up
    // in the comparison with the earlier text.
    PlayerPrefs::SetInt("APP_LAUNCHES", 2);
    {
        // The limit lives only inside this block, so it covers the save and not the checks that
        // follow.
        testing_support::FileSizeLimit diskFull(4);
        EXPECT_FALSE(PlayerPrefs::Save());
    }
    EXPECT_EQ(*engine::AtomicFile::Read(File()), before);
    EXPECT_TRUE(log.Contains("Preferences were not saved"));
    // One directory entry means only the preference file is left; a forgotten temporary would make
    // it two.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1) << "the failed temporary file went";
}

TEST_F(PlayerPrefsTest, IntegersOutsideThirtyTwoBitsReadAsTheFallback) {
    // The fallback -7 appears in no file text, so reading it back proves the stored number was
    // refused. The first two rows are the last values accepted at either end, and the next two lie
    // one step beyond them.
    const std::pair<const char*, int> cases[] = {
        {"2147483647", INT32_MAX},
        {"-2147483648", INT32_MIN},
        {"2147483648", -7},
        {"-2147483649", -7},
        {"18446744073709551615", -7},  // 2^64 - 1: through a signed read it would be -1
        {"18446744071562067968", -7},  // 2^64 - 2^31: it would be INT32_MIN
        {"9223372036854775808", -7},
    };
    std::filesystem::create_directories(dir);
    for (const auto& [text, expected] : cases) {
        std::ofstream(File(), std::ios::trunc) << "{\"APP_LAUNCHES\": " << text << "}";
        // The store keeps what it loaded, so each rewritten file needs a reload before it is seen.
        PlayerPrefs::Reload();
        EXPECT_EQ(PlayerPrefs::GetInt("APP_LAUNCHES", -7), expected) << text;
    }
    // A number out of range counts as a value of another type, not as damage to the file, so
    // nothing is logged.
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(PlayerPrefsTest, OnlyARegularFileOfAtMost64KBIsReadAndDamagedOnesAreMovedAsideInTurn) {
    std::filesystem::create_directories(dir);
    ASSERT_EQ(::mkfifo(File().c_str(), 0644), 0);  // opening it for reading would wait for a writer forever
    EXPECT_EQ(PlayerPrefs::GetInt("APP_LAUNCHES", -1), -1);
    PlayerPrefs::SetInt("APP_LAUNCHES", 1);
    ASSERT_TRUE(PlayerPrefs::Save());
    EXPECT_TRUE(std::filesystem::is_fifo(File() + ".damaged")) << "moved aside, never opened";

    // The save above put a regular file where the FIFO was, so this open does not block. The JSON
    // is valid and the padding is only spaces, which leaves the size as the one reason to refuse
    // it.
    std::ofstream(File(), std::ios::trunc) << "{\"APP_LAUNCHES\": 4}" << std::string(64 * 1024, ' ');
    PlayerPrefs::Reload();
    EXPECT_EQ(PlayerPrefs::GetInt("APP_LAUNCHES", -1), -1);
    PlayerPrefs::SetInt("APP_LAUNCHES", 2);
    ASSERT_TRUE(PlayerPrefs::Save());
    ASSERT_TRUE(PlayerPrefs::Save());  // the good file now there is never moved
    EXPECT_TRUE(std::filesystem::is_fifo(File() + ".damaged")) << "the first incident's copy stays";
    // The object text is 19 bytes long and the padding 65536, so the moved file has 65555. The
    // suffix .1 is used because .damaged is already taken by the FIFO.
    EXPECT_EQ(std::filesystem::file_size(File() + ".damaged.1"), 64 * 1024 + 19u);
    EXPECT_FALSE(std::filesystem::exists(File() + ".damaged.2"));
    // Two incidents give two messages, one for the FIFO and one for the oversized file; the second
    // good save adds none.
    EXPECT_EQ(log.Count("is damaged"), 2);
    PlayerPrefs::Reload();
    EXPECT_EQ(PlayerPrefs::GetInt("APP_LAUNCHES"), 2);
}

TEST_F(PlayerPrefsTest, SavesReplaceALinkAtTheFileInsteadOfWritingThroughIt) {
    const std::filesystem::path outside = dir.string() + "-elsewhere.json";
    std::filesystem::create_directories(dir);
    std::ofstream(outside) << R"({"APP_LAUNCHES": 9})";
    std::filesystem::create_symlink(outside, File());
    // A second link waits at a temporary-style name built from this process id. The check on the
    // outside file therefore also catches a save that writes through such a name.
    std::filesystem::create_symlink(outside, File() + ".tmp" + std::to_string(::getpid()));
    EXPECT_EQ(PlayerPrefs::GetInt("APP_LAUNCHES"), 9) << "reading through a link stays allowed";
    PlayerPrefs::SetInt("APP_LAUNCHES", 10);
    ASSERT_TRUE(PlayerPrefs::Save());
    EXPECT_EQ(*engine::AtomicFile::Read(outside.string()), R"({"APP_LAUNCHES": 9})");
    // The link itself is gone from the name and a regular file has taken its place, while its old
    // target keeps the value 9.
    EXPECT_FALSE(std::filesystem::is_symlink(File()));
    std::filesystem::remove(outside);
}

TEST_F(PlayerPrefsTest, FirstReadRemovesOnlyTemporariesOlderThanTenMinutes) {
    std::filesystem::create_directories(dir);
    // One reading of the clock serves all files, so the ages of 11 and 9 minutes fall on either
    // side of the limit however long the planting takes.
    const auto now = std::filesystem::file_time_type::clock::now();
    struct Planted {
        const char* name;
        std::chrono::minutes age;
        bool removed;
    };
    const Planted files[] = {
        {"prefs.json.tmp4242", std::chrono::minutes(11), true},  // an earlier build's name
        {"prefs.json.tmp-Ab3dEf9hIj0k", std::chrono::minutes(11), true},
        {"prefs.json.tmp-Fresh0000000", std::chrono::minutes(9), false},  // a running copy's, maybe
        {"prefs.json.tmpnotours", std::chrono::minutes(11), false},
        {"other.json.tmp4242", std::chrono::minutes(11), false},
    };
    for (const Planted& file : files) {
        std::ofstream(dir / file.name) << "{}";
        std::filesystem::last_write_time(dir / file.name, now - file.age);
    }
    // The result does not matter: this is the first access to the store, and that is what triggers
    // the cleanup.
    PlayerPrefs::HasKey("APP_LAUNCHES");
    for (const Planted& file : files) EXPECT_EQ(std::filesystem::exists(dir / file.name), !file.removed) << file.name;
}

TEST_F(PlayerPrefsTest, SurvivesAProcessKilledMidSave) {
    // A child saves increasing counters as fast as it can; it is killed at seeded random
    // moments. Every file left behind must read whole, holding a counter the child wrote.
    engine::RandomGenerator random(2026);
    // Each round starts from the file the previous one left, so the counter keeps growing over all
    // kills.
    constexpr int KILLS = 25;
    int lastSeen = 0;
    for (int kill = 0; kill < KILLS; ++kill) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The child continues from the file on disk, not from the memory it inherited at the
            // fork. Otherwise its counter would start again from zero and fall below lastSeen.
            PlayerPrefs::Reload();
            int counter = PlayerPrefs::GetInt("Counter");
            for (;;) {
                PlayerPrefs::SetInt("Counter", ++counter);
                // The padding length follows from the counter, so the parent can tell whether both
                // values belong to the same save. Counter 5000, for example, goes with 904
                // characters. The varying length also changes the file size from save to save.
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
        // Equality is allowed, because a child may be killed before it completes a save of its
        // own, which leaves the previous file in place.
        EXPECT_GE(counter, lastSeen);
        EXPECT_EQ(document["Padding"].get<std::string>().size(), static_cast<std::size_t>(counter % 4096));
        lastSeen = counter;
    }
    // If no child ever managed a save, every round would be skipped above; this keeps the test
    // from passing without having checked a file.
    EXPECT_GT(lastSeen, 0);
}

}  // namespace
