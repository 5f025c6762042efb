// The trailing end point: axis by axis, each at its own greatest speed or at once, after the
// frame's updates, and nothing at all once the target is gone.
#include <string>

#include <nlohmann/json.hpp>

#include "common/SceneFixture.h"
#include "engine/storage/JsonFieldReader.h"
#include "game/flow/GameTypes.h"
#include "game/gameplay/Follow.h"

namespace {

using jetline::Follow;

// Follow is added by each test and not here, because its fields must be set before its first
// frame.
class FollowTest : public testing_support::SceneFixture {
protected:
    FollowTest() {
        // Comes before any component is added, so the game's types are known by then.
        jetline::GameTypes::Register();
        target = Make("Target");
        target->GetTransform().SetPosition({0, 0, 0});
        // A turned, scaled parent: world positions must still come out exact.
        engine::GameObject* parent = Make("Parent");
        parent->GetTransform().SetPosition({3, 1, -2});
        parent->GetTransform().SetLocalEulerAngles({0, 37, 0});
        parent->GetTransform().SetLocalScale({1.5f, 1.5f, 1.5f});
        follower = Make("End", parent);
    }

    // Sets the fields through the component's own field visitor, so the tests use the serialized
    // names, such as "_xSpeed". The component has not started yet when this returns; that happens
    // in the next frame.
    Follow* AddFollow(const std::string& fields) {
        auto* follow = follower->AddComponent<Follow>();
        const auto json = nlohmann::ordered_json::parse(fields);
        // "_target": any id names the test's target.
        engine::JsonFieldReader reader(
            json, [this](const nlohmann::ordered_json&) -> engine::Object* { return target; }, nullptr);
        follow->VisitFields(reader);
        EXPECT_EQ(reader.Error(), "");
        return follow;
    }
    glm::vec3 Position() const { return follower->GetTransform().Position(); }

    engine::GameObject* target = nullptr;
    engine::GameObject* follower = nullptr;
};

// An offset is given as well, to show that it has no effect on an axis that is not followed. The
// comparison is exact: writing the position back through the turned and scaled parent could
// already shift it by a rounding error.
TEST_F(FollowTest, WithEveryAxisClearItNeverMoves) {
    follower->GetTransform().SetPosition({-4, 2, 7});
    const glm::vec3 start = Position();
    Follow* follow = AddFollow(R"({"_xSpeed": 0, "_ySpeed": 0, "_zSpeed": 0, "_xOffset": 1})");
    follow->SetTatget(target);
    EXPECT_EQ(Position(), start);
    for (int i = 0; i < 30; ++i) {
        target->GetTransform().SetPosition({static_cast<float>(i), 5, -3});
        Frames(1);
    }
    EXPECT_EQ(Position(), start) << "exactly where it stood, not rounded through its parent";
}

// A frame lasts 1/60 second, so speed 2 covers 1/30 of a unit per frame. In the last case the
// follower starts at x 0.5, the target's 0 plus the offset, and its goal is 1 + 0.5 = 1.5. At
// speed 6 it moves 0.1 a frame: 0.6 after one frame, there after ten. Its z jumps straight to 10 -
// 1.5 = 8.5.
TEST_F(FollowTest, EachFollowedAxisClosesInAtItsOwnSpeedOrJumps) {
    struct Case {
        const char* name;
        const char* fields;
        glm::vec3 moveTo;         // where the target goes after the follower has started
        glm::vec3 afterOneFrame;  // follower's position one frame later
        int framesToArrive;       // frames until it rests on its goal
        glm::vec3 goal;
    };
    // The follower starts on the target's followed axes (origin) and elsewhere at (-4, 2, 7).
    const Case cases[] = {
        {"speed 2 on x: 1/30 of a unit per frame, 30 frames for 1 unit",
         R"({"_x": true, "_xSpeed": 2})",
         {1, 9, 9},
         {1.0f / 30.0f, 2, 7},
         30,
         {1, 2, 7}},
        {"speed 0 on y: at once", R"({"_y": true, "_ySpeed": 0})", {5, 3, 5}, {-4, 3, 7}, 1, {-4, 3, 7}},
        {"a negative speed jumps too", R"({"_z": true, "_zSpeed": -1})", {0, 0, 4}, {-4, 2, 4}, 1, {-4, 2, 4}},
        {"offsets are added, each axis at its own pace",
         R"({"_x": true, "_z": true, "_xSpeed": 6, "_zSpeed": 0, "_xOffset": 0.5, "_zOffset": -1.5})",
         {1, 0, 10},
         {0.6f, 2, 8.5f},
         10,
         {1.5f, 2, 8.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Runs at most once and removes the component left by the case before; the first case
        // finds none. The frame after it lets the removal take effect.
        for (Follow* old = follower->GetComponent<Follow>(); old; old = nullptr) engine::GameObject::Destroy(old);
        Frames(1);
        target->GetTransform().SetPosition({0, 0, 0});
        follower->GetTransform().SetPosition({-4, 2, 7});
        Follow* follow = AddFollow(c.fields);
        follow->SetTatget(target);  // at once onto its followed axes
        Frames(1);
        target->GetTransform().SetPosition(c.moveTo);
        Frames(1);
        EXPECT_NEAR(Position().x, c.afterOneFrame.x, 1e-5f);
        EXPECT_NEAR(Position().y, c.afterOneFrame.y, 1e-5f);
        EXPECT_NEAR(Position().z, c.afterOneFrame.z, 1e-5f);
        if (c.framesToArrive > 1) {
            // One frame has been run already, so for 30 frames this runs 28 and stands at 29, one
            // short of arrival. Axes that jump are there after the first frame and skip this part.
            Frames(c.framesToArrive - 2);
            EXPECT_GT(glm::length(Position() - c.goal), 1e-4f) << "one frame short";
            Frames(1);
        }
        EXPECT_NEAR(glm::length(Position() - c.goal), 0.0f, 1e-5f);
        // Staying on the goal for ten more frames rules out overshooting and swinging back.
        Frames(10);
        EXPECT_NEAR(glm::length(Position() - c.goal), 0.0f, 1e-5f) << "rests on its goal";
    }
}

// Here the target comes from the fields and not from a call, so nothing moves until the first
// frame. That start ignores the slow x speed of 0.5 and goes straight onto the target.
TEST_F(FollowTest, StartsOnItsTargetAndDoesNothingOnceTheTargetIsGone) {
    follower->GetTransform().SetPosition({-4, 2, 7});
    target->GetTransform().SetPosition({1, 1, 1});
    AddFollow(R"({"_target": 1, "_x": true, "_y": true, "_z": true, "_xSpeed": 0.5})");
    EXPECT_NEAR(Position().x, -4.0f, 1e-5f) << "nothing before its start";
    Frames(1);
    EXPECT_NEAR(glm::length(Position() - glm::vec3(1, 1, 1)), 0.0f, 1e-5f) << "its start puts it on the target";

    target->GetTransform().SetPosition({3, 1, 1});
    // Two frames at speed 0.5 cover about 0.017 of the 2 units, so the follower is still on its
    // way when the target goes. Standing still afterwards cannot be mistaken for having arrived.
    Frames(2);
    engine::GameObject::Destroy(target);
    Frames(1);
    const glm::vec3 left = Position();
    Frames(30);
    EXPECT_EQ(Position(), left);
    EXPECT_TRUE(log.Errors().empty());
}

}  // namespace
