// Autoplay over the shipped levels: the outcome line, the exit codes, and a written plan that
// the game itself replays to the same end.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

#include <fmt/format.h>

#include "engine/platform/InputScript.h"
#include "engine/storage/Resources.h"
#include "tools/Autoplay.h"
#include "tools/LevelBalance.h"
#include "tools/LevelTool.h"

namespace {

using jetline::LevelTool;
namespace fs = std::filesystem;

// Each test gets a fresh fixture, so the scratch directory and the two captured streams start
// empty every time. The tool runs in-process through Run, which makes its exit code and text
// directly comparable, while Replay starts the real executable as a child process and hands back
// what it printed.
class AutoplayTest : public ::testing::Test {
protected:
    // The process id keeps test processes running at the same time out of each other's directory.
    // Removing it before creating it clears what an earlier process with the same id may have left
    // after a crash, when the destructor never ran.
    AutoplayTest() : dir(fs::temp_directory_path() / ("jetline-autoplay-" + std::to_string(::getpid()))) {
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    ~AutoplayTest() override {
        fs::remove_all(dir);
    }
    // Both streams are emptied first, so after a call they hold that call's text alone; a test
    // that needs earlier output must copy it before running again. The arguments come by value
    // because the assets option is put in front of them.
    int Run(std::vector<std::string> args) {
        out.str({});
        err.str({});
        args.insert(args.begin(), {"--assets", JETLINE_SOURCE_DIR "/assets"});
        return LevelTool::Run(args, out, err);
    }
    // The game's own executable, headless, over a data directory whose save stands at `level`.
    std::string Replay(const fs::path& input, int levelIndex) {
        // `levelIndex` goes into the save as it stands and counts from zero: the plan written for
        // Level_02 is replayed with 1.
        const fs::path data = dir / "data";
        fs::create_directories(data / "Game");
        // The stream is a temporary that closes at the semicolon, so the save is complete on disk
        // before the game starts.
        std::ofstream(data / "Game" / "game.json", std::ios::trunc)
            << "{\"Level\":" << levelIndex << ",\"Coins\":0}";
        // popen reads standard output alone, so standard error is folded into it; a failed launch
        // then shows up in the text that the assertions print.
        const std::string command = std::string(JETLINE_BINARY_DIR) + "/app/jetline --headless --input " +
                                    input.string() + " --data-dir " + data.string() + " 2>&1";
        std::string output;
        // If the pipe can't be opened the result is an empty string, and the caller's searches for
        // the end state fail.
        FILE* pipe = ::popen(command.c_str(), "r");
        if (!pipe) return output;
        // fgets takes at most 4095 characters at a time; a longer line arrives in pieces that the
        // appending joins again. The loop ends when the child closes its output, and pclose then
        // waits for it to exit.
        std::array<char, 4096> buffer{};
        while (std::fgets(buffer.data(), buffer.size(), pipe)) output += buffer.data();
        ::pclose(pipe);
        return output;
    }
    fs::path dir;
    std::ostringstream out;
    std::ostringstream err;
};

// The groups are level, strategy and outcome. Used with regex_match it must cover the whole
// output, closing newline included, so a second line or a stray message fails too. Coins may be
// negative, and the word "gates" is fixed even for a count of 1.
const std::regex OUTCOME_LINE(R"((\S+) (\S+): (completed|failed|timeout) at \d+\.\d s, -?\d+ coins, \d+ gates\n)");

TEST_F(AutoplayTest, HoldingThroughTheFirstLevelWinsItAndIdlingTimesOut) {
    // The first level teaches that holding works; a tap alone never ends a level.
    EXPECT_EQ(Run({"play", "Level_01", "--strategy", "middle"}), LevelTool::EXIT_OK) << err.str();
    std::smatch match;
    // A named copy is needed because the match keeps iterators into the string it was run on, and
    // the next Run replaces the stream's text.
    const std::string line = out.str();
    ASSERT_TRUE(std::regex_match(line, match, OUTCOME_LINE)) << line;
    EXPECT_EQ(match[1], "Level_01");
    EXPECT_EQ(match[2], "middle");
    EXPECT_EQ(match[3], "completed");
    // The leading space matters: without it "10 coins" would count as a hit for "0 coins".
    EXPECT_EQ(line.find(" 0 coins"), std::string::npos) << "the middle of the first level pays: " << line;

    // A timeout gives the same exit code as a lost level, so the text is checked as well to tell
    // the two apart.
    EXPECT_EQ(Run({"play", "Level_01", "--strategy", "idle"}), LevelTool::EXIT_PROBLEMS) << err.str();
    EXPECT_NE(out.str().find("Level_01 idle: timeout at 120.0 s, 0 coins, 0 gates"), std::string::npos) << out.str();
}

TEST_F(AutoplayTest, PlaysAreTheSameEveryTime) {
    for (const char* strategy : {"left", "right"}) {
        Run({"play", "Level_02", "--strategy", strategy});
        const std::string first = out.str();
        Run({"play", "Level_02", "--strategy", strategy});
        EXPECT_EQ(out.str(), first);
        // The pattern check keeps the comparison honest: two runs that both printed nothing would
        // also be equal. Winning or losing is left open here, so the exit code is not looked at.
        EXPECT_TRUE(std::regex_match(first, OUTCOME_LINE)) << first;
    }
}

TEST_F(AutoplayTest, SceneOutsideTheNumberingPlaysAsTheDebugLevel) {
    Run({"play", "DebugLevel", "--strategy", "middle"});
    std::smatch match;
    const std::string line = out.str();
    ASSERT_TRUE(std::regex_match(line, match, OUTCOME_LINE)) << line << err.str();
    EXPECT_EQ(match[1], "DebugLevel");
    // Completed and failed are both accepted; a timeout is what a run with no track to play on
    // would give.
    EXPECT_NE(match[3], "timeout") << "the debug level's track was played: " << line;
}

TEST_F(AutoplayTest, WrittenPlanEndsWithAQuitAndTheGameReplaysItToTheSameEnd) {
    const fs::path plan = dir / "plan.json";
    ASSERT_EQ(Run({"play", "Level_02", "--strategy", "middle", "--write-input", plan.string()}), LevelTool::EXIT_OK)
        << err.str();
    std::string error;
    auto script = engine::InputScript::LoadFile(plan.string(), error);
    ASSERT_TRUE(script) << error;
    EXPECT_EQ(script->seed, jetline::Autoplay::SEED);
    // This has to stop the test, since back() and front() on an empty list are undefined.
    ASSERT_FALSE(script->Events().empty());
    EXPECT_EQ(script->Events().back().type, engine::InputEvent::Type::QUIT);
    EXPECT_EQ(script->Events().front().type, engine::InputEvent::Type::DOWN);

    // Replay reads until the game exits, which is why the plan must close with the QUIT checked
    // above. Coins and digest are skipped in the searches below; the level and the final state are
    // what must agree.
    const std::string output = Replay(plan, 1);
    EXPECT_NE(output.find("[info] End state: level 2, coins "), std::string::npos) << output;
    EXPECT_NE(output.find(", state LEVEL_COMPLETED, digest "), std::string::npos) << output;
}

TEST_F(AutoplayTest, BadArgumentsAreOneLineAndExitCodeTwo) {
    // In order: no level, no strategy, an unknown strategy, a strategy option without its value, a
    // level that doesn't exist, a number without its leading zero, a scene that is not a level,
    // two levels at once, and a plan path that can't be written.
    const std::vector<std::vector<std::string>> cases = {
        {"play"},
        {"play", "Level_01"},
        {"play", "Level_01", "--strategy", "zigzag"},
        {"play", "Level_01", "--strategy"},
        {"play", "Level_99", "--strategy", "middle"},
        {"play", "Level_1", "--strategy", "middle"},
        {"play", "GameScene", "--strategy", "middle"},
        {"play", "Level_01", "Level_02", "--strategy", "middle"},
        {"play", "Level_01", "--strategy", "middle", "--write-input", "/nonexistent/dir/plan.json"},
    };
    for (const auto& args : cases) {
        EXPECT_EQ(Run(args), LevelTool::EXIT_USAGE) << args.size();
        const std::string text = err.str();
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
    }
}

}  // namespace

namespace {

// A short level where holding through the middle loses: the obstacle on tile 3 stands in the
// middle (no lane passes it) with more hit points than the first jet wears down, and only the
// damage gate on the right of tile 1 makes the jet strong enough. Coins wait on the left of
// tile 2. Gates sit at x = +-1.5, so the middle touches neither.
std::string SteeringLevel() {
    // `fields` is pasted in front of the three template entries, so each caller's text must end
    // with a comma and a space or the JSON breaks. Doubled braces come out of the formatter as
    // single ones.
    auto spawner = [](const char* name, float x, float z, const char* fields) {
        return fmt::format(R"({{"name": "{}", "position": [{}, 0, {}], "components": [{{"type": "TileObjectsSpawner",
            "fields": {{{}"_destructibleObstacle": "templates/DestructibleObstacle", "_door": "templates/Door",
            "_money": "templates/Money"}}}}]}})",
                           name, x, z, fields);
    };
    // Entry k holds the extra children of tile k, placed relative to that tile, whose own z is 10
    // * k. The coins at -2, 0 and 2 on tile 2 therefore stand at z 18, 20 and 22, and the wall on
    // tile 3 at z 30.
    std::vector<std::vector<std::string>> extras(6);
    extras[1] = {spawner("Gate Right", 1.5f, 0, R"("_objectToSpawn": "DOOR", "_damage": 10, )")};
    for (int i = 0; i < 3; ++i) {
        extras[2].push_back(spawner(("Coin " + std::to_string(i)).c_str(), -1, -2.0f + 2.0f * static_cast<float>(i),
                                    R"("_objectToSpawn": "MONEY", )"));
    }
    extras[3] = {spawner("Wall", 0, 0, R"("_hp": 15, )")};
    extras[4] = {R"({"name": "FinishLine", "tag": "FinishLine", "position": [0, 1, 0],
                     "components": [{"type": "BoxCollider", "fields": {"size": [4, 2, 0.5]}}]})"};
    // These three stand at z 50 - 4 = 46, beyond the finish line at z 40, spread across the track.
    for (const float x : {-1.4f, 0.0f, 1.4f}) extras[5].push_back(spawner("Final", x, -4, R"("_hp": 50, )"));
    std::string tiles;
    for (int k = 0; k < 6; ++k) {
        // The floor's id is what the tile's `_floorTransform` below points to, so both must use
        // 100 + k: tile 3 refers to floor 103. The floor is 10 long, matching the tile spacing, so
        // the track has no gaps.
        std::string children = fmt::format(R"({{"id": {}, "name": "Floor", "tag": "Floor", "position": [0, -0.1, 0],
            "scale": [4, 0.2, 10], "components": [{{"type": "MeshRenderer"}}]}})",
                                           100 + k);
        // The floor comes first and each extra brings its own comma, so tile 0, which has no
        // extras, still gives valid JSON.
        for (const auto& extra : extras[static_cast<std::size_t>(k)]) children += ", " + extra;
        tiles += fmt::format(R"({}{{"name": "Tile {}", "position": [0, 0, {}], "components": [{{"type": "Tile",
            "fields": {{"_floorTransform": {}}}}}], "children": [{}]}})",
                             k ? ", " : "", k, 10 * k, 100 + k, children);
    }
    return fmt::format(R"({{"objects": [{{"name": "Track", "children": [{}]}}]}})", tiles);
}

