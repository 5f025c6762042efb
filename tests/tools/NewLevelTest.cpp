// `jetline-level new` over a copy of the shipped assets: the level it writes, where it goes
// in the scene list, and the names it refuses.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <sstream>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "common/TempPath.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/scene/SceneFile.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/Resources.h"
#include "game/gameplay/DestructibleObstacle.h"
#include "game/gameplay/Npc.h"
#include "game/gameplay/Tags.h"
#include "game/gameplay/Tile.h"
#include "tools/LevelTool.h"

namespace {

using jetline::LevelTool;
namespace fs = std::filesystem;

// Like the level tool's fixture, each test works on its own copy of the assets. List and Drop read
// and edit that copy's scene list directly, so the tool's work is checked without the tool's help.
class NewLevelTest : public ::testing::Test {
protected:
    // A folder left by an earlier run goes first, since the copy does not overwrite files.
    NewLevelTest() : dir(testing_support::ProcessTempPath("new-level")) {
        fs::remove_all(dir);
        fs::copy(JETLINE_SOURCE_DIR "/assets", dir, fs::copy_options::recursive);
    }
    ~NewLevelTest() override {
        fs::remove_all(dir);
    }
    int Run(std::vector<std::string> args) {
        out.str({});
        err.str({});
        args.insert(args.begin(), {"--assets", dir.string()});
        return LevelTool::Run(args, out, err);
    }
    // Parsed from disk on each call and kept in file order, so a list taken before a command can
    // be compared with one taken after it.
    std::vector<std::string> List() {
        std::vector<std::string> scenes;
        const auto list = nlohmann::json::parse(*engine::AtomicFile::Read((dir / "scenes.json").string()));
        for (const auto& s : list["scenes"]) scenes.push_back(s.get<std::string>());
        return scenes;
    }
    // The slash and the end anchor fix the whole file name: "scenes/Level_03.scene" counts,
    // "scenes/DebugLevel.scene" does not.
    static bool IsLevel(const std::string& path) { return std::regex_search(path, std::regex("/Level_[0-9]{2}\\.scene$")); }
    // Takes a level out of the list and off the disk.
    void Drop(const std::string& path) {
        // Both steps are needed to free a number, because a scene file that is on disk but not
        // listed still holds its name.
        auto scenes = List();
        std::erase(scenes, path);
        std::string error;
        ASSERT_TRUE(engine::AtomicFile::Write((dir / "scenes.json").string(),
                                              nlohmann::json{{"scenes", scenes}}.dump(2) + "\n", error));
        fs::remove(dir / path);
    }

