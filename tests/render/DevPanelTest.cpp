// The developer panel in a real window under the offscreen driver: F1 shows and hides it
// in development builds, a click on it stays away from the game while one beside it plays,
// and every kind of field a shipped component declares is drawn without a complaint.
#include "engine/core/Application.h"
#include "engine/core/Input.h"
#include "engine/platform/DevPanel.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "render/RenderFixture.h"
#include "render/SdlEvents.h"

namespace {

using testing_support::Key;
using testing_support::Mouse;
using testing_support::Near;

class DevPanelTest : public testing_support::RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        engine::Application::SetDevelopmentBuild(true);
        MakeCamera({0, 0, -5}, glm::vec3(0.0f));
        ASSERT_NE(window->Panel(), nullptr);
    }
    void TearDown() override {
        engine::Application::SetDevelopmentBuild(false);
        RenderFixture::TearDown();
    }
    // A press and release at window point (x, y), one frame apart; true when the game saw it.
    bool GameSeesPress(int x, int y) {
        Mouse(SDL_MOUSEMOTION, x, y);
        Frames(2);  // the panel learns where the pointer hovers in the frame after
        Mouse(SDL_MOUSEBUTTONDOWN, x, y);
        Frames(1);
        const bool seen = engine::Input::GetPointer();
        Mouse(SDL_MOUSEBUTTONUP, x, y);
        Frames(1);
        return seen;
    }
};

TEST_F(DevPanelTest, F1ShowsAndHidesItOverTheFrame) {
    const glm::ivec3 sky = Capture().At(WIDTH / 4, HEIGHT - 20);
    Key(SDLK_F1);
    Frames(1);
    EXPECT_TRUE(window->Panel()->IsShown());
    EXPECT_FALSE(Near(Capture().At(WIDTH / 4, HEIGHT - 20), sky, 12)) << "the panel covers the top left";
    Key(SDLK_F1);
    Frames(1);
    EXPECT_FALSE(window->Panel()->IsShown());
    EXPECT_TRUE(Near(Capture().At(WIDTH / 4, HEIGHT - 20), sky));

    engine::Application::SetDevelopmentBuild(false);
    Key(SDLK_F1);
    Frames(1);
    EXPECT_FALSE(window->Panel()->IsShown()) << "a release build has no panel";
}

TEST_F(DevPanelTest, AClickOnThePanelNeverReachesTheGame) {
    window->Panel()->SetShown(true);
    EXPECT_FALSE(GameSeesPress(10, 30)) << "on the panel's window";
    EXPECT_TRUE(GameSeesPress(WIDTH - 4, HEIGHT - 4)) << "beside it";
    window->Panel()->SetShown(false);
    EXPECT_TRUE(GameSeesPress(10, 30)) << "shut, it takes nothing";
}

TEST_F(DevPanelTest, DrawsTheFieldsOfAPickedObject) {
    engine::GameObject* label = Make("Label");
    label->AddComponent<engine::Canvas>();
    label->AddComponent<engine::RectTransform>();
    label->AddComponent<engine::Text>()->SetText("hello");
    MakeShape(engine::PrimitiveType::BOX, {0, 0, 0}, {1, 0, 0, 1});
    window->Panel()->SetShown(true);
    window->Panel()->Select(label);
    Frames(3);
    Capture();
    window->Panel()->Select(nullptr);
    Frames(1);
    EXPECT_TRUE(log.Errors().empty());
}

}  // namespace
