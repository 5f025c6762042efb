// The two teaching levels played as a player would who holds the finger down and never steers:
// the middle lane's obstacles are low enough for the starting jet, the gates stand clear of
// the middle, and the wall past the finish line wins the level.
#include <string>

#include "game/gameplay/GameplayFixture.h"

namespace {

class LevelPlaythroughTest : public testing_support::GameplayFixture {};

TEST_F(LevelPlaythroughTest, HoldingTheFingerDownWinsTheTeachingLevelsWithTheMiddleLanesCoins) {
    struct Case {
        const char* save;
        const char* level;
        int coins;  // every coin and every freed character of the middle lane
    };
    const Case cases[] = {
        {R"({"Level":0,"Coins":0})", "Level_01", 110},
        {R"({"Level":1,"Coins":0})", "Level_02", 120},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        WriteSave(c.save);
        StartGameScene();
        ASSERT_NE(engine::SceneManager::GetSceneByName(c.level), nullptr);
        StartRun();
        Down();
        int frames = 0;
        while (Game().IsGame() || Game().IsFinal()) {
            Frames(1);
            ASSERT_LT(++frames, 60 * 30) << "the run never ended";
        }
        EXPECT_TRUE(Game().IsLevelCompleted()) << "at z " << PlayerTransform().Position().z;
        EXPECT_EQ(Game().Coins().Value(), c.coins);
        Up();
        Frames(1);
    }
    EXPECT_TRUE(log.Errors().empty());
}

}  // namespace
