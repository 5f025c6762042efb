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

#include "engine/platform/InputScript.h"
#include "engine/storage/Resources.h"
#include "tools/Autoplay.h"
#include "tools/LevelTool.h"

namespace {

using jetline::LevelTool;
namespace fs = std::filesystem;

class AutoplayTest : public ::testing::Test {
protected:
    AutoplayTest() : dir(fs::temp_directory_path() / ("jetline-autoplay-" + std::to_string(::getpid()))) {
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    ~AutoplayTest() override {
        fs::remove_all(dir);
        engine::Resources::SetRoot(JETLINE_SOURCE_DIR "/assets");
    }
    int Run(std::vector<std::string> args) {
        out.str({});
        err.str({});
        args.insert(args.begin(), {"--assets", JETLINE_SOURCE_DIR "/assets"});
        return LevelTool::Run(args, out, err);
    }
    // The game's own executable, headless, over a data directory whose save stands at `level`.
    std::string Replay(const fs::path& input, int levelIndex) {
        const fs::path data = dir / "data";
        fs::create_directories(data / "Game");
        std::ofstream(data / "Game" / "game.json", std::ios::trunc)
            << "{\"Level\":" << levelIndex << ",\"Coins\":0}";
        const std::string command = std::string(JETLINE_BINARY_DIR) + "/app/jetline --headless --input " +
                                    input.string() + " --data-dir " + data.string() + " 2>&1";
        std::string output;
        FILE* pipe = ::popen(command.c_str(), "r");
        if (!pipe) return output;
        std::array<char, 4096> buffer{};
        while (std::fgets(buffer.data(), buffer.size(), pipe)) output += buffer.data();
        ::pclose(pipe);
        return output;
    }
    fs::path dir;
    std::ostringstream out;
    std::ostringstream err;
};

const std::regex OUTCOME_LINE(R"((\S+) (\S+): (completed|failed|timeout) at \d+\.\d s, -?\d+ coins, \d+ gates\n)");

TEST_F(AutoplayTest, HoldingThroughTheFirstLevelWinsItAndIdlingTimesOut) {
    // The first level teaches that holding works; a tap alone never ends a level.
    EXPECT_EQ(Run({"play", "Level_01", "--strategy", "middle"}), LevelTool::EXIT_OK) << err.str();
    std::smatch match;
    const std::string line = out.str();
    ASSERT_TRUE(std::regex_match(line, match, OUTCOME_LINE)) << line;
    EXPECT_EQ(match[1], "Level_01");
    EXPECT_EQ(match[2], "middle");
    EXPECT_EQ(match[3], "completed");
    EXPECT_EQ(line.find(" 0 coins"), std::string::npos) << "the middle of the first level pays: " << line;

    EXPECT_EQ(Run({"play", "Level_01", "--strategy", "idle"}), LevelTool::EXIT_PROBLEMS) << err.str();
    EXPECT_NE(out.str().find("Level_01 idle: timeout at 120.0 s, 0 coins, 0 gates"), std::string::npos) << out.str();
}

TEST_F(AutoplayTest, PlaysAreTheSameEveryTime) {
    for (const char* strategy : {"left", "right"}) {
        Run({"play", "Level_02", "--strategy", strategy});
        const std::string first = out.str();
        Run({"play", "Level_02", "--strategy", strategy});
        EXPECT_EQ(out.str(), first);
        EXPECT_TRUE(std::regex_match(first, OUTCOME_LINE)) << first;
    }
}

TEST_F(AutoplayTest, WrittenPlanEndsWithAQuitAndTheGameReplaysItToTheSameEnd) {
    const fs::path plan = dir / "plan.json";
    ASSERT_EQ(Run({"play", "Level_02", "--strategy", "middle", "--write-input", plan.string()}), LevelTool::EXIT_OK)
        << err.str();
    std::string error;
    auto script = engine::InputScript::LoadFile(plan.string(), error);
    ASSERT_TRUE(script) << error;
    EXPECT_EQ(script->seed, jetline::Autoplay::SEED);
    ASSERT_FALSE(script->Events().empty());
    EXPECT_EQ(script->Events().back().type, engine::InputEvent::Type::QUIT);
    EXPECT_EQ(script->Events().front().type, engine::InputEvent::Type::DOWN);

    const std::string output = Replay(plan, 1);
    EXPECT_NE(output.find("[info] End state: level 2, coins "), std::string::npos) << output;
    EXPECT_NE(output.find(", state LEVEL_COMPLETED, digest "), std::string::npos) << output;
}

TEST_F(AutoplayTest, BadArgumentsAreOneLineAndExitCodeTwo) {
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
