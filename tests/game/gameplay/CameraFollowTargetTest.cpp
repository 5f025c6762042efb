// The camera target: level with the runner along the track, drifting sideways after it at a
// limited speed, still outside a played level.
#include "game/gameplay/GameplayFixture.h"

namespace {

class CameraFollowTargetTest : public testing_support::GameplayFixture {};

TEST_F(CameraFollowTargetTest, DriftsSidewaysAtItsSpeedWithoutOvershootAndMatchesZExactly) {
    Tune().CameraFollowSpeed = 3;
    const float height = CameraTarget().Position().y;
    StartRun();
    // Placed by hand with no finger down, so the runner stays at z 5 and only the target moves.
    PlayerTransform().SetPosition({1, 0, 5});
    float lastX = CameraTarget().Position().x;
    int frames = 0;
    // The cap of 100 frames ends the loop if the target never arrives; the frame count below then
    // fails.
    while (CameraTarget().Position().x < 1.0f && frames < 100) {
        Frames(1);
        ++frames;
        const glm::vec3 target = CameraTarget().Position();
        EXPECT_LE(target.x, 1.0f) << "never past the character";
        // A full step is 3 / 60 = 0.05 units; the last one is cut to the distance left, which
        // prevents an overshoot.
        EXPECT_NEAR(target.x - lastX, std::min(3.0f * STEP, 1.0f - lastX), 1e-5f) << "3 units per second";
        EXPECT_EQ(target.z, 5.0f);
        EXPECT_EQ(target.y, height) << "its height never changes";
        lastX = target.x;
    }
    EXPECT_EQ(frames, 20) << "a unit at 3 per second: a third of a second";
    Frames(10);
    EXPECT_EQ(CameraTarget().Position().x, 1.0f);
}

TEST_F(CameraFollowTargetTest, StraightRunKeepsItsXAndFollowsZ) {
    const float x = CameraTarget().Position().x;
    StartRun();
    Down();
    for (int i = 0; i < 60; ++i) {
        Frames(1);
        // Exact equality on each frame means the target takes the runner's place of that same
        // frame, not of the one before.
        EXPECT_EQ(CameraTarget().Position().z, PlayerTransform().Position().z);
        EXPECT_EQ(CameraTarget().Position().x, x);
    }
    EXPECT_GT(CameraTarget().Position().z, 5.0f);
}

TEST_F(CameraFollowTargetTest, StaysPutInTheMenuAndAfterTheLevelEnds) {
    const glm::vec3 start = CameraTarget().Position();
    PlayerTransform().SetPosition({1, 0, 5});
    Frames(30);
    EXPECT_EQ(CameraTarget().Position(), start) << "menu";

    StartRun();
    // One played frame lets the target leave its menu position, so the place recorded after the
    // failure is one it reached by following.
    Frames(1);
    Game().LevelFailed();
    const glm::vec3 ended = CameraTarget().Position();
    // Both x and z change, so following along either axis would show.
    PlayerTransform().SetPosition({-1, 0, 12});
    Frames(30);
    EXPECT_EQ(CameraTarget().Position(), ended) << "after the end";
}

TEST_F(CameraFollowTargetTest, MainCameraHangsFromTheTarget) {
    auto* camera = engine::GameObject::Find("Main Camera");
    ASSERT_NE(camera, nullptr);
    // As a child of the target, the camera moves along with it.
    EXPECT_EQ(camera->GetTransform().Parent(), &CameraTarget());
}

}  // namespace
