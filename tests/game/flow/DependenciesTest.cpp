// The service locator in the game scene as shipped, and the settings assets' defaults.
#include "game/common/GameSceneFixture.h"
#include "engine/scene/FileSceneSource.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/SceneSource.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/Resources.h"
#include "game/flow/Dependencies.h"
#include "game/feedback/HapticManager.h"
#include "game/flow/GameTypes.h"

namespace {

using jetline::Dependencies;

// The shipped game scene over a temporary data directory (its services write records there).
class DependenciesTest : public testing_support::GameSceneFixture {
protected:
    // Loads the shipped scene and runs one frame, so the locator is in place before a test reads
    // it. It checks for destruction as well as null, because a pointer can still be set after its
    // object has gone. A failed ASSERT here leaves only this helper; the calling test carries on.
    void LoadGameScene() {
        engine::SceneManager::LoadScene("GameScene");
        Frames(1);
        ASSERT_NE(Dependencies::Instance(), nullptr);
        ASSERT_FALSE(Dependencies::Instance()->IsDestroyed());
    }
};

// Compares addresses, not contents: each accessor must hand out the very object that Resources
// returns for that name, so an equal copy would fail.
TEST_F(DependenciesTest, AccessorsReturnTheAssetsSetInTheScene) {
    LoadGameScene();
    EXPECT_EQ(Dependencies::GameSettings(), engine::Resources::Load<jetline::GameSettings>("GameSettings").get());
    EXPECT_EQ(Dependencies::DebugSettings(), engine::Resources::Load<jetline::DebugSettings>("DebugSettings").get());
    EXPECT_EQ(Dependencies::LevelSettings(), engine::Resources::Load<jetline::LevelSettings>("LevelSettings").get());
    EXPECT_EQ(Dependencies::SceneSettings(), engine::Resources::Load<jetline::SceneSettings>("SceneSettings").get());
    EXPECT_EQ(Dependencies::ColorSettings(), engine::Resources::Load<jetline::ColorSettings>("ColorSettings").get());
    EXPECT_EQ(Dependencies::Instance()->GameSettingsInstance(), Dependencies::GameSettings());
    EXPECT_EQ(Dependencies::Instance()->DebugSettingsInstance(), Dependencies::DebugSettings());
    EXPECT_TRUE(log.Errors().empty());
}

// The locator is rebuilt with the scene while the settings object stays the same, so a value
// changed at run time is still there after a reload. The old locator pointer is only compared,
// never dereferenced, since its object may be gone.
TEST_F(DependenciesTest, SettingsAssetsOutliveTheSceneAndAReloadSharesThem) {
    LoadGameScene();
    auto* first = Dependencies::Instance();
    auto* settings = Dependencies::GameSettings();
    engine::SceneManager::LoadScene("GameScene");
    Frames(1);
    EXPECT_NE(Dependencies::Instance(), first);
    EXPECT_EQ(Dependencies::GameSettings(), settings);
}

TEST_F(DependenciesTest, FrameRateDependsOnTheBuild) {
    struct Case {
        bool development;
        int expected;
    };
    // The build flag is set before each load, so the scene starts under it: a release build must
    // end at 60, a development build at 250.
    for (const Case c : {Case{false, 60}, Case{true, 250}}) {
        engine::Application::SetDevelopmentBuild(c.development);
        engine::SceneManager::LoadScene("GameScene");
        Frames(1);
        EXPECT_EQ(engine::Application::TargetFrameRate(), c.expected) << "development " << c.development;
    }
}

TEST_F(DependenciesTest, DevelopmentBuildUsesTheDebugRateWhateverTheTargetRate) {
    LoadGameScene();
    // This edits the shared asset itself, so the 30 is still in force after the reload below; a
    // development build must give 250 all the same.
    Dependencies::GameSettings()->TargetFrameRate = 30;
    engine::Application::SetDevelopmentBuild(true);
    engine::SceneManager::LoadScene("GameScene");
    Frames(1);
    EXPECT_EQ(engine::Application::TargetFrameRate(), 250);
    // Puts the shared asset back. The check above is an EXPECT, so this line runs even when it
    // fails.
    Dependencies::GameSettings()->TargetFrameRate = 60;
}

TEST_F(DependenciesTest, AHapticManagerSetInTheSceneLoadsAndTheAccessorHandsOutTheLiveOne) {
    // The shipped scene with the locator's haptics field set to the scene's own HapticManager.
    auto document = nlohmann::ordered_json::parse(*engine::AtomicFile::Read(ASSETS + "/scenes/GameScene.scene"));
    // The id joins the locator's field to the component, so no other entry in the scene may use
    // it.
    constexpr int HAPTICS_ID = 9001;
    // Edits the parsed document in place, looking only at the first component of each object.
    for (auto& object : document["objects"]) {
        auto& component = object["components"][0];
        if (component["type"] == "HapticManager") component["id"] = HAPTICS_ID;
        if (component["type"] == "Dependencies") component["fields"]["_hapticManager"] = HAPTICS_ID;
    }
    auto source = std::make_shared<engine::CodeSceneSource>();
    // The document is captured by value because the builder runs again on every load: once for the
    // first scene and twice for the reloads.
    source->Register("GameScene", [document](engine::Scene& scene) {
        std::string error;
        EXPECT_TRUE(engine::SceneFile::Load(document, "GameScene", scene, error)) << error;
    });
    // The new source replaces the shipped list, so level 1 needs an entry of its own; an empty
    // scene is enough here.
    source->Register(jetline::SceneUtils::GetLevelName(1), [](engine::Scene&) {});
    runtime.Scenes().SetSource(source);
    jetline::SceneUtils::ResetCount();
    LoadGameScene();
    jetline::HapticManager* first = jetline::HapticManager::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Dependencies::HapticManager(), first);
    for (int reload = 0; reload < 2; ++reload) {
        LoadGameScene();  // the scene's new copy goes at once: the field now names nothing alive
        EXPECT_EQ(Dependencies::HapticManager(), first) << "reload " << reload;
        EXPECT_FALSE(Dependencies::HapticManager()->IsDestroyed());
    }
    // The message is evaluated only on failure, so the first error is never read from an empty
    // list.
    EXPECT_TRUE(log.Errors().empty()) << log.Errors()[0];
}

