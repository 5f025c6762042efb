// The game's screens laid out as the shipped game scene shows them, at phone shapes and at
// landscape desktop windows, without a window: in every game state each element shown stays
// whole on the screen and clear of every other element shown with it, except a child over its
// own parent (which it must stay inside, when the parent is a panel or a button) and a
// backdrop that covers the whole screen. A text is measured as its line is drawn, with the
// game's font, so a label too long for its panel is caught as well as a panel off screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/render/Font.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAlignment.h"
#include "engine/ui/UILayout.h"
#include "game/common/GameSceneFixture.h"
#include "game/flow/GameManager.h"

namespace {

using jetline::Dependencies;

// A drawn element: its box in screen pixels (x, y, width, height from the bottom-left).
struct Element {
    std::string path;
    const engine::GameObject* object;
    glm::vec4 box;
    bool panel;  // an image or a button, whose children must stay inside it
};

constexpr float SLACK = 0.5f;  // pixels: rounding of the layout, not a fault

bool Overlap(const glm::vec4& a, const glm::vec4& b) {
    return std::min(a.x + a.z, b.x + b.z) - std::max(a.x, b.x) > SLACK &&
           std::min(a.y + a.w, b.y + b.w) - std::max(a.y, b.y) > SLACK;
}
bool Inside(const glm::vec4& inner, const glm::vec4& outer) {
    return inner.x >= outer.x - SLACK && inner.y >= outer.y - SLACK && inner.x + inner.z <= outer.x + outer.z + SLACK &&
           inner.y + inner.w <= outer.y + outer.w + SLACK;
}
bool IsAncestor(const engine::GameObject& ancestor, const engine::GameObject& of) {
    for (const engine::Transform* t = of.GetTransform().Parent(); t; t = t->Parent()) {
        if (&t->GetGameObject() == &ancestor) return true;
    }
    return false;
}
std::string Show(const glm::vec4& r) { return fmt::format("({:.0f},{:.0f} {:.0f}x{:.0f})", r.x, r.y, r.z, r.w); }

class ScreenLayoutTest : public testing_support::GameSceneFixture {
protected:
    ~ScreenLayoutTest() override { engine::Input::SetScreenSize(540, 960); }

    jetline::GameManager& Game() { return *Dependencies::GameManager(); }

    engine::Text* TextNamed(const std::string& name) {
        engine::Scene* scene = engine::SceneManager::GetSceneByName("GameScene");
        if (!scene) return nullptr;
        for (const auto& object : scene->Objects()) {
            if (object->Name() == name && !object->IsDestroyed()) return object->GetComponent<engine::Text>();
        }
        return nullptr;
    }

    // The widest texts the counters show: a coin count short form and the debug level label.
    void WidestCounters() {
        Game().AddCoins(999999 - Game().Coins().Value());  // "1000.0K"
        if (engine::Text* level = TextNamed("LevelText")) level->SetText("Debug Level");
    }

    // The drawn line of a text inside its rect, as the canvas renderer places it.
    glm::vec4 LineBox(const engine::Text& text, const engine::UILayout::Placement& placement) {
        const int pixels = std::max(1, static_cast<int>(std::lround(text.FontSize() * placement.canvasScale)));
        auto& font = _fonts[pixels];
        if (!font) {
            std::string error;
            font = engine::Font::Open(engine::Font::FindBundled(engine::Font::DEFAULT_FONT_FILE), pixels, error);
            EXPECT_NE(font, nullptr) << error;
            if (!font) return placement.ScreenRect();
        }
        std::vector<unsigned char> coverage;
        int width = 0;
        font->Rasterise(text.GetText(), coverage, width);
        const glm::vec2 line = glm::vec2(static_cast<float>(width), static_cast<float>(font->LineHeight())) *
                               (placement.scale / (static_cast<float>(pixels) / static_cast<float>(text.FontSize())));
        const glm::vec4 rect = placement.ScreenRect();
        return {rect.x + (rect.z - line.x) * engine::HorizontalShare(text.Alignment()),
                rect.y + (rect.w - line.y) * engine::VerticalShare(text.Alignment()), line};
    }

