// A small screen written as a scene file: it loads through the components' fields, works
// (its button clicks), saves back to the same file, and a bad UI field costs one clear line
// and a safe value, never the load.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "common/SceneFixture.h"
#include "engine/runtime/EngineTypes.h"
#include "engine/scene/FileSceneSource.h"
#include "engine/scene/SceneFile.h"
#include "engine/storage/AtomicFile.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UILayout.h"

namespace {

// Checks UI components as they come out of scene files, along two paths. The Menu scene is read
// from this folder through the scene manager, then inspected, tapped and saved back. One-object
// scenes built in LoadOne carry a single faulty field each and go straight to SceneFile::Load,
// after which the log and the resulting component are checked. Both paths need the engine types
// registered first, which the fixture's constructor does.
const std::string DATA = std::string(JETLINE_SOURCE_DIR) + "/tests/data/ui";

class UISceneFileTest : public testing_support::SceneFixture {
protected:
    UISceneFileTest() {
        engine::EngineTypes::Register();
        auto source = std::make_shared<engine::FileSceneSource>();
        // EXPECT, because ASSERT macros cannot be used in a constructor. A failed load is reported
        // here, before the tests that need Menu run into it.
        EXPECT_TRUE(source->Load(DATA));
        runtime.Scenes().SetSource(source);
    }
    // The frame is stepped between asking for the scene and reading the active one. The result is
    // dereferenced unchecked, so it relies on Menu being active by then.
    engine::Scene& LoadMenu() {
        engine::SceneManager::LoadScene("Menu");
        Frames(1);
        return *engine::SceneManager::GetActiveScene();
    }
    // Builds a one-object scene file around a component and loads it into the main scene.
    engine::GameObject* LoadOne(const std::string& type, const std::string& fields) {
        // The type is pasted between quotes, but the fields go in as they are, so callers must
        // pass a complete JSON object such as {"fontSize": 0}.
        const std::string text = R"({"objects": [{"name": "Bad", "components": [{"type": ")" + type +
                                 R"(", "fields": )" + fields + "}]}]}";
        std::string error;
        std::vector<engine::GameObject*> roots;
        const bool loaded =
            engine::SceneFile::Load(nlohmann::ordered_json::parse(text), "bad.scene", MainScene(), error, &roots);
        EXPECT_TRUE(loaded) << error;
        // Null means the load itself failed, so callers check it before using the object.
        return loaded ? roots.at(0) : nullptr;
    }
};

TEST_F(UISceneFileTest, LoadsAScreenWithItsLayoutTextsAndButton) {
    LoadMenu();
    auto* menu = engine::GameObject::Find("Menu");
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->GetComponent<engine::Canvas>()->SortingOrder(), 2);
    auto* start = engine::GameObject::Find("StartText")->GetComponent<engine::Text>();
    EXPECT_EQ(start->GetText(), "TAP TO START");
    EXPECT_EQ(start->FontSize(), 72);
    EXPECT_EQ(start->Color(), glm::vec4(1, 0.9f, 0.2f, 1));
    EXPECT_EQ(engine::GameObject::Find("Label")->GetComponent<engine::Text>()->Alignment(),
              engine::TextAlignment::MIDDLE_LEFT);

    // On the default 540x960 screen the button's 600x160 reference pixels are 300x80.
    auto* next = engine::GameObject::Find("NextButton");
    engine::UILayout::Placement placement;
    ASSERT_TRUE(engine::UILayout::Locate(*next, engine::UILayout::ScreenSize(), placement));
    const glm::vec4 rect = placement.ScreenRect();
    // Centred, the left edge is (540 - 300) / 2 = 120. The comparison is exact, which works
    // because halving these numbers loses nothing in float.
    EXPECT_EQ(rect, glm::vec4(120, 100, 300, 80));

    int clicks = 0;
    next->GetComponent<engine::Button>()->OnClick().AddListener([&] { ++clicks; });
    // Pointer positions count y from the top while layout rects count from the bottom: 960 - 820 =
    // 140 lies within the button's 100..180, and 270 within its 120..420.
    Down(270, 820);  // on the button's label, 140 px from the bottom
    // Press and release each get a frame of their own, and the click is counted only after the
    // second.
    Frames(1);
    Up(270, 820);
    Frames(1);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(UISceneFileTest, SavingTheLoadedScreenGivesTheSameFileBack) {
    engine::Scene& scene = LoadMenu();
    auto original = engine::AtomicFile::Read(DATA + "/scenes/Menu.scene");
    ASSERT_TRUE(original);
    // The whole text is compared, so field order, number formatting and line breaks all have to
    // survive the round trip.
    EXPECT_EQ(engine::SceneFile::SaveText(scene), *original);
}

