// The level tool over the shipped assets and over a folder with a broken scene.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "engine/storage/AtomicFile.h"
#include "engine/storage/Resources.h"
#include "tools/LevelTool.h"

namespace {

using jetline::LevelTool;
namespace fs = std::filesystem;

class LevelToolTest : public ::testing::Test {
protected:
    LevelToolTest() : dir(fs::temp_directory_path() / ("jetline-tool-" + std::to_string(::getpid()))) {
        fs::remove_all(dir);
        fs::copy(JETLINE_SOURCE_DIR "/assets", dir, fs::copy_options::recursive);
    }
    ~LevelToolTest() override {
        fs::remove_all(dir);
        engine::Resources::SetRoot(JETLINE_SOURCE_DIR "/assets");
    }
    int Run(std::vector<std::string> args) {
        out.str({});
        err.str({});
        args.insert(args.begin(), {"--assets", dir.string()});
        return LevelTool::Run(args, out, err);
    }
    fs::path dir;
    std::ostringstream out, err;
};

TEST_F(LevelToolTest, ShippedAssetsCheckCleanAndAreAlreadyFormatted) {
    EXPECT_EQ(Run({"check"}), LevelTool::EXIT_OK) << err.str();
    EXPECT_NE(out.str().find(", 0 problems"), std::string::npos) << out.str();
    EXPECT_EQ(Run({"format"}), LevelTool::EXIT_OK) << err.str();
    EXPECT_NE(out.str().find("0 of "), std::string::npos) << out.str();
}

TEST_F(LevelToolTest, CheckReportsEachProblemInOneLine) {
    std::ofstream(dir / "scenes" / "Level_02.scene", std::ios::trunc)
        << R"({"objects": [{"name": "Gate", "components": [{"type": "Dor"}]}]})";
    std::ofstream(dir / "settings" / "LevelSettings.json", std::ios::trunc)
        << R"({"type": "LevelSettings", "fields": {"MinimumReplayableLevel": "five"}})";
    EXPECT_EQ(Run({"check"}), LevelTool::EXIT_PROBLEMS);
    EXPECT_NE(err.str().find("Scene file scenes/Level_02.scene: object 'Gate', component 'Dor': no such component type.\n"),
              std::string::npos)
        << err.str();
    EXPECT_NE(err.str().find("Settings asset settings/LevelSettings.json: field 'MinimumReplayableLevel'"),
              std::string::npos)
        << err.str();
    // The game scene uses the broken settings asset: that is a problem of its own.
    EXPECT_NE(err.str().find("Scene file scenes/GameScene.scene: object 'Dependencies', component 'Dependencies': "
                             "field '_levelSettings'"),
              std::string::npos)
        << err.str();
    EXPECT_NE(out.str().find(", 3 problems"), std::string::npos) << out.str();
}

// A picture that does not decode is a problem of its own; a reference to one that is not there
// names the file and the object that wants it.
TEST_F(LevelToolTest, CheckReportsBrokenSpritesAndReferencesToMissingOnes) {
    std::ofstream(dir / "sprites" / "Scribble.png", std::ios::binary) << "not a picture";
    std::ofstream(dir / "templates" / "Sign.template", std::ios::trunc)
        << R"({"objects": [{"name": "Sign", "components": [{"type": "Image", "fields": {"sprite": "sprites/Nowhere"}}]}]})";
    EXPECT_EQ(Run({"check"}), LevelTool::EXIT_PROBLEMS);
    EXPECT_NE(err.str().find("Sprite sprites/Scribble.png: not a PNG image.\n"), std::string::npos) << err.str();
    EXPECT_NE(err.str().find("Image on 'Sign': sprite file sprites/Nowhere.png: file not found"), std::string::npos)
        << err.str();
    EXPECT_NE(out.str().find(", 2 problems"), std::string::npos) << out.str();
}

TEST_F(LevelToolTest, FormatRewritesAHandEditInTheSavedForm) {
    const auto file = dir / "scenes" / "Level_01.scene";
    const std::string saved = *engine::AtomicFile::Read(file.string());
    std::ofstream(file, std::ios::trunc) << R"({"objects":[{"name":"Track","position":[0,-0.1,30],)"
                                            R"("scale":[4,0.2,70],"components":[{"type":"MeshRenderer",)"
                                            R"("fields":{"primitive":"BOX","color":[0.62,0.64,0.7,1]}}]}]})";
    EXPECT_EQ(Run({"format", "scenes/Level_01.scene"}), LevelTool::EXIT_OK) << err.str();
    EXPECT_NE(out.str().find("formatted scenes/Level_01.scene"), std::string::npos);
    const std::string formatted = *engine::AtomicFile::Read(file.string());
    EXPECT_EQ(formatted.find("\"primitive\""), std::string::npos) << "a field at its default is left out";
    EXPECT_EQ(formatted.substr(0, 40), saved.substr(0, 40));
}

TEST_F(LevelToolTest, WrongUsageShowsTheUsage) {
    EXPECT_EQ(Run({"explode"}), LevelTool::EXIT_USAGE);
    EXPECT_NE(err.str().find("Usage: jetline-level"), std::string::npos);
}

}  // namespace
