// The shipped levels as tile tracks: tiles that stay on their grid while the game plays, and a
// route that a held finger through the middle wins with the starting damage and jet.
#include <cmath>
#include <map>

#include <fmt/format.h>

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
        SCOPED_TRACE(testing::Message() << "Level_0" << level + 1);
        StartLevel(level);
        Game().StartGame();
        Down();
        int frames = 0;
        while (!Game().IsLevelCompleted() && !Game().IsLevelFailed() && frames < 3000) {
            Frames(1);
            ++frames;
        }
        EXPECT_TRUE(Game().IsLevelCompleted()) << "after " << frames << " frames";
        Up();
        Frames(1);
    }
}

}  // namespace