class SearchTest : public AutoplayTest {
protected:
    // The base constructor has already made the empty directory. Working on a copy of the assets
    // lets these tests overwrite scenes without touching the source tree; they must go through
    // RunHere, because Run still reads the original assets.
    SearchTest() {
        fs::copy(JETLINE_SOURCE_DIR "/assets", dir / "assets", fs::copy_options::recursive);
        std::ofstream(dir / "assets" / "scenes" / "Level_01.scene", std::ios::trunc) << SteeringLevel();
    }
    int RunHere(std::vector<std::string> args) {
        out.str({});
        err.str({});
        args.insert(args.begin(), {"--assets", (dir / "assets").string()});
        return LevelTool::Run(args, out, err);
    }
};

TEST_F(SearchTest, FindsTheGateThatWinsWhereHoldingStillLosesAndTakesTheCoinsOnTheWay) {
    // The scene text holds spawners, so the spawn step goes over it before the first play, and a
    // failure there ends the test.
    ASSERT_EQ(RunHere({"spawn", "scenes/Level_01.scene"}), LevelTool::EXIT_OK) << err.str();
    EXPECT_EQ(RunHere({"play", "Level_01", "--strategy", "middle"}), LevelTool::EXIT_PROBLEMS) << err.str();
    EXPECT_NE(out.str().find("Level_01 middle: failed at "), std::string::npos) << out.str();

    const fs::path plan = dir / "search.json";
    EXPECT_EQ(RunHere({"play", "Level_01", "--strategy", "search", "--write-input", plan.string()}),
              LevelTool::EXIT_OK)
        << err.str();
    std::smatch match;
    const std::string line = out.str();
    ASSERT_TRUE(std::regex_match(line, match, OUTCOME_LINE)) << line;
    EXPECT_EQ(match[3], "completed");
    EXPECT_NE(line.find(", 1 gates"), std::string::npos) << line;
    // Skips the four characters of " s, " and lets stoi stop at the space after the number: "at
    // 12.3 s, 30 coins" gives 30.
    const int coins = std::stoi(line.substr(line.find(" s, ") + 4));
    EXPECT_GE(coins, 30) << "the three coins on the left: " << line;

    const std::string again = line;
    // This run writes no plan, so equal lines also show that writing one leaves the result alone.
    RunHere({"play", "Level_01", "--strategy", "search"});
    EXPECT_EQ(out.str(), again) << "the search is deterministic";
}

}  // namespace