    fs::path dir;
    std::ostringstream out, err;
};

TEST_F(NewLevelTest, WritesAWinnableLevelUnderTheNextNumberAfterTheOtherLevels) {
    auto before = List();
    const auto levels = std::count_if(before.begin(), before.end(), IsLevel);
    // The count serves as the last number, which holds while the shipped levels run from 01
    // without a gap: 20 of them make the new one Level_21.
    const std::string expected = fmt::format("scenes/Level_{:02}.scene", levels + 1);
    ASSERT_EQ(Run({"new"}), LevelTool::EXIT_OK) << err.str();
    EXPECT_EQ(out.str(), "created " + expected + " and added it to scenes.json\n");
    const auto after = List();
    const auto at = std::find(after.begin(), after.end(), expected);
    ASSERT_NE(at, after.end());
    // The entry before the new one must be a numbered level, so the tool may not put it behind
    // some other kind of scene.
    EXPECT_TRUE(IsLevel(*(at - 1))) << "right after the last level: " << *(at - 1);
    EXPECT_EQ(after.size(), before.size() + 1);

    // In the shipped form already, and a track a held finger wins: tiles, the finish line,
    // and past it a row of standing obstacles across the whole track.
    for (const char* command : {"check", "format", "snap", "spawn"}) {
        SCOPED_TRACE(command);
        EXPECT_EQ(Run({command}), LevelTool::EXIT_OK) << err.str();
        // The check prints its own kind of summary; the other three start with the count of files
        // they changed.
        if (std::string(command) != "check") {
            EXPECT_EQ(out.str().substr(0, 5), "0 of ") << out.str();
        }
    }
    engine::Runtime reader;  // a run of its own reads what the tool wrote
    engine::Resources::SetRoot(dir.string());
    engine::Scene scene("New", 0, true);
    std::string error;
    ASSERT_TRUE(engine::SceneFile::LoadFile((dir / expected).string(), expected, scene, error)) << error;
    // Stays at -1 when no object carries the finish tag, which the assertion after the loop turns
    // into a failure.
    float finishZ = -1;
    std::vector<glm::vec3> wall;
    int tiles = 0;
    for (const auto& object : scene.Objects()) {
        if (object->GetComponent<jetline::Tile>()) ++tiles;
        if (object->CompareTag(jetline::Tags::FINISH_LINE)) finishZ = object->GetTransform().Position().z;
        if (auto* obstacle = object->GetComponent<jetline::DestructibleObstacle>()) {
            EXPECT_GE(obstacle->Hp(), 50.0f) << "too strong to wear down on the way in";
            wall.push_back(object->GetTransform().Position());
        }
    }
    EXPECT_GE(tiles, 6);
    ASSERT_GT(finishZ, 0.0f);
    // Fatal, because the lines below index the three positions.
    ASSERT_EQ(wall.size(), 3u);
    for (const glm::vec3& p : wall) EXPECT_GT(p.z, finishZ + 5.0f);
    // Blocks 1.6 wide with no gap between them, the runner kept within x = -1..1.
    EXPECT_LE(wall[0].x, -1.0f);
    // The positions are taken in scene order, so these checks also expect the row to run from left
    // to right.
    EXPECT_GE(wall[2].x, 1.0f);
    // Centres less than one block width apart leave no gap. Blocks at -1.5, 0 and 1.5, for
    // example, would pass with steps of 1.5.
    EXPECT_LT(wall[1].x - wall[0].x, 1.6f);
    EXPECT_LT(wall[2].x - wall[1].x, 1.6f);
}

TEST_F(NewLevelTest, FillsTheFirstGapInTheNumbersOrTakesTheNameGiven) {
    // With 02 gone the free numbers are 02 and those past the last level; the tool must take the
    // lower one.
    Drop("scenes/Level_02.scene");
    ASSERT_EQ(Run({"new"}), LevelTool::EXIT_OK) << err.str();
    EXPECT_EQ(out.str(), "created scenes/Level_02.scene and added it to scenes.json\n");
    // A name given outright may leave a gap in the numbers; only the form of the name and whether
    // it is taken count here.
    ASSERT_EQ(Run({"new", "Level_42"}), LevelTool::EXIT_OK) << err.str();
    EXPECT_TRUE(fs::exists(dir / "scenes" / "Level_42.scene"));
    const auto list = List();
    EXPECT_NE(std::find(list.begin(), list.end(), "scenes/Level_42.scene"), list.end());
}

TEST_F(NewLevelTest, RefusesANameInUseOrNotLevelAndTwoDigitsInOneLineWritingNothing) {
    // A scene file that is not in the list yet still holds its name.
    std::string error;
    ASSERT_TRUE(engine::AtomicFile::Write((dir / "scenes" / "Level_77.scene").string(), "{}", error));
    const std::string list = *engine::AtomicFile::Read((dir / "scenes.json").string());
    // In turn: listed already, on disk only, one digit, three digits, below 01, wrong case, a
    // letter for a digit, and two names at once.
    const std::vector<std::vector<std::string>> cases = {
        {"Level_01"}, {"Level_77"}, {"Level_7"}, {"Level_100"}, {"Level_00"}, {"level_98"}, {"Level_9a"},
        {"Level_98", "Level_99"},
    };
    for (const auto& args : cases) {
        SCOPED_TRACE(args.front());
        std::vector<std::string> command = {"new"};
        command.insert(command.end(), args.begin(), args.end());
        EXPECT_EQ(Run(command), LevelTool::EXIT_USAGE);
        const std::string line = err.str();
        // Found at position 0, so the message starts with the command's name; the next check
        // allows exactly one line end.
        EXPECT_EQ(line.rfind("jetline-level new: ", 0), 0u) << line;
        EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 1) << line;
        // Compared as text, so even rewriting the list with the same entries in another layout
        // would fail.
        EXPECT_EQ(*engine::AtomicFile::Read((dir / "scenes.json").string()), list);
    }
    // Level_98 appears in the case with two names, so this shows that the first of them was not
    // created before the second was refused.
    EXPECT_FALSE(fs::exists(dir / "scenes" / "Level_98.scene"));
    EXPECT_FALSE(fs::exists(dir / "scenes" / "Level_100.scene"));
}

}  // namespace