struct BadField {
    const char* type;
    const char* fields;
    const char* expected;  // part of the one error line
};

TEST_F(UISceneFileTest, ABadUIFieldCostsOneLineAndASafeValue) {
    // The second row stays inside 0..1 but has min.x 0.8 above max.x 0.2, so it reaches the
    // ordering half of the rule. Messages are matched as substrings, so a row may quote just the
    // part that matters.
    const BadField cases[] = {
        {"RectTransform", R"({"anchorMin": [-0.5, 0], "anchorMax": [1.5, 1]})",
         "RectTransform on 'Bad': anchors [-0.5, 0]..[1.5, 1] must lie in 0..1"},
        {"RectTransform", R"({"anchorMin": [0.8, 0.5], "anchorMax": [0.2, 0.5]})", "with min <= max"},
        {"Text", R"({"fontSize": 0})", "Text on 'Bad': fontSize 0 must be 1 or more; using 48."},
        {"Text", R"({"alignment": "CENTRE"})", "Text on 'Bad': unknown alignment 'CENTRE'"},
        {"Canvas", R"({"referenceResolution": [0, 1920]})", "Canvas on 'Bad': referenceResolution [0, 1920] must be positive"},
        {"Canvas", R"({"matchWidthOrHeight": 2})", "Canvas on 'Bad': matchWidthOrHeight 2 must lie in 0..1"},
        {"Canvas", R"({"renderMode": "WORLD"})", "Canvas on 'Bad': unknown renderMode 'WORLD'"},
        {"Canvas", R"({"screenMatchMode": "FIT"})", "Canvas on 'Bad': unknown screenMatchMode 'FIT'"},
    };
    for (const auto& c : cases) {
        // Without this, lines from earlier rows would count towards the single error expected
        // below.
        log.Clear();
        engine::GameObject* object = LoadOne(c.type, c.fields);
        ASSERT_NE(object, nullptr) << c.fields;
        ASSERT_EQ(log.Errors().size(), 1u) << c.fields;
        EXPECT_NE(log.Errors()[0].find(c.expected), std::string::npos) << log.Errors()[0];
        // The component that is present picks the checks, so the table needs no column for them.
        if (auto* rect = object->GetComponent<engine::RectTransform>()) {
            const glm::vec2 min = rect->AnchorMin(), max = rect->AnchorMax();
            EXPECT_TRUE(min.x >= 0 && max.x <= 1 && min.x <= max.x && min.y <= max.y) << c.fields;
        }
        if (auto* text = object->GetComponent<engine::Text>()) {
            EXPECT_EQ(text->FontSize() >= 1, true);
            // Holds for both Text rows: the unknown name falls back to this value, and the row
            // that never mentions alignment has it by default.
            EXPECT_EQ(text->Alignment(), engine::TextAlignment::MIDDLE_CENTER) << c.fields;
        }
        if (auto* canvas = object->GetComponent<engine::Canvas>()) {
            EXPECT_EQ(canvas->GetRenderMode(), engine::RenderMode::SCREEN_SPACE_OVERLAY) << c.fields;
            EXPECT_EQ(canvas->GetScreenMatchMode(), engine::ScreenMatchMode::MATCH_WIDTH_OR_HEIGHT) << c.fields;
            // This screen is half of 1080x1920, where both ratios are 0.5. The open range also
            // rejects a zero, infinite or NaN scale.
            const float scale = canvas->ScaleFactor({540, 960});
            EXPECT_TRUE(scale > 0.0f && scale < 1.0f) << c.fields << ": scale " << scale;
        }
        // Every row loads into the same main scene, so the object is destroyed and a frame stepped
        // before the next "Bad" arrives.
        engine::GameObject::Destroy(object);
        Frames(1);
    }
}

}  // namespace
