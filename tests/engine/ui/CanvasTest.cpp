/*
 * Checks which canvases a search returns and what a canvas exposes to a field visitor. The fixture
 * builds canvases with a given sorting order, and the tests then move, hide or destroy their
 * objects and search again. A plain search covers the canvases that are shown, over all loaded
 * scenes and the kept objects; with includeHidden set, hidden ones are returned as well.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "common/SceneFixture.h"
#include "engine/core/FieldVisitor.h"
#include "engine/ui/Canvas.h"

namespace {

class CanvasFinding : public testing_support::SceneFixture {
protected:
    // A null scene stands for the main scene, which is looked up at the time of the call.
    engine::Canvas* AddCanvas(const char* name, int order, engine::Scene* scene = nullptr) {
        auto* object = engine::GameObject::Create(name, scene ? scene : &MainScene());
        auto* canvas = object->AddComponent<engine::Canvas>();
        canvas->SetSortingOrder(order);
        return canvas;
    }
    std::vector<engine::Canvas*> Found(bool includeHidden = false) {
        std::vector<engine::Canvas*> out;
        engine::Canvas::FindAll(out, includeHidden);
        return out;
    }
    static bool Has(const std::vector<engine::Canvas*>& list, engine::Canvas* canvas) {
        return std::find(list.begin(), list.end(), canvas) != list.end();
    }
};

}  // namespace

TEST_F(CanvasFinding, FindsCanvasesInEveryLoadedSceneAndTheKeptOne) {
    engine::Canvas* main = AddCanvas("Hud", 1);
    engine::Canvas* extra = AddCanvas("Level", 2, &runtime.Scenes().CreateScene("Level_01"));
    engine::Canvas* kept = AddCanvas("Overlay", 3);
    // The canvas is created in the main scene and then moved out of it, so it is found through the
    // kept objects.
    engine::SceneManager::DontDestroyOnLoad(&kept->GetGameObject());

    const auto found = Found();
    // Together with the three lookups below, the count rules out duplicates as well as omissions.
    EXPECT_EQ(found.size(), 3u);
    EXPECT_TRUE(Has(found, main));
    EXPECT_TRUE(Has(found, extra));
    EXPECT_TRUE(Has(found, kept));
}

TEST_F(CanvasFinding, ShownAndHiddenThroughItsObject) {
    engine::Canvas* canvas = AddCanvas("Hud", 1);
    engine::GameObject* parent = Make("Screens");
    engine::Canvas* child = AddCanvas("Popup", 2);
    // The popup's own object stays active throughout, so whatever hides it comes from the parent.
    child->GetTransform().SetParent(&parent->GetTransform(), false);

    parent->SetActive(false);
    canvas->GetGameObject().SetActive(false);
    EXPECT_FALSE(canvas->IsShown());
    EXPECT_FALSE(child->IsShown()) << "a hidden parent hides the canvas under it";
    EXPECT_TRUE(Found().empty());
    EXPECT_EQ(Found(true).size(), 2u);

    canvas->GetGameObject().SetActive(true);
    // Only the first canvas returns, since the parent of the other is still inactive.
    EXPECT_EQ(Found(), std::vector<engine::Canvas*>{canvas});
}

TEST_F(CanvasFinding, DestroyedCanvasesAreGoneAfterTheFrame) {
    engine::Canvas* canvas = AddCanvas("Hud", 1);
    engine::GameObject::Destroy(&canvas->GetGameObject());
    // The destruction is complete once a frame has run. The search below includes hidden canvases,
    // so one that was merely switched off would still be noticed.
    Frames(1);
    EXPECT_TRUE(Found(true).empty());
}

TEST_F(CanvasFinding, SortingOrderIsASerialisedField) {
    // Records the name and value of 32-bit integer fields and ignores the other kinds. The empty
    // overrides are there because the visitor interface has one overload per field type, and the
    // lists and records are declined by returning false.
    struct Names : engine::FieldVisitor {
        std::vector<std::string> seen;
        int value = 0;
        void Field(std::string_view n, std::int32_t& v) override {
            seen.emplace_back(n);
            value = v;
        }
        void Field(std::string_view, bool&) override {}
        void Field(std::string_view, float&) override {}
        void Field(std::string_view, std::string&) override {}
        void Field(std::string_view, glm::vec2&) override {}
        void Field(std::string_view, glm::vec3&) override {}
        void Field(std::string_view, glm::vec4&) override {}
        void Field(std::string_view, glm::quat&) override {}
        void Field(std::string_view, engine::ObjectRefBase&) override {}
        void Field(std::string_view, engine::AssetRefBase&) override {}
        bool BeginList(std::string_view, std::size_t&) override { return false; }
        void EndList() override {}
        bool BeginRecord(std::string_view) override { return false; }
        void EndRecord() override {}
    } visitor;
    engine::Canvas* canvas = AddCanvas("Hud", 7);
    canvas->VisitFields(visitor);
    EXPECT_EQ(visitor.seen, std::vector<std::string>{"sortingOrder"});
    EXPECT_EQ(visitor.value, 7);
}
