// The game's screens in the shipped game scene: which canvases each state shows, the start
// touch through the event system, the end buttons reloading the scene, the level label, the
// coin counter's short forms and the subscriptions ending with the component.
#include <gmock/gmock.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/core/Application.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UILayout.h"
#include "game/common/GameSceneFixture.h"
#include "game/flow/GameManager.h"
#include "game/ui/UI.h"
#include "kit/Core/Subject.h"

namespace {

using jetline::Dependencies;
using jetline::GameState;
using testing::ElementsAre;
using testing::ElementsAreArray;

// The canvases of the shipped scene, in the order the tests list their visibility.
const std::vector<std::string> CANVASES = {"MenuCanvas",  "GameCanvas",   "LevelCompletedCanvas",
                                           "LevelFailedCanvas", "CoinsCanvas", "LevelCanvas"};

class UITest : public testing_support::GameSceneFixture {
protected:
    UITest() : _wasDevelopmentBuild(engine::Application::IsDevelopmentBuild()) {}
    ~UITest() override { engine::Application::SetDevelopmentBuild(_wasDevelopmentBuild); }

    jetline::GameManager& Game() { return *Dependencies::GameManager(); }

    // Any object of the loaded game scene by name, shown or not.
    engine::GameObject& Object(const std::string& name) {
        engine::Scene* scene = engine::SceneManager::GetSceneByName("GameScene");
        EXPECT_NE(scene, nullptr);
        if (scene) {
            for (const auto& object : scene->Objects()) {
                if (object->Name() == name && !object->IsDestroyed()) return *object;
            }
        }
        ADD_FAILURE() << "no object " << name << " in the game scene";
        return *Make("missing " + name);
    }
    std::string TextOf(const std::string& name) { return Object(name).GetComponent<engine::Text>()->GetText(); }

    // The names of the canvases shown now, in CANVASES order.
    std::vector<std::string> Shown() {
        std::vector<std::string> shown;
        for (const auto& name : CANVASES) {
            if (Object(name).ActiveSelf()) shown.push_back(name);
        }
        return shown;
    }

    // Down and up at the centre of an element, as a finger would, in screen pixels from the top.
    void Tap(const std::string& name) {
        engine::UILayout::Placement placement;
        ASSERT_TRUE(engine::UILayout::Locate(Object(name), engine::UILayout::ScreenSize(), placement)) << name;
        const glm::vec4 rect = placement.ScreenRect();
        const float x = rect.x + rect.z / 2;
        const float y = engine::UILayout::ScreenSize().y - (rect.y + rect.w / 2);
        Down(x, y);
        Frames(1);
        Up(x, y);
        Frames(1);
    }

    // Sets the coin count through the manager, the way gameplay changes it.
    void SetCoins(std::int32_t coins) {
        // Steps no larger than an int can hold; the manager saturates, so each one moves closer.
        for (int step = 0; step < 3 && Game().Coins().Value() != coins; ++step) {
            const long long delta = static_cast<long long>(coins) - Game().Coins().Value();
            Game().AddCoins(static_cast<std::int32_t>(std::clamp<long long>(delta, INT32_MIN, INT32_MAX)));
        }
        ASSERT_EQ(Game().Coins().Value(), coins);
    }

    template <class T>
    static std::size_t Observers(const OrvikGameKit::Core::IBehaviorSubject<T>& subject) {
        return dynamic_cast<const OrvikGameKit::Core::Subject<T>&>(subject).ObserverCount();
    }

private:
    bool _wasDevelopmentBuild;
};

TEST_F(UITest, EachStateShowsItsScreensAndTheFinalStretchKeepsWhateverIsShown) {
    StartGameScene();
    struct Step {
        const char* move;
        void (jetline::GameManager::*call)();
        std::vector<std::string> shown;
    };
    const std::vector<Step> steps = {
        {"scene start: MENU", nullptr, {"MenuCanvas", "CoinsCanvas", "LevelCanvas"}},
        {"FINAL from the menu switches nothing", &jetline::GameManager::Final, {"MenuCanvas", "CoinsCanvas", "LevelCanvas"}},
        {"GAME", &jetline::GameManager::StartGame, {"GameCanvas", "CoinsCanvas", "LevelCanvas"}},
        {"FINAL keeps the running screen", &jetline::GameManager::Final, {"GameCanvas", "CoinsCanvas", "LevelCanvas"}},
        {"LEVEL_COMPLETED hides the counter", &jetline::GameManager::LevelCompleted, {"LevelCompletedCanvas", "LevelCanvas"}},
        {"LEVEL_FAILED shows it again", &jetline::GameManager::LevelFailed, {"LevelFailedCanvas", "CoinsCanvas", "LevelCanvas"}},
        {"GAME again", &jetline::GameManager::StartGame, {"GameCanvas", "CoinsCanvas", "LevelCanvas"}},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.move);
        if (step.call) (Game().*step.call)();
        EXPECT_THAT(Shown(), ElementsAreArray(step.shown));
    }
}

