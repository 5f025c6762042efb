// The shipped levels as tile tracks: tiles that stay on their grid while the game plays; the
// first two won by a finger held through the middle, the later ones lost by it and by a runner
// who steers out to a kerb and stays there (their winning plans replay in
// tests/app/ShippedLevelPlansTest.cpp).
#include <cmath>
#include <map>

#include <fmt/format.h>

#include "common/ShippedLevels.h"
#include "game/gameplay/GameplayFixture.h"
#include "game/gameplay/Tile.h"
#include "game/gameplay/TileObjectsSpawner.h"

namespace {

using jetline::Tile;

class LevelTracksTest : public testing_support::GameSceneFixture {
protected:
    void StartLevel(int index) {
        WriteSave(fmt::format(R"({{"Level": {}, "Coins": 0}})", index));
        StartGameScene();
    }
    // Every component of the type in the loaded scenes.
    template <class T>
    std::vector<T*> All() {
        std::vector<T*> found;
        for (const auto& scene : runtime.Scenes().Loaded()) {
            for (const auto& object : scene->Objects()) object->GetComponents(found);
        }
        return found;
    }
    jetline::GameManager& Game() { return *jetline::Dependencies::GameManager(); }
    // Holds on until the level is won or lost; the frame count is for the failure message.
    int RunToTheEnd() {
        int frames = 0;
        while (!Game().IsLevelCompleted() && !Game().IsLevelFailed() && frames < 3000) {
            Frames(1);
            ++frames;
        }
        return frames;
    }
};

TEST_F(LevelTracksTest, TilesSitEndToEndAndNeverMoveDuringARun) {
    StartLevel(0);
    const auto tiles = All<Tile>();
    ASSERT_GE(tiles.size(), 6u);
    EXPECT_FALSE(All<jetline::TileObjectsSpawner>().empty());
    std::map<Tile*, glm::vec3> start;
    for (Tile* tile : tiles) {
        const glm::vec3 p = tile->GetTransform().LocalPosition();
        EXPECT_EQ(p.x, 0);
        EXPECT_EQ(p.y, 0);
        EXPECT_EQ(std::fmod(p.z, tile->TileSize()), 0.0f) << tile->GetGameObject().Name();
        start[tile] = p;
    }
    Game().StartGame();
    Down();
    Frames(240);
    EXPECT_TRUE(Game().IsGame() || Game().IsFinal()) << "still running: nothing ended the run early";
    for (Tile* tile : tiles) EXPECT_EQ(tile->GetTransform().LocalPosition(), start[tile]);
}

TEST_F(LevelTracksTest, AFingerHeldThroughTheMiddleWinsOnlyTheTwoTeachingLevels) {
    // The first two levels teach that holding works; every later one has a wall in the middle
    // that the starting jet cannot wear down in time.
    const int levels = testing_support::ShippedLevelCount();
    ASSERT_GT(levels, 2);
    for (int level = 0; level < levels; ++level) {
        SCOPED_TRACE(testing_support::ShippedLevelName(level));
        StartLevel(level);
        Game().StartGame();
        Down();
        const int frames = RunToTheEnd();
        if (level < 2) {
            EXPECT_TRUE(Game().IsLevelCompleted()) << "after " << frames << " frames";
        } else {
            EXPECT_TRUE(Game().IsLevelFailed()) << "after " << frames << " frames";
        }
        Up();
        Frames(1);
    }
}

TEST_F(LevelTracksTest, StayingInASideLaneLosesFromTheThirdLevelOn) {
    // The side that pays changes from one gate pair to the next: no lane wins on its own.
    const int levels = testing_support::ShippedLevelCount();
    ASSERT_GT(levels, 2);
    for (int level : {2, levels / 2, levels - 1}) {
        for (float step : {20.0f, -20.0f}) {  // pixels per frame on a 540 wide screen; ten reach the kerb
            SCOPED_TRACE(testing_support::ShippedLevelName(level) + (step > 0 ? " right" : " left"));
            StartLevel(level);
            Game().StartGame();
            Down();
            float x = 270;
            for (int i = 0; i < 10; ++i) {
                x += step;
                Move(x, 480);
                Frames(1);
            }
            const int frames = RunToTheEnd();
            EXPECT_TRUE(Game().IsLevelFailed()) << "after " << frames << " more frames";
            Up(x, 480);
            Frames(1);
        }
    }
}

}  // namespace