    // Every element drawn now on the screen-space canvases shown.
    std::vector<Element> Shown(const glm::vec2& screen) {
        std::vector<engine::Canvas*> canvases;
        engine::Canvas::FindAll(canvases);
        std::vector<Element> shown;
        for (const engine::Canvas* canvas : canvases) {
            if (canvas->IsWorldSpace()) continue;
            engine::UILayout::Walk(*canvas, screen, [&](engine::GameObject& object, const engine::UILayout::Placement& p) {
                const auto* graphic = object.GetComponent<engine::Graphic>();
                if (!graphic || !graphic->Enabled() || graphic->DrawColor().a <= 0.0f) return;
                std::string path = object.Name();
                for (const engine::Transform* t = object.GetTransform().Parent(); t; t = t->Parent())
                    path = t->GetGameObject().Name() + "/" + path;
                if (const auto* text = dynamic_cast<const engine::Text*>(graphic)) {
                    if (!text->GetText().empty()) shown.push_back({path, &object, LineBox(*text, p), false});
                    return;
                }
                shown.push_back({path, &object, p.ScreenRect(), true});
            });
        }
        return shown;
    }

    // Every fault of the layout drawn now, one line each.
    void ExpectWhole(const std::string& where) {
        const glm::vec2 screen = engine::UILayout::ScreenSize();
        const glm::vec4 whole(0.0f, 0.0f, screen);
        const std::vector<Element> shown = Shown(screen);
        ASSERT_FALSE(shown.empty()) << where;
        auto backdrop = [&](const Element& e) { return e.panel && Inside(whole, e.box); };
        for (std::size_t i = 0; i < shown.size(); ++i) {
            const Element& a = shown[i];
            EXPECT_TRUE(Inside(a.box, whole)) << where << ": " << a.path << " " << Show(a.box) << " leaves the screen";
            for (std::size_t j = i + 1; j < shown.size(); ++j) {
                const Element& b = shown[j];
                if (IsAncestor(*a.object, *b.object) || IsAncestor(*b.object, *a.object)) {
                    const Element& parent = IsAncestor(*a.object, *b.object) ? a : b;
                    const Element& child = &parent == &a ? b : a;
                    if (parent.panel && child.object->GetTransform().Parent() == &parent.object->GetTransform()) {
                        EXPECT_TRUE(Inside(child.box, parent.box)) << where << ": " << child.path << " "
                                                                   << Show(child.box) << " spills out of its parent "
                                                                   << Show(parent.box);
                    }
                    continue;
                }
                if (backdrop(a) || backdrop(b)) continue;
                EXPECT_FALSE(Overlap(a.box, b.box))
                    << where << ": " << a.path << " " << Show(a.box) << " overlaps " << b.path << " " << Show(b.box);
            }
        }
    }

    std::map<int, std::unique_ptr<engine::Font>> _fonts;
};

struct ScreenShape {
    int width, height;
};

TEST_F(ScreenLayoutTest, EveryScreenShowsEachElementWholeAndApartAtPhoneAndDesktopShapes) {
    const ScreenShape shapes[] = {{540, 960}, {720, 1280}, {1080, 1920}, {1280, 720}, {2560, 1080}};
    for (const ScreenShape& shape : shapes) {
        const std::string size = fmt::format("{}x{}", shape.width, shape.height);
        SCOPED_TRACE(size);
        engine::Input::SetScreenSize(shape.width, shape.height);
        StartGameScene();
        ASSERT_TRUE(Game().IsMenu());
        WidestCounters();
        // The call to action pulses: check the whole swing, at its largest too.
        for (int frame = 0; frame < 48 && !HasFailure(); frame += 4) {
            ExpectWhole(size + " menu, frame " + std::to_string(frame));
            Frames(4);
        }
        Game().StartGame();
        Frames(2);
        ExpectWhole(size + " running");
        Game().LevelFailed();
        Frames(2);
        ExpectWhole(size + " failed");

        Game().RetryLevel();
        Frames(3);
        WidestCounters();
        Game().StartGame();
        Frames(2);
        Game().LevelCompleted();
        Frames(2);
        ExpectWhole(size + " completed");
        if (HasFailure()) break;  // one shape's faults are enough to read
    }
}

}  // namespace
