// The coin's turn: a steady rate in view; out of view it sleeps and, back in view, turns by
// its whole clock at once, so it stands where it would have.
#include <cstring>
#include <vector>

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

// Coins laid out together turn in step, and a turn made for one is kept for the next that
// stands the same: one that stands otherwise, placed between them, must still turn from where
// it stands, and those in step must stay in step to the bit.
TEST_F(SpinnerTest, CoinsInStepAndOutOfStepEachTurnFromWhereTheyStand) {
    auto* camera = Make("Camera")->AddComponent<engine::Camera>();
    camera->SetClipPlanes(0.3f, 50.0f);
    const std::vector<float> startTurns = {0.0f, 0.0f, 40.0f, 0.0f, 40.0f, 75.0f, 0.0f};
    std::vector<engine::Transform*> coins;
    for (float start : startTurns) {
        auto* coin = Make("Coin");
        coin->GetTransform().SetLocalRotation(glm::angleAxis(glm::radians(start), glm::vec3(0, 1, 0)));
        coin->AddComponent<jetline::Spinner>();
        coins.push_back(&coin->GetTransform());
    }

    Frames(30);
    for (std::size_t i = 0; i < coins.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(Turn(*coins[i]), startTurns[i] + DEGREES_PER_SECOND * STEP * 30.0f, 1e-3f);
        for (std::size_t j = 0; j < i; ++j) {
            if (startTurns[j] != startTurns[i]) continue;
            EXPECT_EQ(std::memcmp(&coins[i]->LocalRotation(), &coins[j]->LocalRotation(), sizeof(glm::quat)), 0)
                << "coin " << j << " started alike";
        }
    }
}

}  // namespace
