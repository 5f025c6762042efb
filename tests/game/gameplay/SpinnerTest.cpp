// The coin's turn: a steady rate in view; out of view it sleeps and, back in view, turns by
// its whole clock at once, so it stands where it would have.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "common/SceneFixture.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "game/gameplay/Spinner.h"

namespace {

constexpr float DEGREES_PER_SECOND = 90.0f;  // the component's default

class SpinnerTest : public testing_support::SceneFixture {
protected:
    // The turn about +y, in degrees.
    static float Turn(const engine::Transform& t) { return glm::degrees(glm::angle(t.LocalRotation())); }
};

TEST_F(SpinnerTest, TurnsEveryFrameInViewAndCatchesUpWhenItComesBack) {
    auto* camera = Make("Camera")->AddComponent<engine::Camera>();
    camera->SetClipPlanes(0.3f, 50.0f);
    auto* near = Make("Near");
    near->AddComponent<jetline::Spinner>();
    auto* far = Make("Far");
    far->GetTransform().SetPosition({0.0f, 0.0f, 200.0f});
    far->AddComponent<jetline::Spinner>();

    Frames(30);
    EXPECT_NEAR(Turn(near->GetTransform()), DEGREES_PER_SECOND * STEP * 30.0f, 1e-3f);
    EXPECT_FLOAT_EQ(Turn(far->GetTransform()), 0.0f) << "nobody saw it, it never turned";

    camera->GetTransform().SetPosition({0.0f, 0.0f, 190.0f});
    Frames(1);
    EXPECT_NEAR(Turn(far->GetTransform()), DEGREES_PER_SECOND * STEP * 31.0f, 1e-3f);
    Frames(1);
    EXPECT_NEAR(Turn(far->GetTransform()), DEGREES_PER_SECOND * STEP * 32.0f, 1e-3f);
}

}  // namespace
