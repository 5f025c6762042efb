// The level tool over the shipped assets and over a folder with a broken scene.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <unistd.h>

#include <fmt/format.h>
#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/scene/SceneFile.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/Resources.h"
#include "engine/ui/Text.h"
#include "game/gameplay/DestructibleObstacle.h"
#include "game/gameplay/Door.h"
#include "game/gameplay/Money.h"
#include "game/gameplay/Npc.h"
#include "game/gameplay/TileObjectsSpawner.h"
#include "tools/LevelTool.h"

namespace {

using jetline::LevelTool;
namespace fs = std::filesystem;

// Each test gets its own copy of the assets to break or rewrite. Run drives the tool on that copy
// and keeps its two output streams; Read loads a scene file back to see what the tool wrote. A
// test that needs both calls Run first, since Run drops whatever Read had loaded.
class LevelToolTest : public ::testing::Test {
protected:
    // The process id in the name keeps test processes that run side by side out of each other's
    // folder.
    LevelToolTest() : dir(fs::temp_directory_path() / ("jetline-tool-" + std::to_string(::getpid()))) {
        // Tests in one process share this path, and a crashed run can leave it behind. The copy
        // below has no overwrite option, so it would throw on the first file that already exists.
        fs::remove_all(dir);
        fs::copy(JETLINE_SOURCE_DIR "/assets", dir, fs::copy_options::recursive);
    }
    ~LevelToolTest() override {
        fs::remove_all(dir);
    }
    // Returns the tool's exit code. Both streams are emptied first, so after several calls `out`
    // and `err` hold the text of the last one only.
    int Run(std::vector<std::string> args) {
        // The tool runs the engine itself: what was read for a check goes first.
        loaded.reset();
        // The scene was reset just before, so it is gone before the runtime it was loaded under.
        reader.reset();
        out.str({});
        err.str({});
        // The option goes in front of the command: {"check"} becomes {"--assets", dir, "check"}.
        args.insert(args.begin(), {"--assets", dir.string()});
        return LevelTool::Run(args, out, err);
    }
    // A scene read back from the files, in a run of its own.
    engine::Scene& Read(const fs::path& file, const char* name) {
        // The returned reference lives until the next Run or Read, since both reset `loaded`. The
        // old scene goes before the old runtime here too.
        loaded.reset();
        reader.reset();
        // The new runtime comes first, then the asset root, then the scene, so that templates
        // named in the file resolve inside the test's copy.
        reader.emplace();
        engine::Resources::SetRoot(dir.string());
        loaded = std::make_unique<engine::Scene>(name, 0, true);
        std::string error;
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and this
        // function must return a reference.
        EXPECT_TRUE(engine::SceneFile::LoadFile(file.string(), name, *loaded, error)) << error;
        return *loaded;
    }
    fs::path dir;
    std::ostringstream out, err;
    std::optional<engine::Runtime> reader;
    // Declared after `reader`, so it is destroyed before it when the fixture goes; keep the two in
    // this order.
    std::unique_ptr<engine::Scene> loaded;
};

TEST_F(LevelToolTest, ShippedAssetsCheckCleanAndAreAlreadyFormattedSnappedAndSpawned) {
    EXPECT_EQ(Run({"check"}), LevelTool::EXIT_OK) << err.str();
    // The leading comma and space matter: a plain "0 problems" would also match "10 problems".
    EXPECT_NE(out.str().find(", 0 problems"), std::string::npos) << out.str();
    // Tiles on their grid and spawners' objects placed: nothing left for the editor's side.
    for (const char* command : {"format", "snap", "spawn"}) {
        SCOPED_TRACE(command);
        EXPECT_EQ(Run({command}), LevelTool::EXIT_OK) << err.str();
        // The line starts with the count of changed files. Five characters are enough to tell "0
        // of " from "10 of", so the total may grow without touching the test.
        EXPECT_EQ(out.str().substr(0, 5), "0 of ") << out.str();
    }
}

// Level files say what a designer placed (template instances and what differs), not copies of
// every placed object, so they stay small enough to read and to review.
TEST(ShippedLevels, EachLevelFileIsAtMostFortyKilobytes) {
    // This test reads the source tree directly, as it changes nothing and needs no copy.
    int levels = 0;
    for (const auto& file : fs::directory_iterator(JETLINE_SOURCE_DIR "/assets/scenes")) {
        const std::string name = file.path().stem().string();
        // rfind with position 0 matches at the start of the name only, which makes it a prefix
        // test. Other scenes, such as GameScene, are not held to the limit.
        if (name.rfind("Level_", 0) != 0 && name != "DebugLevel") continue;
        ++levels;
        // The limit is 40 * 1024 = 40960 bytes, and a file of exactly that size still passes.
        EXPECT_LE(fs::file_size(file.path()), 40u * 1024u) << name;
    }
    // Without this the test would pass with no file looked at, for instance after the levels were
    // renamed.
    EXPECT_GT(levels, 0);
}

TEST_F(LevelToolTest, CheckReportsEachProblemInOneLine) {
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the tool reads it. "Dor" stands in for a mistyped component name.
    std::ofstream(dir / "scenes" / "Level_02.scene", std::ios::trunc)
        << R"({"objects": [{"name": "Gate", "components": [{"type": "Dor"}]}]})";
    // The field gets text that is not a number, which makes the asset itself fail to load.
    std::ofstream(dir / "settings" / "LevelSettings.json", std::ios::trunc)
        << R"({"type": "LevelSettings", "fields": {"MinimumReplayableLevel": "five"}})";
    EXPECT_EQ(Run({"check"}), LevelTool::EXIT_PROBLEMS);
    // The newline in the expected text pins the end of the message, so nothing may follow it on
    // that line.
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
    // Two broken files make three problems: the scene, the settings asset, and the game scene's
    // reference to that asset.
    EXPECT_NE(out.str().find(", 3 problems"), std::string::npos) << out.str();
}

// The game counts the listed levels and loads them by name from Level_01 on: a level left out of
// the list, or one numbered past the others, leaves a name the game looks for and never finds.
TEST_F(LevelToolTest, CheckReportsAGapInTheLevelNumbering) {
    const fs::path list = dir / "scenes.json";
    std::string shipped;
    {
        // The inner block closes the list before the cases below truncate and rewrite it.
        std::ifstream in(list);
        shipped.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // `change` prepares the assets and `expected` is the message it must lead to. The lambdas hold
    // references to `shipped` and `list`, which outlive the loop.
    struct Case {
        const char* label;
        std::function<void()> change;
        const char* expected;
    };
    const Case cases[] = {
        {"a level left out of the list",
         [&] {
             std::string text = shipped;
             // The entry is removed with its indentation, comma and line end, so the rest stays
             // valid JSON. That works because Level_03 is not the last entry of the list.
             const std::string entry = "    \"scenes/Level_03.scene\",\n";
             // ASSERT leaves only the lambda, not the test. The list then stays whole and the
             // checks in the loop fail as well.
             ASSERT_NE(text.find(entry), std::string::npos);
             text.erase(text.find(entry), entry.size());
             std::ofstream(list, std::ios::trunc) << text;
         },
         "Scene list scenes.json: Level_03 is not listed"},
        {"a new level numbered past the others",
         [&] {
             // The case before left Level_03 out, so the shipped list is put back first; otherwise
             // its gap would be reported here too.
             std::ofstream(list, std::ios::trunc) << shipped;
             // The command accepts a number far past the others; it is the check afterwards that
             // objects. The message names Level_21, the first number missing, and not Level_99.
             ASSERT_EQ(Run({"new", "Level_99"}), LevelTool::EXIT_OK) << err.str();
         },
         "Scene list scenes.json: Level_21 is not listed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        c.change();
        EXPECT_EQ(Run({"check"}), LevelTool::EXIT_PROBLEMS) << out.str();
        EXPECT_NE(err.str().find(c.expected), std::string::npos) << err.str();
        // One gap is one problem, even though with Level_99 listed every number from 21 to 98 is
        // missing.
        EXPECT_NE(out.str().find(", 1 problems"), std::string::npos) << out.str();
    }
}

// A picture that does not decode is a problem of its own; a reference to one that is not there
// names the file and the object that wants it.
TEST_F(LevelToolTest, CheckReportsBrokenSpritesAndReferencesToMissingOnes) {
    // The name ends in .png but the content is plain text, so it is the decoding that fails and
    // not the lookup.
    std::ofstream(dir / "sprites" / "Scribble.png", std::ios::binary) << "not a picture";
    // The reference is written without an extension, while the expected message names the file
    // with .png added.
    std::ofstream(dir / "templates" / "Sign.template", std::ios::trunc)
        << R"({"objects": [{"name": "Sign", "components": [{"type": "Image", "fields": {"sprite": "sprites/Nowhere"}}]}]})";
    EXPECT_EQ(Run({"check"}), LevelTool::EXIT_PROBLEMS);
    EXPECT_NE(err.str().find("Sprite sprites/Scribble.png: not a PNG image.\n"), std::string::npos) << err.str();
    EXPECT_NE(err.str().find("Image on 'Sign': sprite file sprites/Nowhere.png: file not found"), std::string::npos)
        << err.str();
    // The exact count shows that neither problem is reported twice and that nothing else in the
    // assets suffers from the two edits.
    EXPECT_NE(out.str().find(", 2 problems"), std::string::npos) << out.str();
}

TEST_F(LevelToolTest, FormatRewritesAHandEditInTheSavedForm) {
    const auto file = dir / "scenes" / "Level_01.scene";
    // Read before the file is overwritten, as the sample of how a saved scene begins.
    const std::string saved = *engine::AtomicFile::Read(file.string());
    // The adjacent literals join into one line of valid JSON: the content is fine and only the
    // layout is not. "BOX" is the default primitive, which a save leaves out.
    std::ofstream(file, std::ios::trunc) << R"({"objects":[{"name":"Track","position":[0,-0.1,30],)"
                                            R"("scale":[4,0.2,70],"components":[{"type":"MeshRenderer",)"
                                            R"("fields":{"primitive":"BOX","color":[0.62,0.64,0.7,1]}}]}]})";
    EXPECT_EQ(Run({"format", "scenes/Level_01.scene"}), LevelTool::EXIT_OK) << err.str();
    EXPECT_NE(out.str().find("formatted scenes/Level_01.scene"), std::string::npos);
    const std::string formatted = *engine::AtomicFile::Read(file.string());
    EXPECT_EQ(formatted.find("\"primitive\""), std::string::npos) << "a field at its default is left out";
    // The track was replaced, so the whole texts differ. Only the first 40 characters are
    // compared, enough to show the layout of a saved file.
    EXPECT_EQ(formatted.substr(0, 40), saved.substr(0, 40));
}

TEST_F(LevelToolTest, SnapPutsTilesEndToEndAndReportsATileWithoutItsFloor) {
    // Three tiles of 10 dragged off the grid, one tile of custom length 0 and one whose floor
    // is not set; a Level_02 rewritten with them.
    auto tile = [](const char* name, const char* position, const char* fields, const char* floorId) {
        // Doubled braces come out as single ones. The floor's id is what `_floorTransform` refers
        // to, and its z scale of 10 is the tile's length.
        return fmt::format(R"({{"name": "{}", "position": {}, "components": [{{"type": "Tile", "fields": {}}}],)"
                           R"( "children": [{{"id": {}, "name": "Floor", "scale": [4, 0.2, 10]}}]}})",
                           name, position, fields, floorId);
    };
    const auto file = dir / "scenes" / "Level_02.scene";
    // The tile length is the grid step. A at 23 gives 2.3, which rounds to 2 and lands on 20.
    // "Lost" has empty fields, so it still expects a floor but names none.
    std::ofstream(file, std::ios::trunc) << fmt::format(
        R"({{"objects": [{{"name": "Track", "children": [{}, {}, {}, {}, {}]}}]}})",
        tile("A", "[0, 0, 23]", R"({"_floorTransform": 11})", "11"),
        tile("B", "[0.4, 0, 25]", R"({"_floorTransform": 12})", "12"),
        tile("C", "[0, 2, 35]", R"({"_floorTransform": 13})", "13"),
        tile("Zero", "[1, 0, 47]", R"({"_useFloorTransform": false})", "14"),
        tile("Lost", "[0, 0, 58]", "{}", "15"));
    // One tile that cannot be snapped makes the exit code a failure, yet the others are still
    // moved and the file is saved.
    EXPECT_EQ(Run({"snap", "scenes/Level_02.scene"}), LevelTool::EXIT_PROBLEMS);
    // Comparing the whole text shows that "Zero" is not reported: a length of 0 is allowed.
    EXPECT_EQ(err.str(), "scenes/Level_02.scene: Tile on 'Lost': _useFloorTransform is set but _floorTransform is "
                         "empty; set the floor or a custom length. Not snapped.\n");
    EXPECT_NE(out.str().find("snapped scenes/Level_02.scene\n1 of 1 scene files snapped"), std::string::npos)
        << out.str();

    engine::Scene scene("Level_02", 0, true);
    std::string error;
    ASSERT_TRUE(engine::SceneFile::LoadFile(file.string(), "Level_02", scene, error)) << error;
    // Positions are local to the track and keyed by name. The floors all share one name and
    // overwrite each other, which does no harm as only the tiles are looked up.
    std::map<std::string, glm::vec3> at;
    for (const auto& object : scene.Objects()) at[object->Name()] = object->GetTransform().LocalPosition();
    EXPECT_EQ(at["A"], glm::vec3(0, 0, 20));
    // Ties go to the even number, so B lands on the same spot as A: snapping rounds each tile by
    // itself and does not push neighbours apart. B's sideways 0.4 is cleared too.
    EXPECT_EQ(at["B"], glm::vec3(0, 0, 20)) << "2.5 rounds to 2";
    // C's height of 2 is cleared as well; only z keeps a value.
    EXPECT_EQ(at["C"], glm::vec3(0, 0, 40)) << "3.5 rounds to 4";
    EXPECT_EQ(at["Zero"], glm::vec3(0, 0, 0)) << "no length: the parent's origin";
    // A tile that is reported keeps the position it had in the file.
    EXPECT_EQ(at["Lost"], glm::vec3(0, 0, 58));
    EXPECT_EQ(*engine::AtomicFile::Read(file.string()), engine::SceneFile::SaveText(scene)) << "in the saved form";

    const std::string snapped = *engine::AtomicFile::Read(file.string());
    // Snapping must settle in one run: 20 / 10 is 2 again, so the second run finds nothing to move
    // and leaves the file as it is, byte for byte.
    Run({"snap", "scenes/Level_02.scene"});
    EXPECT_NE(out.str().find("0 of 1 scene files snapped"), std::string::npos) << out.str();
    EXPECT_EQ(*engine::AtomicFile::Read(file.string()), snapped);
}

// A tile with spawners of each kind, and two that cannot spawn.
class SpawnTest : public LevelToolTest {
protected:
    // The base class has already copied the assets and `file` is already set when this body runs,
    // so the shipped Level_02 is simply replaced.
    SpawnTest() {
        // Each spawner stands at z = 2 inside a tile at z = 20. `x` is text, as it goes into the
        // JSON unchanged.
        auto spawner = [](const char* name, const char* x, const std::string& fields) {
            return fmt::format(R"({{"name": "{}", "position": [{}, 0, 2], "components": [{{"type": "TileObjectsSpawner",)"
                               R"( "fields": {}}}]}})",
                               name, x, fields);
        };
        // A fragment without its braces, so that each spawner below can add fields of its own to
        // the same three templates.
        const std::string templates =
            R"("_destructibleObstacle": "templates/DestructibleObstacle", "_door": "templates/Door", "_money": "templates/Money")";
        // "Wall" does not say what to spawn and so gets the default, an obstacle. The last two
        // lack a usable door: one has no template, the other names one without a Door.
        std::ofstream(file, std::ios::trunc) << fmt::format(
            R"({{"objects": [{{"name": "Track", "children": [{{"name": "Tile", "position": [0, 0, 20], "children": [)"
            R"({}, {}, {}, {}, {}]}}]}}]}})",
            spawner("Wall", "-1.2", "{" + templates + R"(, "_hp": 7.5, "_useColorList": true})"),
            spawner("Gate", "1", "{" + templates + R"(, "_objectToSpawn": "DOOR", "_doorType": "DISTANCE", "_damage": 3, "_distance": -4})"),
            spawner("Coin", "0", "{" + templates + R"(, "_objectToSpawn": "MONEY"})"),
            spawner("No Door", "0", R"({"_objectToSpawn": "DOOR"})"),
            spawner("Wrong Door", "0", R"({"_objectToSpawn": "DOOR", "_door": "templates/Money"})"));
    }
    // The scene as the file now holds it.
    engine::Scene& Load() { return Read(file, "Level_02"); }
    // Needs a Load before it. Looks the spawner up by name, checks how many children it has and
    // returns the first.
    engine::GameObject& Under(const char* spawner, std::size_t expected = 1) {
        for (const auto& o : loaded->Objects()) {
            if (o->Name() != spawner) continue;
            EXPECT_EQ(o->GetTransform().ChildCount(), expected) << spawner;
            return o->GetTransform().GetChild(0)->GetGameObject();
        }
        // A fatal assertion cannot be used in a function that returns a reference, so the failure
        // is recorded and some object is handed back to let the test go on.
        ADD_FAILURE() << "no " << spawner;
        return *loaded->Objects().front();
    }
    fs::path file = dir / "scenes" / "Level_02.scene";
};

TEST_F(SpawnTest, PlacesTheChosenTemplateWithTheSpawnersValuesAndReportsWhatItCannot) {
    // The two spawners with a problem set the exit code, but they do not keep the other three from
    // being filled and saved.
    EXPECT_EQ(Run({"spawn", "scenes/Level_02.scene"}), LevelTool::EXIT_PROBLEMS);
    EXPECT_EQ(err.str(),
              "scenes/Level_02.scene: TileObjectsSpawner on 'No Door': _door is empty; set the template. Nothing "
              "spawned.\n"
              "scenes/Level_02.scene: TileObjectsSpawner on 'Wrong Door': _door (templates/Money) holds no Door; "
              "spawned without the spawner's values.\n");
    // What was placed is written as its template plus what Init wrote, down in the children too.
    const std::string text = *engine::AtomicFile::Read(file.string());
    // A key gives the path to the child, a colon, then component and field. A component on the
    // template's root has no path, as in "Door._distance". The "template" key sets placed objects
    // apart from the spawners' own "_money" fields.
    for (const char* line : {R"("template": "templates/DestructibleObstacle",)", R"("HpText/Number:Text.text": "8",)",
                             R"("Logic:DestructibleObstacle._hp": 7.5)", R"("Door._distance": -4,)",
                             R"("Sign/Banner/Title:Text.text": "- Distance")", R"("template": "templates/Money")"}) {
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
    }
    Load();
    // The obstacle component sits on the template's "Logic" child, hence the search through the
    // children; the Door below is on the root.
    auto* obstacle = Under("Wall").GetComponentInChildren<jetline::DestructibleObstacle>(true);
    ASSERT_NE(obstacle, nullptr);
    EXPECT_EQ(obstacle->Hp(), 7.5f);
    EXPECT_TRUE(obstacle->UseColorList());
    auto* hpText = Under("Wall").GetComponentInChildren<engine::Text>(true);
    ASSERT_NE(hpText, nullptr);
    // 7.5 lies halfway between 7 and 8, and the even one is 8. The component itself keeps 7.5.
    EXPECT_EQ(hpText->GetText(), "8") << "the number is shown in the file already, ties to even";
    // The tile's z of 20 plus the spawner's own 2 makes 22.
    EXPECT_EQ(Under("Wall").GetTransform().Position(), glm::vec3(-1.2f, 0, 22)) << "on the spawner's spot";

    auto* door = Under("Gate").GetComponent<jetline::Door>();
    ASSERT_NE(door, nullptr);
    EXPECT_EQ(door->Type(), jetline::DoorType::DISTANCE);
    EXPECT_EQ(door->Damage(), 3);
    EXPECT_EQ(door->Distance(), -4);
    EXPECT_NE(Under("Coin").GetComponent<jetline::Money>(), nullptr);
    // Under would ask for the first child, which this spawner must not have, so the objects are
    // searched here instead.
    for (const auto& o : loaded->Objects()) {
        if (o->Name() == "No Door") {
            EXPECT_EQ(o->GetTransform().ChildCount(), 0u);
        }
    }
}

TEST_F(SpawnTest, SpawningAgainChangesNothingAndAChangedChoiceReplacesTheOldObject) {
    // Without a file name the command goes over the scene files of the whole folder.
    Run({"spawn"});
    const std::string once = *engine::AtomicFile::Read(file.string());
    Run({"spawn"});
    EXPECT_EQ(*engine::AtomicFile::Read(file.string()), once);
    EXPECT_EQ(out.str().substr(0, 5), "0 of ") << out.str();

    // The designer turns the gate into a coin and gives the wall a child of its own.
    engine::Scene& scene = Load();
    for (const auto& o : scene.Objects()) {
        // The change is made on the loaded scene, as the editor would do it, and leaves the
        // spawned door in place for the tool to find.
        if (auto* spawner = o->GetComponent<jetline::TileObjectsSpawner>(); spawner && o->Name() == "Gate") {
            spawner->_objectToSpawn = jetline::TileObject::MONEY;
        }
        if (o->Name() == "Wall") engine::GameObject::Create("Marker", &scene)->GetTransform().SetParent(&o->GetTransform());
    }
    std::string error;
    // Saved before the next Run, which destroys the scene that `scene` refers to.
    ASSERT_TRUE(engine::AtomicFile::Write(file.string(), engine::SceneFile::SaveText(scene), error)) << error;
    Run({"spawn", "scenes/Level_02.scene"});
    Load();
    // Under also expects exactly one child, so the coin must have replaced the door and not joined
    // it.
    EXPECT_NE(Under("Gate").GetComponent<jetline::Money>(), nullptr) << "the door is gone";
    // Two children are the marker and one obstacle. A third would mean that the old obstacle had
    // stayed beside the new one.
    EXPECT_EQ(Under("Wall", 2).Name(), "Marker") << "the designer's own child stays";
}

TEST_F(LevelToolTest, WrongUsageShowsTheUsage) {
    // An unknown command has an exit code of its own, apart from the one for problems in the
    // assets.
    EXPECT_EQ(Run({"explode"}), LevelTool::EXIT_USAGE);
    EXPECT_NE(err.str().find("Usage: jetline-level"), std::string::npos);
}

}  // namespace