namespace {

using jetline::LevelBalance;
using jetline::PlayResult;

PlayResult Result(PlayResult::Outcome outcome, int coins) {
    PlayResult result;
    result.outcome = outcome;
    result.coins = coins;
    return result;
}

// A row with the middle's outcome and the best plan's.
LevelBalance::Row Row(const char* level, PlayResult::Outcome middle, PlayResult::Outcome best, int coins) {
    const auto failed = Result(PlayResult::Outcome::FAILED, 0);
    // The results are positional: the second is the middle's and the fifth the best plan's. The
    // others never complete, so a level counts as won through those two alone, and the middle's 10
    // coins stay below the best of every winning row.
    return {level, {Result(PlayResult::Outcome::TIMEOUT, 0), Result(middle, 10), failed, failed, Result(best, coins)}};
}

TEST(LevelBalance, CurveHoldsOnlyWhenEveryLevelIsWonMiddleStopsWinningAndCoinsRise) {
    constexpr auto WON = PlayResult::Outcome::COMPLETED;
    constexpr auto LOST = PlayResult::Outcome::FAILED;
    constexpr auto STUCK = PlayResult::Outcome::TIMEOUT;
    struct Case {
        std::vector<LevelBalance::Row> rows;
        bool holds;
        const char* names;  // what the summary must say
    };
    // The middle may win the first two levels but none from Level_03 on. Coins must strictly rise:
    // with 50, 50, 40 both later levels are named. An empty list does not hold either.
    const std::vector<Case> cases = {
        {{Row("Level_01", WON, WON, 50), Row("Level_02", WON, WON, 60), Row("Level_03", LOST, WON, 70)}, true,
         "not won by any plan: none; middle wins from Level_03 on: none; best coins do not rise at: none"},
        {{Row("Level_01", WON, WON, 50), Row("Level_02", LOST, STUCK, 0), Row("Level_03", LOST, WON, 70)}, false,
         "not won by any plan: Level_02;"},
        {{Row("Level_01", WON, WON, 50), Row("Level_02", WON, WON, 60), Row("Level_03", WON, WON, 70),
          Row("Level_04", WON, WON, 80)},
         false, "middle wins from Level_03 on: Level_03, Level_04;"},
        {{Row("Level_01", WON, WON, 50), Row("Level_02", WON, WON, 50), Row("Level_03", LOST, WON, 40)}, false,
         "best coins do not rise at: Level_02, Level_03;"},
        {{}, false, "balance: 0 levels"},
    };
    for (const auto& c : cases) {
        // Starts as the opposite of the expected value, so a Summary that never set it would fail.
        bool holds = !c.holds;
        const std::string summary = LevelBalance::Summary(c.rows, holds);
        EXPECT_EQ(holds, c.holds) << summary;
        EXPECT_NE(summary.find(c.names), std::string::npos) << summary;
    }
}

TEST_F(SearchTest, BalancePlaysEveryLevelOfTheListAndSaysWhereTheCurveBreaks) {
    // Two copies of one level: both won, but the second pays no more than the first.
    ASSERT_EQ(RunHere({"spawn", "scenes/Level_01.scene"}), LevelTool::EXIT_OK) << err.str();
    const fs::path scenes = dir / "assets" / "scenes";
    // Copying after the spawn step gives both levels the same content; the copied assets already
    // have a Level_02, hence the overwrite.
    fs::copy_file(scenes / "Level_01.scene", scenes / "Level_02.scene", fs::copy_options::overwrite_existing);
    // The list is deliberately out of order and includes a scene that is not a level: the table
    // must sort the levels and leave GameScene out.
    std::ofstream(dir / "assets" / "scenes.json", std::ios::trunc)
        << R"({"scenes": ["scenes/GameScene.scene", "scenes/Level_02.scene", "scenes/Level_01.scene"]})";
    EXPECT_EQ(RunHere({"balance"}), LevelTool::EXIT_PROBLEMS) << err.str();
    std::istringstream lines(out.str());
    std::vector<std::string> table;
    for (std::string line; std::getline(lines, line);) table.push_back(line);
    // Header, two levels and the summary; the indexing below relies on this count.
    ASSERT_EQ(table.size(), 4u) << out.str();
    // rfind with position 0 can match nowhere but at the start, so it works as a prefix test.
    EXPECT_EQ(table[0].rfind("level", 0), 0u) << table[0];
    EXPECT_NE(table[0].find("search"), std::string::npos) << table[0];
    EXPECT_EQ(table[1].rfind("Level_01  timeout 120.0 s 0 c", 0), 0u) << table[1];
    EXPECT_NE(table[1].find("0 c     failed "), std::string::npos) << "the middle loses: " << table[1];
    EXPECT_EQ(table[1].back(), 'c') << "no trailing blanks";
    EXPECT_EQ(table[2].rfind("Level_02", 0), 0u) << "levels in order: " << table[2];
    // With two levels the rule from Level_03 on has nothing to check, so the equal coins of
    // Level_02 alone break the curve and cause the exit code above.
    EXPECT_EQ(table[3],
              "balance: 2 levels; not won by any plan: none; middle wins from Level_03 on: none; best coins do "
              "not rise at: Level_02; the curve does not hold");
    EXPECT_EQ(RunHere({"balance", "extra"}), LevelTool::EXIT_USAGE);
}

}  // namespace
