// The running screen's steering hint in the shipped game scene: it stays while the player only
// holds the finger down, fades out after the first sideways slide and is gone for the rest of
// the level; a reload of the scene shows it again.
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/gameplay/GameplayFixture.h"
#include "game/ui/SteerHint.h"

namespace {

class SteerHintTest : public testing_support::GameplayFixture {
protected:
    // Shown or not: the running screen is hidden in the menu.
    engine::GameObject* Hint() {
        engine::Scene* scene = engine::SceneManager::GetSceneByName("GameScene");
        if (!scene) return nullptr;
        for (const auto& object : scene->Objects()) {
            if (object->Name() == "HintPanel" && !object->IsDestroyed()) return object.get();
        }
        return nullptr;
    }
    float TextAlpha() { return Hint()->GetComponentInChildren<engine::Text>(true)->Color().a; }
};

TEST_F(SteerHintTest, FadesOutAfterTheFirstSteerAndStaysGoneForTheLevel) {
    ASSERT_NE(Hint(), nullptr);
    ASSERT_NE(Hint()->GetComponent<jetline::SteerHint>(), nullptr);
    const float shown = TextAlpha();
    const float panel = Hint()->GetComponent<engine::Image>()->Color().a;
    ASSERT_GT(shown, 0.5f);

    StartRun();
    Down(270, 600);
    Frames(60);  // holding without sliding is no steer
    EXPECT_TRUE(Hint()->ActiveInHierarchy());
    EXPECT_FLOAT_EQ(TextAlpha(), shown);

    Move(300, 600);
    Frames(1);
    Move(300, 600);
    Frames(14);  // a quarter of a second into the fade
    EXPECT_TRUE(Hint()->ActiveSelf());
    EXPECT_LT(TextAlpha(), shown * 0.8f);
    EXPECT_GT(TextAlpha(), shown * 0.2f);
    EXPECT_LT(Hint()->GetComponent<engine::Image>()->Color().a, panel) << "the panel fades with its text";

    Frames(20);
    EXPECT_FALSE(Hint()->ActiveSelf()) << "gone once faded";
    Up(300, 600);
    Down(300, 600);
    Move(200, 600);
    Frames(30);
    EXPECT_FALSE(Hint()->ActiveSelf()) << "a later steer does not bring it back";

    Game().RetryLevel();
    Frames(3);
    ASSERT_NE(Hint(), nullptr);
    EXPECT_TRUE(Hint()->ActiveSelf()) << "the reloaded scene shows it again";
    EXPECT_FLOAT_EQ(TextAlpha(), shown);
    EXPECT_TRUE(log.Errors().empty());
}

}  // namespace