TEST_F(UITest, TheLevelLabelsVisibilityIsLeftAsTheSceneSetsIt) {
    StartGameScene();
    Object("LevelCanvas").SetActive(false);
    Game().StartGame();
    Game().LevelFailed();
    EXPECT_THAT(Shown(), ElementsAre("LevelFailedCanvas", "CoinsCanvas"));
}

// Anywhere on the menu starts the level, the counter and label included: they let the touch through.
TEST_F(UITest, TheFingerLandingOnTheStartImageStartsTheLevel) {
    const struct {
        const char* where;
        float x, y;
    } touches[] = {{"centre", 270, 480}, {"on the call to action", 270, 760}, {"on the coin counter", 470, 45},
                   {"on the level label", 270, 45}, {"bottom corner", 5, 955}};
    for (const auto& touch : touches) {
        SCOPED_TRACE(touch.where);
        StartGameScene();
        ASSERT_TRUE(Game().IsMenu());
        int starts = 0;
        auto observer = Game().State().Subscribe([&](const GameState& state) { starts += state == GameState::GAME; });
        Down(touch.x, touch.y);
        Frames(1);
        EXPECT_TRUE(Game().IsGame()) << "on the pointer-down, before the finger lifts";
        EXPECT_THAT(Shown(), ElementsAre("GameCanvas", "CoinsCanvas", "LevelCanvas"));
        Up(touch.x, touch.y);
        Frames(1);
        EXPECT_EQ(starts, 1) << "one start per touch";
        observer->Dispose();
    }
}

TEST_F(UITest, TouchesOnAnEndScreenDoNotRestartTheRun) {
    StartGameScene();
    Game().StartGame();
    Game().LevelFailed();
    Down(270, 480);
    Frames(1);
    Up(270, 480);
    Frames(1);
    EXPECT_TRUE(Game().IsLevelFailed()) << "the start image is hidden with the menu";
}

