// The service record files are written only into a regular file of the data directory.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>

#include "common/SceneFixture.h"
#include "common/TempDataDir.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/JsonLinesFile.h"

namespace {

using engine::JsonLinesFile;

// Each pass plants one kind of entry at the name and appends to it twice. Both appends must fail,
// and the data outside the directory must stay as it was.
TEST(JsonLinesFile, RefusesALinkOrAFifoAtTheNameWithOneLineEach) {
    testing_support::TempDataDir data;
    testing_support::LogCapture log;
    // This directory sits beside the data directory, not in it, so the test removes it itself at
    // the end.
    const std::filesystem::path outside = data.path.string() + "-elsewhere";
    std::filesystem::create_directories(outside);
    std::ofstream(outside / "kept.txt") << "the player's own file\n";
    using Plant = void (*)(const std::filesystem::path& at, const std::filesystem::path& outside);
    const std::pair<const char*, Plant> cases[] = {
        {"linked.jsonl", [](auto& at, auto& out) { std::filesystem::create_symlink(out / "kept.txt", at); }},
        {"dangling.jsonl", [](auto& at, auto& out) { std::filesystem::create_symlink(out / "made.txt", at); }},
        // Opening a FIFO for writing waits for a reader; none ever comes.
        {"fifo.jsonl", [](auto& at, auto&) { ASSERT_EQ(::mkfifo(at.c_str(), 0644), 0); }},
    };
    for (const auto& [name, plant] : cases) {
        log.Clear();
        plant(data.path / name, outside);
        EXPECT_FALSE(JsonLinesFile::Append(name, {{"name", "event"}})) << name;
        EXPECT_FALSE(JsonLinesFile::Append(name, {{"name", "again"}})) << name;
        // Two refused appends leave one error, so a repeated refusal of the same name is not
        // logged again. The log is cleared at the top of each pass, which keeps the count per
        // case.
        ASSERT_EQ(log.Errors().size(), 1u) << name;
        EXPECT_EQ(log.Errors()[0].rfind("[error] Refused to append to " + JsonLinesFile::PathOf(name), 0), 0u)
            << log.Errors()[0];
    }
    // Had either link been followed, kept.txt would have grown by a record or made.txt would have
    // been created.
    EXPECT_EQ(*engine::AtomicFile::Read((outside / "kept.txt").string()), "the player's own file\n");
    EXPECT_FALSE(std::filesystem::exists(outside / "made.txt"));
    std::filesystem::remove_all(outside);
}

}  // namespace