// Needs no scene or runtime: these are the values of freshly constructed objects, which the
// shipped assets may override.
TEST(SettingsDefaults, NewAssetsHoldTheirDefaults) {
    jetline::GameSettings game;
    EXPECT_FALSE(game.AutoSave) << "no periodic saving until an asset enables it";
    EXPECT_EQ(game.AutoSaveSeconds, 10.0f);
    EXPECT_EQ(game.TargetFrameRate, 60);
    EXPECT_EQ(game.PlayerInitialJetLength, 20);
    EXPECT_EQ(game.XInputSpeed, 15.0f);
    EXPECT_EQ(game.CameraFollowSpeed, 3.0f);
    EXPECT_EQ(jetline::DebugSettings().CustomFrameRate, 250);
    EXPECT_FALSE(jetline::DebugSettings().DisableCursor);
    EXPECT_EQ(jetline::LevelSettings().MinimumReplayableLevel, 5);
    EXPECT_EQ(jetline::SceneSettings().DebugLevelName, "DebugLevel");
    EXPECT_FALSE(jetline::SceneSettings().UseDebugLevel);
    jetline::ColorSettings colors;
    EXPECT_TRUE(colors.ObstaclesColors.empty());
    EXPECT_EQ(colors.ObstacleNormalColor, glm::vec4(0, 0, 0, 1));
    EXPECT_EQ(colors.DoorPositiveColor, glm::vec4(0, 0, 1, 1));
    EXPECT_EQ(colors.DoorNegativeParticleColor, glm::vec4(1, 0, 0, 1));
}

TEST_F(DependenciesTest, ShippedScenesLoadCleanlyAndSaveBackUnchanged) {
    // Every scene of the game's list: a hand edit that drifts from the saved form shows here.
    engine::FileSceneSource shipped;
    ASSERT_TRUE(shipped.Load(ASSETS));
    // Without this an empty scene list would skip the loop and pass.
    ASSERT_GT(shipped.SceneCount(), 0);
    for (int i = 0; i < shipped.SceneCount(); ++i) {
        engine::Scene scene(shipped.NameAt(i), i, true);
        std::string error;
        // Stops at a failed load, since comparing a half-built scene would only add noise.
        ASSERT_TRUE(engine::SceneFile::LoadFile(ASSETS + "/" + shipped.PathAt(i), shipped.PathAt(i), scene, error))
            << error;
        // The whole text is compared, so key order, spacing and number format count as well as
        // values.
        EXPECT_EQ(engine::SceneFile::SaveText(scene), *engine::AtomicFile::Read(ASSETS + "/" + shipped.PathAt(i)))
            << shipped.PathAt(i);
    }
    EXPECT_TRUE(log.Errors().empty());
}

}  // namespace
