// The shipped levels as tile tracks: tiles that stay on their grid while the game plays, and a
// route that a held finger through the middle wins with the starting damage and jet, and side
// lanes whose blocks stop a runner who steers out to the kerb and stays there.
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

TEST_F(LevelTracksTest, AFingerHeldThroughTheMiddleWinsEachLevel) {
    for (int level : {0, 1, 2, 3, 4}) {
        SCOPED_TRACE(testing_support::ShippedLevelName(level));
        StartLevel(level);
        Game().StartGame();
        Down();
        const int frames = RunToTheEnd();
        EXPECT_TRUE(Game().IsLevelCompleted()) << "after " << frames << " frames";
        Up();
        Frames(1);
    }
}

TEST_F(LevelTracksTest, StayingInASideLaneLoses) {
    struct Case {
        int level;
        float step;  // pixels per frame on a 540 wide screen; ten of them steer to the kerb
    };
    // Level 2's left lane is the gates' lane (more damage, followers, a longer jet) and may win.
    for (const Case c : {Case{0, 20}, Case{0, -20}, Case{1, 20}, Case{2, 20}, Case{2, -20}, Case{3, 20}, Case{3, -20},
                         Case{4, 20}, Case{4, -20}}) {
        SCOPED_TRACE(testing_support::ShippedLevelName(c.level) + (c.step > 0 ? " right" : " left"));
        StartLevel(c.level);
        Game().StartGame();
        Down();
        float x = 270;
        for (int i = 0; i < 10; ++i) {
            x += c.step;
            Move(x, 480);
            Frames(1);
        }
        const int frames = RunToTheEnd();
        EXPECT_TRUE(Game().IsLevelFailed()) << "after " << frames << " more frames";
        Up(x, 480);
        Frames(1);
    }
}

}  // namespace
