// Every shipped level keeps a committed winning plan (tools/levels/plans/Level_NN.json, written
// by `jetline-level play Level_NN --strategy search --write-input`), and the game itself
// replays each one to a win: a change to the game or to a level that makes it unwinnable, or
// wins it another way, shows here.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "common/ShippedLevels.h"
#include "common/TempPath.h"

namespace {

namespace fs = std::filesystem;

std::string Shell(const std::string& command) {
    std::string output;
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return output;
    std::array<char, 4096> buffer{};
    while (std::fgets(buffer.data(), buffer.size(), pipe)) output += buffer.data();
    ::pclose(pipe);
    return output;
}

TEST(ShippedLevelPlans, EachLevelsPlanReplaysToAWin) {
    const int levels = testing_support::ShippedLevelCount();
    ASSERT_GT(levels, 0);
    const fs::path dir = testing_support::ProcessTempPath("plans");
    for (int index = 0; index < levels; ++index) {
        const std::string name = testing_support::ShippedLevelName(index);
        SCOPED_TRACE(name);
        const fs::path plan = fs::path(JETLINE_SOURCE_DIR) / "tools" / "levels" / "plans" / (name + ".json");
        ASSERT_TRUE(fs::exists(plan)) << "every level needs its plan";
        fs::remove_all(dir);
        fs::create_directories(dir / "Game");
        std::ofstream(dir / "Game" / "game.json") << "{\"Level\":" << index << ",\"Coins\":0}";
        const std::string output = Shell(std::string(JETLINE_BINARY_DIR) + "/app/jetline --headless --input " +
                                       plan.string() + " --data-dir " + dir.string());
        // The saved level is the next one once this one is won.
        EXPECT_NE(output.find("[info] End state: level " + std::to_string(index + 1) + ", coins "), std::string::npos)
            << output;
        EXPECT_NE(output.find(", state LEVEL_COMPLETED, digest "), std::string::npos) << output;
    }
    fs::remove_all(dir);
}

}  // namespace
