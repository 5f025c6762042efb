// Which level scene an index names: the numbered levels, the replay rule past the last one,
// and the debug level of development builds.
#include <set>

#include "game/common/GameSceneFixture.h"
#include "engine/core/Random.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/SceneSource.h"
#include "engine/storage/Resources.h"
#include "game/flow/Dependencies.h"
#include "game/flow/GameTypes.h"
#include "game/flow/LevelManager.h"
#include "game/flow/SceneUtils.h"

namespace {

using jetline::Dependencies;
using jetline::SceneUtils;

// A build with the real game scene and `levels` empty level scenes (plus decoys), over a
// temporary data directory.
class LevelManagerTest : public testing_support::GameSceneFixture {
protected:
    // Loads the game scene over a fresh set of level scenes and leaves its manager in
    // levelsManager. It may be called several times in one test. It returns void because the
    // ASSERT macros can only be used in a void function.
    void Build(int levels, std::vector<std::string> extra = {}) {
        jetline::GameTypes::Register();
        engine::Resources::SetRoot(ASSETS);
        auto source = std::make_shared<engine::CodeSceneSource>();
        source->Register("GameScene", [](engine::Scene& scene) {
            std::string error;
            EXPECT_TRUE(engine::SceneFile::LoadFile(ASSETS + "/scenes/GameScene.scene", "GameScene", scene, error))
                << error;
        });
        // Scene numbers start at 1, so Build(3) registers Level_01 to Level_03, and Build(0)
        // registers no level at all.
        for (int i = 1; i <= levels; ++i) source->Register(SceneUtils::GetLevelName(i), [](engine::Scene&) {});
        for (auto& name : extra) source->Register(name, [](engine::Scene&) {});
        runtime.Scenes().SetSource(source);
        // The level count outlives a scene load, so it is reset before the game scene starts;
        // otherwise a second Build in the same process would go on with the count of the first.
        SceneUtils::ResetCount();
        engine::SceneManager::LoadScene("GameScene");
        Frames(1);
        levelsManager = Dependencies::LevelManager();
        ASSERT_NE(levelsManager, nullptr);
    }
    // Fetched again by each Build, because each one loads the game scene anew; a pointer kept from
    // an earlier Build must not be used.
    jetline::LevelManager* levelsManager = nullptr;
};

TEST_F(LevelManagerTest, IndexesWithinTheBuildNameTheirLevel) {
    Build(20);
    // Indexes count from 0 and scene names from 1, so index 6 names Level_07. Two digits are the
    // least, not the most: number 100 gives Level_100.
    EXPECT_EQ(levelsManager->GetLevelName(0), "Level_01");
    EXPECT_EQ(levelsManager->GetLevelName(6), "Level_07");
    EXPECT_EQ(levelsManager->GetLevelName(19), "Level_20");
    EXPECT_EQ(SceneUtils::GetLevelName(100), "Level_100");
    EXPECT_EQ(log.Count("[info] Total Levels: 20"), 1) << "counted once per process";
}

TEST_F(LevelManagerTest, OnlyTwoDigitLevelScenesCount) {
    // Level_7 has one digit, Level_107 has three, and MyLevel_09x has other text around the
    // pattern. Level_07 counts although 04 to 06 are absent, so the total is 3 + 1 = 4 and not the
    // highest number.
    Build(3, {"Level_7", "Level_107", "Level_07", "MyLevel_09x"});
    EXPECT_EQ(SceneUtils::GetTotalLevelCount(), 4) << "Level_01..03 and Level_07";
}

TEST_F(LevelManagerTest, PastTheLastLevelThePickIsStablePerIndexAndRespectsTheMinimum) {
    struct Case {
        int levels;
        int first;  // lowest scene number a replay may pick
    };
    // With 20 levels replays come from 6 to 20. With 3 or 5 levels none reaches number 6, so the
    // whole build is open to replay. With 6 levels just one scene is left to pick.
    for (const Case c : {Case{20, 6}, Case{3, 1}, Case{5, 1}, Case{6, 6}}) {
        Build(c.levels);
        std::set<std::string> picked;
        // Since indexes start at 0, the level count itself is the first index past the last level.
        for (int index = c.levels; index < c.levels + 60; ++index) {
            const std::string name = levelsManager->GetLevelName(index);
            EXPECT_EQ(name, levelsManager->GetLevelName(index)) << "index " << index << " is stable";
            // Skips the six characters of "Level_", so "Level_07" gives "07" and then 7.
            const int number = std::stoi(name.substr(6));
            EXPECT_GE(number, c.first) << c.levels << " levels, index " << index;
            EXPECT_LE(number, c.levels);
            picked.insert(name);
        }
        // For 20 levels this is 20 - 6 + 1 = 15. The cap of 60 is there because 60 indexes cannot
        // yield more than 60 different names.
        const int choices = c.levels - c.first + 1;
        EXPECT_EQ(picked.size(), static_cast<std::size_t>(std::min(choices, 60))) << "every allowed level comes up";
        engine::SceneManager::LoadScene("GameScene");  // next case builds afresh
        Frames(1);
    }
}

TEST_F(LevelManagerTest, ANegativeMinimumStillReplaysOnlyLevelsOfTheBuild) {
    Build(5);
    jetline::LevelSettings& settings = *Dependencies::LevelSettings();
    // Kept so that the changed minimum can be put back at the end; the check before that is an
    // EXPECT, so the restore runs even when the sets differ.
    const int saved = settings.MinimumReplayableLevel;
    settings.MinimumReplayableLevel = -6;  // set by code, past the load's check
    std::set<std::string> picked;
    for (int index = 5; index < 65; ++index) picked.insert(levelsManager->GetLevelName(index));
    EXPECT_EQ(picked, (std::set<std::string>{"Level_01", "Level_02", "Level_03", "Level_04", "Level_05"}));
    settings.MinimumReplayableLevel = saved;
}

TEST_F(LevelManagerTest, ReplayPickReseedsTheSharedGeneratorFromTheClock) {
    Build(20);
    levelsManager->GetLevelName(25);
    const int afterPick = engine::Random::Range(0, 1 << 30);
    // Rebuilds the state the generator would be in had the pick left it seeded by the index: seed
    // 25, one draw over the replayable range, then the draw to compare. The wide range of 1 << 30
    // makes a chance match very unlikely.
    engine::Random::InitState(25);
    engine::Random::Range(5, 20);
    const int seededByIndex = engine::Random::Range(0, 1 << 30);
    EXPECT_NE(afterPick, seededByIndex) << "later draws must not follow from the level index";
}

TEST_F(LevelManagerTest, UnderARunSeedTheDrawsAfterAPickFollowFromTheSeedAndTheIndex) {
    Build(20);
    // Sets the run seed anew on each call, so the four draws returned can depend only on the seed
    // and the index, not on earlier calls.
    auto drawsAfterPick = [&](std::uint32_t seed, int index) {
        engine::Random::SetRunSeed(seed);
        levelsManager->GetLevelName(index);
        std::vector<int> draws;
        for (int i = 0; i < 4; ++i) draws.push_back(engine::Random::Range(0, 1 << 30));
        return draws;
    };
    const auto first = drawsAfterPick(7, 25);
    EXPECT_EQ(drawsAfterPick(7, 25), first) << "a replay draws alike";
    EXPECT_NE(drawsAfterPick(8, 25), first) << "another seed, other draws";
    EXPECT_NE(drawsAfterPick(7, 26), first) << "each replayed index draws its own";
    // Takes the run seed off again, as the generator is shared and later draws would otherwise
    // still follow from it.
    engine::Random::SetRunSeed(std::nullopt);
}

TEST_F(LevelManagerTest, DebugLevelOnlyInDevelopmentBuilds) {
    Build(20);
    Dependencies::SceneSettings()->UseDebugLevel = true;
    engine::Application::SetDevelopmentBuild(true);
    EXPECT_EQ(levelsManager->GetLevelName(0), "DebugLevel");
    // Index 42 lies past the 20 levels, yet the debug level wins over the replay rule too.
    EXPECT_EQ(levelsManager->GetLevelName(42), "DebugLevel");
    engine::Application::SetDevelopmentBuild(false);
    // UseDebugLevel is still true here; the build kind alone turns the debug level off, and the
    // manager notices without a reload.
    EXPECT_EQ(levelsManager->GetLevelName(0), "Level_01");
    Dependencies::SceneSettings()->UseDebugLevel = false;
}

TEST_F(LevelManagerTest, BuildWithoutLevelsLogsOneErrorAndLoadsNothing) {
    Build(0);
    // Drops what Build itself logged, so the count below covers just the two frames in which the
    // level is asked for.
    log.Clear();
    Frames(2);  // the managers start: the save record arrives and asks for its level
    EXPECT_EQ(log.Errors().size(), 1u) << testing::PrintToString(log.Errors());
    EXPECT_TRUE(log.Contains(jetline::LevelManager::NO_LEVELS_ERROR));
    // The one scene left is the game scene; no level was added to it.
    EXPECT_EQ(engine::SceneManager::LoadedSceneCount(), 1);
}

TEST_F(LevelManagerTest, MissingDebugLevelIsOneErrorLineAndNoCrash) {
    Build(2);
    Dependencies::SceneSettings()->UseDebugLevel = true;
    Dependencies::SceneSettings()->DebugLevelName = "NoSuchLevel";
    engine::Application::SetDevelopmentBuild(true);
    log.Clear();
    Frames(2);  // the managers start: the save record arrives and asks for its level
    EXPECT_EQ(log.Errors().size(), 1u);
    EXPECT_TRUE(log.Contains("Scene 'NoSuchLevel' is not in the build's scene list"));
    Dependencies::SceneSettings()->UseDebugLevel = false;
    Dependencies::SceneSettings()->DebugLevelName = "DebugLevel";
}

}  // namespace
