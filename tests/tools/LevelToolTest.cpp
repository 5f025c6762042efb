// The level tool over the shipped assets and over a folder with a broken scene.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <unistd.h>

#include <fmt/format.h>
#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneFile.h"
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

TEST_F(LevelToolTest, SnapPutsTilesEndToEndAndReportsATileWithoutItsFloor) {
    // Three tiles of 10 dragged off the grid, one tile of custom length 0 and one whose floor
    // is not set; a Level_02 rewritten with them.
    auto tile = [](const char* name, const char* position, const char* fields, const char* floorId) {
        return fmt::format(R"({{"name": "{}", "position": {}, "components": [{{"type": "Tile", "fields": {}}}],)"
                           R"( "children": [{{"id": {}, "name": "Floor", "scale": [4, 0.2, 10]}}]}})",
                           name, position, fields, floorId);
    };
    const auto file = dir / "scenes" / "Level_02.scene";
    std::ofstream(file, std::ios::trunc) << fmt::format(
        R"({{"objects": [{{"name": "Track", "children": [{}, {}, {}, {}, {}]}}]}})",
        tile("A", "[0, 0, 23]", R"({"_floorTransform": 11})", "11"),
        tile("B", "[0.4, 0, 25]", R"({"_floorTransform": 12})", "12"),
        tile("C", "[0, 2, 35]", R"({"_floorTransform": 13})", "13"),
        tile("Zero", "[1, 0, 47]", R"({"_useFloorTransform": false})", "14"),
        tile("Lost", "[0, 0, 58]", "{}", "15"));
    EXPECT_EQ(Run({"snap", "scenes/Level_02.scene"}), LevelTool::EXIT_PROBLEMS);
    EXPECT_EQ(err.str(), "scenes/Level_02.scene: Tile on 'Lost': _useFloorTransform is set but _floorTransform is "
                         "empty; set the floor or a custom length. Not snapped.\n");
    EXPECT_NE(out.str().find("snapped scenes/Level_02.scene\n1 of 1 scene files snapped"), std::string::npos)
        << out.str();

    engine::Scene scene("Level_02", 0, true);
    std::string error;
    ASSERT_TRUE(engine::SceneFile::LoadFile(file.string(), "Level_02", scene, error)) << error;
    std::map<std::string, glm::vec3> at;
    for (const auto& object : scene.Objects()) at[object->Name()] = object->GetTransform().LocalPosition();
    EXPECT_EQ(at["A"], glm::vec3(0, 0, 20));
    EXPECT_EQ(at["B"], glm::vec3(0, 0, 20)) << "2.5 rounds to 2";
    EXPECT_EQ(at["C"], glm::vec3(0, 0, 40)) << "3.5 rounds to 4";
    EXPECT_EQ(at["Zero"], glm::vec3(0, 0, 0)) << "no length: the parent's origin";
    EXPECT_EQ(at["Lost"], glm::vec3(0, 0, 58));
    EXPECT_EQ(*engine::AtomicFile::Read(file.string()), engine::SceneFile::SaveText(scene)) << "in the saved form";

    const std::string snapped = *engine::AtomicFile::Read(file.string());
    Run({"snap", "scenes/Level_02.scene"});
    EXPECT_NE(out.str().find("0 of 1 scene files snapped"), std::string::npos) << out.str();
    EXPECT_EQ(*engine::AtomicFile::Read(file.string()), snapped);
}

TEST_F(LevelToolTest, WrongUsageShowsTheUsage) {
    EXPECT_EQ(Run({"explode"}), LevelTool::EXIT_USAGE);
    EXPECT_NE(err.str().find("Usage: jetline-level"), std::string::npos);
}

}  // namespace
