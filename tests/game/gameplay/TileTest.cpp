// Track tiles: snapping end to end by their length in the editor's pass, and never moving by
// themselves while the game plays.
#include "common/SceneFixture.h"

#include <nlohmann/json.hpp>

#include "engine/scene/Instantiator.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/Template.h"
#include "engine/storage/Resources.h"
#include "game/flow/GameTypes.h"
#include "game/gameplay/Tile.h"
#include "game/gameplay/TileObjectsSpawner.h"

namespace {

using jetline::Tile;
using Json = nlohmann::ordered_json;

// The tests stand in for the editor's pass by calling OnDrawGizmos themselves: its argument tells
// the tile whether the game is playing, so false is the editing case.
class TileTest : public testing_support::SceneFixture {
protected:
    // Registered before any test body runs, since MakeTile names its components by type in JSON.
    TileTest() { jetline::GameTypes::Register(); }

    // A track with one tile at `position`; its floor (scaled `floorLength` along z) gives the
    // length unless `tileFields` say otherwise.
    Tile& MakeTile(glm::vec3 position, float floorLength, Json tileFields = Json::object()) {
        // The reference is the scene file id given to the floor below. A caller that passes the
        // key itself, even as null, keeps its own value, which is how a tile without a floor is
        // made.
        if (!tileFields.contains("_floorTransform")) tileFields["_floorTransform"] = 2;
        Json floor = {{"id", 2}, {"name", "Floor"}, {"tag", "Floor"}, {"position", {0, -0.1, 0}},
                      {"scale", {4, 0.2, floorLength}}, {"components", {{{"type", "MeshRenderer"}}}}};
        // The Track parent has no position of its own and the tile is its child, so `position` is
        // the local position that the tests read back.
        Json tile = {{"name", "Tile"}, {"position", {position.x, position.y, position.z}},
                     {"components", {{{"type", "Tile"}, {"fields", tileFields}}}}, {"children", {floor}}};
        Json doc = {{"objects", {{{"name", "Track"}, {"children", {tile}}}}}};
        std::string error;
        std::vector<engine::GameObject*> roots;
        EXPECT_TRUE(engine::SceneFile::Load(doc, "Tiles.scene", MainScene(), error, &roots)) << error;
        // A load that gave no root makes at(0) throw here, instead of reading from an empty
        // vector.
        return *roots.at(0)->GetTransform().GetChild(0)->GetGameObject().GetComponent<Tile>();
    }
    static glm::vec3 Local(Tile& tile) { return tile.GetTransform().LocalPosition(); }
};

// The nearest multiple wins, and a tie goes to the even one: 25 / 10 = 2.5 gives 2 and so 20, 35 /
// 10 = 3.5 gives 4 and so 40, and the negative side mirrors this. Lengths other than 10 follow the
// same rule: 30 / 12 = 2.5 gives 24.
TEST_F(TileTest, SnapsToWholeMultiplesOfItsLengthWithTiesToEven) {
    struct Case {
        float length;
        bool fromFloor;
        glm::vec3 dragged;
        float z;
    };
    // The rows of length 0 have no multiple to snap to and must land on 0, not on the result of a
    // division by zero.
    const Case cases[] = {
        {10, true, {0, 0, 23}, 20},   {10, true, {0, 0, 25}, 20},    {10, true, {0, 0, 35}, 40},
        {10, true, {0, 0, 5}, 0},     {10, true, {0, 0, 15}, 20},    {10, true, {0, 0, -25}, -20},
        {10, true, {0, 0, -35}, -40}, {10, false, {0, 0, 26}, 30},   {12, true, {0, 0, 23}, 24},
        {12, true, {0, 0, 30}, 24},   {12, true, {0, 0, 42}, 48},    {12, false, {0, 0, 17.9f}, 12},
        {10, true, {1.5f, -2, 60}, 60}, {12, true, {-3, 4, 61}, 60}, {0, false, {2, 3, 23}, 0},
        {0, true, {2, 3, -47}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "length " << c.length << (c.fromFloor ? " (floor)" : " (custom)")
                                        << " dragged to " << c.dragged.x << "," << c.dragged.y << "," << c.dragged.z);
        // A custom tile still gets a floor, 99 long, so a length wrongly taken from the floor
        // would show in TileSize.
        Tile& tile = c.fromFloor ? MakeTile(c.dragged, c.length)
                                 : MakeTile(c.dragged, 99, {{"_useFloorTransform", false}, {"_customTileLength", c.length}});
        EXPECT_EQ(tile.TileSize(), c.length);
        // Nothing sets the changed flag first: a newly loaded tile already counts as moved and
        // snaps on its first pass.
        tile.OnDrawGizmos(false);
        EXPECT_EQ(Local(tile), glm::vec3(0, 0, c.z)) << "on its parent's z axis, x and y back to 0";
    }
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(TileTest, SnapsOnlyOutsidePlayWhenMovedAndSwitchedOn) {
    Tile& tile = MakeTile({0, 0, 23}, 10);
    // The flag is still set from loading, so the playing argument alone holds the tile here. The
    // steps below then clear and set the flag to test it by itself.
    tile.OnDrawGizmos(true);
    EXPECT_EQ(Local(tile).z, 23) << "not while playing";

    tile.GetTransform().SetHasChanged(false);
    tile.OnDrawGizmos(false);
    EXPECT_EQ(Local(tile).z, 23) << "an unmoved tile stays";

    tile.GetTransform().SetHasChanged(true);
    tile.OnDrawGizmos(false);
    EXPECT_EQ(Local(tile).z, 20);
    EXPECT_TRUE(tile.GetTransform().HasChanged()) << "the flag is left set, so a moved tile keeps snapping";
    // 37 / 10 = 3.7 rounds to 4, hence 40, and the y of 1 goes back to 0.
    tile.GetTransform().SetLocalPosition({0, 1, 37});
    tile.OnDrawGizmos(false);
    EXPECT_EQ(Local(tile), glm::vec3(0, 0, 40));

    // Placed off the grid in x as well as z: the switch must skip the whole snap, not just the
    // rounding along z.
    Tile& off = MakeTile({1, 0, 23}, 10, {{"_snapToGrid", false}});
    off.OnDrawGizmos(false);
    EXPECT_EQ(Local(off), glm::vec3(1, 0, 23)) << "snapping switched off";
}

TEST_F(TileTest, AMissingFloorIsReportedAndTheTileStays) {
    // The explicit null keeps MakeTile from filling in the floor's id.
    Tile& tile = MakeTile({0, 0, 23}, 10, {{"_floorTransform", nullptr}});
    EXPECT_FALSE(tile.HasLength());
    tile.OnDrawGizmos(false);
    EXPECT_EQ(Local(tile).z, 23) << "not thrown to the origin";
    // One error in all for the HasLength and OnDrawGizmos calls together; the assert also guards
    // the index below.
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("Tile on 'Tile': _useFloorTransform is set but _floorTransform is empty"),
              std::string::npos)
        << log.Errors()[0];
}

// Both tiles start off their grids, so a single snap in the 120 frames would show: 23 would become
// 20, and 7 with a length of 4 would become 8.
TEST_F(TileTest, WhileTheGamePlaysTilesNeverMove) {
    Tile& tile = MakeTile({0.5f, 0, 23}, 10);
    Tile& custom = MakeTile({0, 0, 7}, 10, {{"_useFloorTransform", false}, {"_customTileLength", 4}});
    Frames(120);
    EXPECT_EQ(Local(tile), glm::vec3(0.5f, 0, 23));
    EXPECT_EQ(Local(custom), glm::vec3(0, 0, 7));
}

TEST_F(TileTest, TilesAreSelectedWholeAndSpawnersStartAsAnObstacleOfTenHitPoints) {
    static_assert(jetline::HasGlobalSelection<Tile>);
    static_assert(!jetline::HasGlobalSelection<jetline::TileObjectsSpawner>);
    // Built on its own, with no object or scene file behind it, so the values checked below are
    // the component's own defaults.
    jetline::TileObjectsSpawner spawner;
    // The static_asserts ask by compile-time type; these calls pass a plain Component reference,
    // so the answer has to come from the object's actual type.
    EXPECT_TRUE(jetline::IsGlobalSelection(static_cast<const engine::Component&>(MakeTile({}, 10))));
    EXPECT_FALSE(jetline::IsGlobalSelection(static_cast<const engine::Component&>(spawner)));
    EXPECT_EQ(spawner._objectToSpawn, jetline::TileObject::DESTRUCTIBLE_OBSTACLE);
    EXPECT_EQ(spawner.Hp(), 10.0f);
    EXPECT_FALSE(spawner.UseColorList());
    EXPECT_EQ(spawner.GetDoorType(), jetline::DoorType::DAMAGE);
    EXPECT_EQ(spawner.Damage(), 0);
    EXPECT_EQ(spawner.Distance(), 0);
    EXPECT_EQ(spawner.DoorTemplate(), nullptr);
}

TEST_F(TileTest, TheTileTemplateIsATrackSectionOfTenWhoseKerbsFollowTheFloor) {
    engine::Resources::SetRoot(JETLINE_SOURCE_DIR "/assets");
    auto source = engine::Template::Load("Tile");
    ASSERT_NE(source, nullptr);
    engine::GameObject* copy = engine::Instantiator::Instantiate(*source);
    Tile* tile = copy->GetComponent<Tile>();
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->TileSize(), 10);
    engine::Transform* floor = copy->GetTransform().Find("Floor");
    ASSERT_NE(floor, nullptr);
    EXPECT_EQ(floor->GetGameObject().Tag(), "Floor");
    EXPECT_NEAR(floor->Position().y + floor->LossyScale().y / 2, 0.0f, 1e-6f) << "the floor's top is at y = 0";
    EXPECT_EQ(floor->LossyScale().x, 4.0f);

    // Only the floor is rescaled. TileSize must read the new length at once, and the kerbs, being
    // the floor's children, must stretch with it.
    floor->SetLocalScale({4, 0.2f, 12});
    EXPECT_EQ(tile->TileSize(), 12);
    for (const char* name : {"Left Kerb", "Right Kerb"}) {
        SCOPED_TRACE(name);
        engine::Transform* kerb = floor->Find(name);
        ASSERT_NE(kerb, nullptr);
        // The floor is 4 wide, so its edge is at 2 and a kerb's centre lies 0.15 beyond it, on
        // either side.
        EXPECT_NEAR(std::abs(kerb->Position().x), 2.15f, 1e-5f);
        EXPECT_NEAR(kerb->LossyScale().z, 12.0f, 1e-5f) << "a kerb runs the floor's whole length";
        EXPECT_NEAR(kerb->Position().y - kerb->LossyScale().y / 2, -0.1f, 1e-5f) << "it stands on the floor's base";
    }
    EXPECT_TRUE(log.Errors().empty());
}

}  // namespace