TEST_F(UITest, TheEndButtonsReloadTheGameSceneOnTheSavedLevel) {
    const struct {
        const char* name;
        void (jetline::GameManager::*end)();
        const char* button;
        std::int32_t level;
        const char* label;
    } cases[] = {{"next after a win", &jetline::GameManager::LevelCompleted, "NextButton", 3, "Level 3"},
                 {"retry after a loss", &jetline::GameManager::LevelFailed, "RetryButton", 2, "Level 2"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteSave(R"({"Level":2,"Coins":1500})");
        StartGameScene();
        Game().StartGame();
        Game().Final();
        (Game().*c.end)();
        const int before = Game().GetInstanceID();
        Tap(c.button);
        Frames(2);
        ASSERT_NE(Game().GetInstanceID(), before) << "a new game scene";
        EXPECT_TRUE(Game().IsMenu());
        EXPECT_EQ(Game().CurrentLevelIndex().Value(), c.level);
        EXPECT_THAT(Shown(), ElementsAre("MenuCanvas", "CoinsCanvas", "LevelCanvas"));
        EXPECT_EQ(TextOf("LevelText"), c.label);
        EXPECT_EQ(TextOf("CoinsText"), "1.5K");
    }
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

TEST_F(UITest, TheLevelLabelReadsTheIndexAsItIsOrDebugLevelInADevelopmentBuild) {
    const struct {
        bool development;
        bool useDebugLevel;
        std::int32_t level;
        const char* label;
    } cases[] = {{false, false, 0, "Level 0"}, {false, false, 7, "Level 7"}, {true, false, 12, "Level 12"},
                 {true, true, 0, "Debug Level"}, {true, true, 7, "Debug Level"}, {false, true, 7, "Level 7"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.label) + (c.development ? " dev" : " release") +
                     (c.useDebugLevel ? " debug level" : ""));
        engine::Application::SetDevelopmentBuild(c.development);
        engine::Resources::Load<jetline::SceneSettings>("SceneSettings")->UseDebugLevel = c.useDebugLevel;
        WriteSave(R"({"Level":)" + std::to_string(c.level) + R"(,"Coins":0})");
        StartGameScene();
        EXPECT_EQ(TextOf("LevelText"), c.label);
    }
}

TEST_F(UITest, TheLevelLabelFollowsTheIndexWhenALevelIsWon) {
    StartGameScene();
    EXPECT_EQ(TextOf("LevelText"), "Level 0");
    Game().StartGame();
    Game().Final();
    Game().LevelCompleted();
    EXPECT_EQ(TextOf("LevelText"), "Level 1");
}

TEST_F(UITest, TheCoinCounterShortensThousandsMillionsAndBillionsWithoutChangingUnitOnRounding) {
    StartGameScene();
    const struct {
        std::int32_t coins;
        const char* text;
    } cases[] = {
        {0, "0"},           {999, "999"},          {1000, "1.0K"},        {1250, "1.3K"},
        {1500, "1.5K"},     {999999, "1000.0K"},   {1000000, "1.0M"},     {2500000, "2.5M"},
        {999999999, "1000.0M"}, {1000000000, "1.0B"}, {INT32_MAX, "2.1B"}, {-5, "-5"},
        {-1500, "-1500"},   {INT32_MIN, "-2147483648"}, {10, "10"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.coins);
        SetCoins(c.coins);
        EXPECT_EQ(TextOf("CoinsText"), c.text);
    }
}

TEST(UICoinText, QuotientsRoundAsTheirDecimalFormReadsWithHalvesUp) {
    // Every count that a float holds exactly and whose quotient has at most six significant
    // digits, in each unit: the float quotient reads back as that decimal, so the text must be
    // the decimal rounded half up. The floats of ties such as 1.05 sit just under the midpoint;
    // a rounding of the float itself drops them.
    struct Unit {
        std::int32_t unit;
        const char* suffix;
        std::int32_t step;  // counts of this step have a quotient of at most six digits
        std::int32_t last;
    };
    const Unit units[] = {
        {1000, "K", 1, 999999},
        {1000000, "M", 1000, 999999999},
        {1000000000, "B", 1000000, INT32_MAX},
    };
    int wrong = 0;
    for (const Unit& u : units) {
        for (std::int64_t coins = u.unit; coins <= u.last; coins += u.step) {
            if (static_cast<std::int64_t>(static_cast<float>(coins)) != coins) continue;
            const std::int64_t thousandths = coins / u.step;  // the quotient x 1000, exactly
            const std::int64_t tenths = (thousandths + 50) / 100;
            const std::string expected = fmt::format("{}.{}{}", tenths / 10, tenths % 10, u.suffix);
            jetline::UI::CoinText text{};
            const std::string got(text.data(), jetline::UI::FormatCoins(static_cast<std::int32_t>(coins), text));
            if (got != expected && ++wrong <= 5) ADD_FAILURE() << coins << " reads " << got << ", not " << expected;
        }
    }
    EXPECT_EQ(wrong, 0);
}

TEST_F(UITest, TheStartTextPulsesToOneAndAHalfAndBackForEver) {
    StartGameScene();
    const engine::Transform& text = Object("StartText").GetTransform();
    // Turning points over a bit more than two cycles of 0.7 s out and 0.7 s back.
    std::vector<float> turns;
    float last = text.LocalScale().x;
    bool rising = true;
    for (float t = 0; t < 4 * jetline::UI::START_TEXT_PULSE_SECONDS + 0.1f; t += STEP) {
        Frames(1);
        const glm::vec3 scale = text.LocalScale();
        ASSERT_FLOAT_EQ(scale.y, scale.x);
        ASSERT_FLOAT_EQ(scale.z, scale.x);
        if (rising != (scale.x >= last)) {
            turns.push_back(last);
            rising = !rising;
        }
        last = scale.x;
    }
    ASSERT_EQ(turns.size(), 4u);
    for (std::size_t i = 0; i < turns.size(); ++i) {
        SCOPED_TRACE(i);
        // The far end is flat under the easing; the near end is steep, so a step may miss it a little.
        if (i % 2 == 0) EXPECT_NEAR(turns[i], 1.5f, 0.005f);
        else EXPECT_NEAR(turns[i], 1.0f, 0.03f);
    }
}

TEST_F(UITest, SubscriptionsEndWithTheComponentSoNoCallbackReachesIt) {
    StartGameScene();
    auto& game = Game();
    const std::size_t states = Observers(game.State());
    const std::size_t coins = Observers(game.Coins());
    const std::size_t levels = Observers(game.CurrentLevelIndex());
    engine::GameObject::Destroy(&Object("UI"));
    Frames(1);
    EXPECT_EQ(Observers(game.State()), states - 1);
    EXPECT_EQ(Observers(game.Coins()), coins - 1);
    EXPECT_EQ(Observers(game.CurrentLevelIndex()), levels - 1);
    // With the screens' driver gone the screens stay as they were.
    game.StartGame();
    game.AddCoins(5000);
    EXPECT_THAT(Shown(), ElementsAre("MenuCanvas", "CoinsCanvas", "LevelCanvas"));
    EXPECT_EQ(TextOf("CoinsText"), "0");
}

TEST_F(UITest, AReloadedSceneDrivesOnlyItsOwnScreens) {
    StartGameScene();
    const std::size_t subscribers = Observers(Game().State());
    Game().StartGame();
    Game().LevelFailed();
    Game().RetryLevel();
    Frames(3);
    EXPECT_EQ(Observers(Game().State()), subscribers) << "the new scene's own, nothing left from the old one";
    Game().StartGame();
    EXPECT_THAT(Shown(), ElementsAre("GameCanvas", "CoinsCanvas", "LevelCanvas"));
    EXPECT_TRUE(log.Errors().empty());
}

}  // namespace
