// The shipped obstacle, character and coin templates hold together as the code relies on:
// the obstacle's block and number outlive its logic object, the character it holds is the
// one it frees, a held character sits above the runner's body, and every prop has a volume.
#include <string>

#include "engine/ui/Canvas.h"
#include "game/gameplay/TrackPropsFixture.h"

namespace {

using jetline::DestructibleObstacle;

class TrackPropsTemplatesTest : public testing_support::TrackPropsFixture {
protected:
    static bool IsWithin(const engine::Transform& t, const engine::Transform& ancestor) {
        for (const engine::Transform* p = &t; p; p = p->Parent()) {
            if (p == &ancestor) return true;
        }
        return false;
    }
    engine::Bounds Body() { return Player().GetComponent<engine::Collider>()->WorldBounds(); }
};

TEST_F(TrackPropsTemplatesTest, ObstacleLayoutLetsTheBlockAndNumberShrinkAndFreesItsOwnCharacter) {
    engine::GameObject* root = SpawnTemplate("DestructibleObstacle", {0, 0, FAR_Z + 20});
    ASSERT_NE(root, nullptr);
    auto* obstacle = root->GetComponentInChildren<DestructibleObstacle>();
    ASSERT_NE(obstacle, nullptr);
    const engine::Transform& logic = obstacle->GetTransform();
    auto* volume = obstacle->GetComponent<engine::Collider>();
    ASSERT_NE(volume, nullptr) << "the trigger volume sits next to the component";
    for (const char* part : {"Block", "HpText"}) {
        engine::Transform* t = root->GetTransform().Find(part);
        ASSERT_NE(t, nullptr) << part;
        EXPECT_FALSE(IsWithin(*t, logic)) << part << " must outlive the obstacle's own object";
    }
    EXPECT_NE(root->GetTransform().Find("Block")->GetGameObject().GetComponent<engine::MeshRenderer>(), nullptr);
    engine::GameObject& number = root->GetTransform().Find("HpText")->GetGameObject();
    ASSERT_NE(number.GetComponentInChildren<engine::Text>(), nullptr);
    auto* canvas = number.GetComponent<engine::Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_TRUE(canvas->IsWorldSpace()) << "the number stands on the block in the world";
    EXPECT_EQ(number.GetTransform().Rotation(), glm::quat(1, 0, 0, 0)) << "facing the camera, which looks along +z";
    jetline::Npc* npc = obstacle->HeldNpc();
    ASSERT_NE(npc, nullptr);
    EXPECT_TRUE(IsWithin(npc->GetTransform(), logic)) << "held by the obstacle until it frees it";

    // On the track surface, 1.6 high, in reach of the jet and the body.
    const engine::Bounds b = volume->WorldBounds();
    EXPECT_FLOAT_EQ(b.min.y, 0.0f);
    EXPECT_NEAR(b.max.y, 1.6f, 1e-5f);
    EXPECT_NEAR(b.max.x - b.min.x, 1.6f, 1e-5f);
    // A held character is out of the body's reach: only a freed one pays.
    const engine::Bounds held = npc->GetComponent<engine::Collider>()->WorldBounds();
    EXPECT_GT(held.min.y, Body().max.y);
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(TrackPropsTemplatesTest, CharacterAndCoinOnTheGroundAreWithinTheBodysReach) {
    engine::GameObject* npc = nullptr;
    for (const char* name : {"Npc", "Money"}) {
        SCOPED_TRACE(name);
        const float y = std::string(name) == "Money" ? 0.8f : 0.0f;
        engine::GameObject* prop = SpawnTemplate(name, {0, y, FAR_Z});
        ASSERT_NE(prop, nullptr);
        auto* volume = prop->GetComponent<engine::Collider>();
        ASSERT_NE(volume, nullptr);
        EXPECT_TRUE(volume->WorldBounds().Intersects(Body()));
        if (!npc) npc = prop;
    }
    auto* animator = npc->GetComponent<engine::Animator>();
    ASSERT_NE(animator, nullptr);
    for (const char* dance : {"Dance_1", "Dance_2", "Dance_3"}) EXPECT_TRUE(animator->HasParameter(dance)) << dance;
    for (const char* hat : {"Cap", "TopHat", "Cone", "Mustache"}) {
        EXPECT_NE(npc->GetTransform().Find("Model")->Find(hat), nullptr) << hat;
    }
    EXPECT_TRUE(log.Errors().empty());
}

}  // namespace
