// Pointer events through the engine as it runs: scripted Down/Up (pixels from the top, as the
// fixture takes them) on a 540x960 screen with a 1080x1920 canvas, so every reference pixel
// is half a screen pixel.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/SceneFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {

// Builds canvases and boxes at known places and lets their listeners write lines into events. The
// tests then compare that list, so it shows both which listeners ran and in what order.
class EventSystemTest : public testing_support::SceneFixture {
protected:
    engine::Canvas* MakeCanvas(const char* name, int order = 0) {
        auto* canvas = Make(name)->AddComponent<engine::Canvas>();
        canvas->SetSortingOrder(order);
        return canvas;
    }
    // A box in reference pixels from the canvas's bottom-left corner.
    engine::GameObject* MakeBox(const char* name, engine::GameObject* parent, glm::vec2 min, glm::vec2 size) {
        // With both anchors and the pivot at the bottom-left corner, the anchored position is the
        // box's own lower-left corner and the size delta its full size. A box at 700 with width
        // 300 thus spans reference x 700..1000, which is screen x 350..500.
        engine::GameObject* object = Make(name, parent);
        auto* rect = object->AddComponent<engine::RectTransform>();
        rect->SetAnchors({0, 0}, {0, 0});
        rect->SetPivot({0, 0});
        rect->SetAnchoredPosition(min);
        rect->SetSizeDelta(size);
        return object;
    }
    engine::Button* MakeButton(const char* name, engine::GameObject* parent, glm::vec2 min = {100, 100},
                               glm::vec2 size = {400, 200}) {
        auto* button = MakeBox(name, parent, min, size)->AddComponent<engine::Button>();
        // The lambda keeps the pointer, not a copy of the text, so name must outlive the button;
        // the callers pass string literals.
        button->OnClick().AddListener([this, name] { events.push_back(std::string(name) + ":click"); });
        return button;
    }
    // Records every trigger event on the object as "name:down@x,y" and the like.
    engine::EventTrigger* Record(engine::GameObject& object) {
        auto* trigger = object.AddComponent<engine::EventTrigger>();
        // The name is copied now, and each listener gets its own copy, so a listener needs no
        // access to the object when it writes its line.
        const std::string name = object.Name();
        auto add = [&](engine::EventTriggerType type, const char* label) {
            trigger->AddListener(type, [this, name, label](const engine::PointerEventData& d) {
                // Positions are cut to whole pixels, which keeps the expected texts free of
                // decimals. A line reads like Start:down@100,110 pressed Start, with a dash when
                // no object is pressed.
                events.push_back(name + ":" + label + "@" + std::to_string(int(d.Position.x)) + "," +
                                 std::to_string(int(d.Position.y)) + " pressed " +
                                 (d.PressedObject ? d.PressedObject->Name() : std::string("-")));
            });
        };
        add(engine::EventTriggerType::POINTER_DOWN, "down");
        add(engine::EventTriggerType::POINTER_UP, "up");
        add(engine::EventTriggerType::POINTER_CLICK, "click");
        return trigger;
    }
    // Down, a frame held, up; at screen pixels from the top-left.
    void Tap(float x, float y) { Tap(x, y, x, y); }
    // Scripted input takes effect when a frame runs, so frames must follow both the press and the
    // release. After the last one, the up and click listeners have run and the caller can read
    // events.
    void Tap(float x, float y, float upX, float upY) {
        Down(x, y);
        Frames(2);
        Up(upX, upY);
        Frames(1);
    }
    engine::EventSystem& Events() { return runtime.GetEventSystem(); }
};

// The button covers reference (100..500, 100..300): screen x 50..250, y from the top 810..910.
TEST_F(EventSystemTest, AButtonClicksWhenThePointerGoesDownAndUpOnIt) {
    engine::Canvas* canvas = MakeCanvas("Hud");
    engine::Button* button = MakeButton("Play", &canvas->GetGameObject());
    Frames(1);

    Down(100, 850);
    Frames(1);
    EXPECT_TRUE(button->IsPressed());
    EXPECT_TRUE(events.empty()) << "no click before the pointer comes up";
    Frames(3);
    // The release is at another point than the press but still on the button, so a small movement
    // does not cost the click.
    Up(120, 860);
    Frames(1);
    EXPECT_FALSE(button->IsPressed());
    EXPECT_EQ(events, std::vector<std::string>{"Play:click"});
}

// Both points are in screen pixels from the top-left, as Tap takes them.
struct MissCase {
    const char* name;
    float downX, downY, upX, upY;
};

TEST_F(EventSystemTest, NoClickUnlessDownAndUpAreBothOnTheButton) {
    // In the third row x 400 lies on the other button, which covers screen x 350..500 at the same
    // height, so neither button may click. In the last row x 250 is the button's right edge, 500
    // reference pixels halved, and that edge no longer belongs to it.
    const MissCase cases[] = {
        {"up outside", 100, 850, 400, 100},
        {"down outside, up on it", 400, 100, 100, 850},
        {"down on it, up on the other button", 100, 850, 400, 850},
        {"up on the edge just past it", 100, 850, 250, 850},
    };
    engine::Canvas* canvas = MakeCanvas("Hud");
    engine::Button* button = MakeButton("Play", &canvas->GetGameObject());
    MakeButton("Other", &canvas->GetGameObject(), {700, 100}, {300, 200});
    Frames(1);
    for (const auto& c : cases) {
        events.clear();
        Tap(c.downX, c.downY, c.upX, c.upY);
        EXPECT_TRUE(events.empty()) << c.name << ": " << (events.empty() ? "" : events[0]);
        EXPECT_FALSE(button->IsPressed()) << c.name << ": the press ends wherever the pointer comes up";
    }
}

// The expected text is the name of the touch area, not of its canvas.
struct StackCase {
    const char* name;
    int lowerOrder, upperOrder;
    const char* expected;
};

// Two full-screen touch areas in two canvases: the higher sorting order is on top whichever
// canvas was made first; equal orders leave the one made later on top.
TEST_F(EventSystemTest, TheTopmostCanvasTakesThePointer) {
    // The first two rows swap the orders while the creation order stays the same, so neither can
    // pass on creation order alone. With -3 and -1 the second is above, since -1 is the larger
    // number.
    const StackCase cases[] = {
        {"second above", 0, 5, "Second"},
        {"first above", 5, 0, "First"},
        {"negative orders", -3, -1, "Second"},
        {"equal orders: the later one", 2, 2, "Second"},
    };
    for (const auto& c : cases) {
        events.clear();
        engine::Canvas* first = MakeCanvas("FirstCanvas", c.lowerOrder);
        engine::Canvas* second = MakeCanvas("SecondCanvas", c.upperOrder);
        // Each area fills its canvas, so the tap in the middle of the screen lies on both and only
        // the stacking decides.
        for (auto [name, canvas] : {std::pair{"First", first}, std::pair{"Second", second}}) {
            engine::GameObject* area = MakeBox(name, &canvas->GetGameObject(), {0, 0}, {1080, 1920});
            area->AddComponent<engine::Image>();
            Record(*area);
        }
        Frames(1);
        Tap(270, 480);
        ASSERT_FALSE(events.empty()) << c.name;
        // The first line recorded is the press, and the text before its colon names the object
        // that received it.
        EXPECT_EQ(events[0].substr(0, events[0].find(':')), c.expected) << c.name;
        engine::GameObject::Destroy(&first->GetGameObject());
        engine::GameObject::Destroy(&second->GetGameObject());
        // The frame completes the destruction; otherwise this row's canvases would still be in the
        // stack when the next row taps.
        Frames(1);
    }
}

TEST_F(EventSystemTest, WithinACanvasLaterSiblingsAreOnTopAndChildrenAboveTheirParent) {
    engine::Canvas* canvas = MakeCanvas("Hud");
    engine::GameObject* root = &canvas->GetGameObject();
    engine::GameObject* back = MakeBox("Back", root, {0, 0}, {1080, 1920});
    back->AddComponent<engine::Image>();
    engine::GameObject* panel = MakeBox("Panel", back, {0, 0}, {540, 1920});
    panel->AddComponent<engine::Image>();
    engine::GameObject* front = MakeBox("Front", root, {0, 0}, {200, 200});
    front->AddComponent<engine::Image>();
    for (auto* o : {back, panel, front}) Record(*o);
    Frames(1);

    // Raycast takes screen pixels from the bottom-left, unlike Tap, and its result is null where
    // nothing is hit.
    auto hitAt = [&](float x, float y) {
        engine::Graphic* hit = Events().Raycast({x, y});
        return hit ? hit->GetGameObject().Name() : std::string("-");
    };
    // In screen pixels Front covers 0..100 both ways, Panel covers x 0..270 and Back the whole
    // screen. The point (50, 50) lies in all three, (200, 500) in Panel and Back, and (400, 500)
    // in Back alone.
    EXPECT_EQ(hitAt(50, 50), "Front") << "a later sibling covers its elder's whole subtree";
    EXPECT_EQ(hitAt(200, 500), "Panel") << "a child is drawn over its parent";
    EXPECT_EQ(hitAt(400, 500), "Back");
}

// The change is a plain function pointer, so the lambdas in the table may not capture; they reach
// the canvas through the parent of the object they are given.
struct PassCase {
    const char* name;
    void (*change)(engine::GameObject& top);
};

// The top element is made unfit to take the pointer; the one below gets it.
TEST_F(EventSystemTest, OnlyActiveRaycastTargetsOfShownCanvasesTakeThePointer) {
    // The rows cover three levels: the image itself, its object and the canvas above it. Each must
    // be enough on its own to let the pointer through.
    const PassCase cases[] = {
        {"not a raycast target", [](engine::GameObject& o) { o.GetComponent<engine::Image>()->SetRaycastTarget(false); }},
        {"image disabled", [](engine::GameObject& o) { o.GetComponent<engine::Image>()->SetEnabled(false); }},
        {"object inactive", [](engine::GameObject& o) { o.SetActive(false); }},
        {"canvas hidden", [](engine::GameObject& o) { o.GetTransform().Parent()->GetGameObject().SetActive(false); }},
        {"canvas disabled",
         [](engine::GameObject& o) { o.GetTransform().Parent()->GetGameObject().GetComponent<engine::Canvas>()->SetEnabled(false); }},
        {"destroyed", [](engine::GameObject& o) { engine::GameObject::Destroy(&o); }},
    };
    for (const auto& c : cases) {
        events.clear();
        engine::Canvas* below = MakeCanvas("BelowCanvas", 0);
        engine::Canvas* above = MakeCanvas("AboveCanvas", 1);
        engine::GameObject* under = MakeBox("Under", &below->GetGameObject(), {0, 0}, {1080, 1920});
        under->AddComponent<engine::Image>();
        Record(*under);
        engine::GameObject* top = MakeBox("Top", &above->GetGameObject(), {0, 0}, {1080, 1920});
        top->AddComponent<engine::Image>();
        Record(*top);
        // The frame before the change lets the top element take its place, so the row tests a loss
        // of the pointer and not an element that never had it. The frame after the change lets a
        // destruction finish.
        Frames(1);
        c.change(*top);
        Frames(1);
        Tap(270, 480);
        ASSERT_FALSE(events.empty()) << c.name;
        // A search from position 0 that returns 0 means the line starts with this text, so the
        // press itself went to the lower element.
        EXPECT_EQ(events[0].rfind("Under:down", 0), 0u) << c.name << ": " << events[0];
        engine::GameObject::Destroy(&below->GetGameObject());
        engine::GameObject::Destroy(&above->GetGameObject());
        Frames(1);
    }
}

// A world canvas belongs to the 3D scene: even a button whose canvas-unit rect would cover
// the touched pixels if read as a screen takes nothing, and the screen canvas under it does.
TEST_F(EventSystemTest, WorldCanvasesNeverTakeThePointer) {
    engine::Canvas* screen = MakeCanvas("Screen", 0);
    engine::GameObject* area = MakeBox("Area", &screen->GetGameObject(), {0, 0}, {1080, 1920});
    area->AddComponent<engine::Image>();
    Record(*area);
    engine::Canvas* world = MakeCanvas("World", 10);
    // The canvas has the higher sorting order, 10 against 0, and would win if only the order
    // counted; the render mode alone must rule it out.
    world->SetRenderMode(engine::RenderMode::WORLD_SPACE);
    world->GetGameObject().AddComponent<engine::RectTransform>()->SetSizeDelta({4000, 4000});
    // The button spans -2000..2000 in both directions. The tap below is at reference (40, 40) from
    // the bottom-left, which would be inside that range if it were read as screen space.
    MakeButton("WorldButton", &world->GetGameObject(), {-2000, -2000}, {4000, 4000});
    Frames(1);
    EXPECT_EQ(Events().Raycast({50, 50}), area->GetComponent<engine::Image>());
    Tap(20, 940);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events[0].substr(0, events[0].find(':')), "Area");
    EXPECT_EQ(std::count(events.begin(), events.end(), "WorldButton:click"), 0);
}

// The label is a child of the button and has no listener of its own, so the press has to find the
// button among its ancestors.
TEST_F(EventSystemTest, ALabelOnAButtonPressesTheButton) {
    engine::Canvas* canvas = MakeCanvas("Hud");
    engine::Button* button = MakeButton("Next", &canvas->GetGameObject());
    auto* label = Make("Label", &button->GetGameObject())->AddComponent<engine::Text>();
    label->SetText("NEXT");
    label->SetRaycastTarget(true);  // even a label that catches the pointer passes it on
    Frames(1);
    // This is the middle of the button: halfway along x 50..250 and along y 810..910 from the top.
    Tap(150, 860);
    EXPECT_EQ(events, std::vector<std::string>{"Next:click"});
}

// Positions are screen pixels from the bottom-left: (100, 850) from the top is y 110.
TEST_F(EventSystemTest, TriggerEntriesGetDownUpAndClickWithThePointerData) {
    engine::Canvas* canvas = MakeCanvas("Hud");
    engine::GameObject* start = MakeBox("Start", &canvas->GetGameObject(), {100, 100}, {400, 200});
    start->AddComponent<engine::Image>();
    Record(*start);
    Frames(1);
    Tap(100, 850, 120, 860);
    // The height is flipped against the 960-pixel screen: 960 - 850 = 110 for the press and 960 -
    // 860 = 100 for the release. The up event still names the pressed object, and the click comes
    // after it.
    EXPECT_EQ(events, (std::vector<std::string>{"Start:down@100,110 pressed Start", "Start:up@120,100 pressed Start",
                                                "Start:click@120,100 pressed Start"}));
}

TEST_F(EventSystemTest, TriggerEntriesOfOneTypeAllRunInOrder) {
    engine::Canvas* canvas = MakeCanvas("Hud");
    engine::GameObject* start = MakeBox("Start", &canvas->GetGameObject(), {0, 0}, {1080, 1920});
    start->AddComponent<engine::Image>();
    auto* trigger = start->AddComponent<engine::EventTrigger>();
    trigger->AddListener(engine::EventTriggerType::POINTER_DOWN, [this](const auto&) { events.push_back("a"); });
    // The entry is filled here but joins the list only after b has been added. The expected order
    // therefore shows that the position in the list decides, not the time at which an entry was
    // made.
    engine::EventTrigger::Entry second;
    second.EventId = engine::EventTriggerType::POINTER_DOWN;
    second.Callback.AddListener([this](const auto&) { events.push_back("c"); });
    trigger->AddListener(engine::EventTriggerType::POINTER_DOWN, [this](const auto&) { events.push_back("b"); });
    // Entries may be appended to the list directly as well as through AddListener, and both kinds
    // run in the same pass.
    trigger->Triggers().push_back(std::move(second));
    Frames(1);
    Tap(270, 480);
    EXPECT_EQ(events, (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(EventSystemTest, AThrowingListenerIsLoggedAndTheOthersStillRun) {
    engine::Canvas* canvas = MakeCanvas("Hud");
    engine::Button* button = MakeButton("Play", &canvas->GetGameObject());
    // The throwing listener stands between the one from MakeButton and the one that writes after,
    // so the test sees that those before and behind it both run.
    button->OnClick().AddListener([] { throw std::runtime_error("no level"); });
    button->OnClick().AddListener([this] { events.push_back("after"); });
    auto* trigger = button->GetGameObject().AddComponent<engine::EventTrigger>();
    // This one throws during the press, which must not stop the button from being pressed and
    // clicked later.
    trigger->AddListener(engine::EventTriggerType::POINTER_DOWN,
                         [](const auto&) { throw std::runtime_error("down failed"); });
    Frames(1);
    Tap(100, 850);
    EXPECT_EQ(events, (std::vector<std::string>{"Play:click", "after"}));
    // The errors are in the order of the events, press before click, and each names the event it
    // came from.
    EXPECT_EQ(log.Errors(), (std::vector<std::string>{"[error] Unhandled exception in EventTrigger.PointerDown: down failed",
                                                      "[error] Unhandled exception in Button.OnClick: no level"}));
}

TEST_F(EventSystemTest, DestroyingTheButtonOnPressCancelsItsClickSafely) {
    engine::Canvas* canvas = MakeCanvas("Hud");
    engine::Button* button = MakeButton("Play", &canvas->GetGameObject());
    auto* trigger = button->GetGameObject().AddComponent<engine::EventTrigger>();
    // The button pointer is used only inside the press, while the object still exists; the tap
    // then goes on with a held frame and a release on something destroyed.
    trigger->AddListener(engine::EventTriggerType::POINTER_DOWN, [this, button](const auto&) {
        events.push_back("down");
        engine::GameObject::Destroy(&button->GetGameObject());
    });
    Frames(1);
    Tap(100, 850);
    EXPECT_EQ(events, std::vector<std::string>{"down"});
    // The event system must let go of the pressed object along with it, or the release would reach
    // for an object that is gone.
    EXPECT_EQ(Events().PressedObject(), nullptr);
}

TEST_F(EventSystemTest, HidingTheScreenOnPointerUpCancelsTheClick) {
    engine::Canvas* canvas = MakeCanvas("Hud");
    engine::Button* button = MakeButton("Play", &canvas->GetGameObject());
    auto* trigger = button->GetGameObject().AddComponent<engine::EventTrigger>();
    // The up listeners run before the click is decided, so hiding the canvas here still comes in
    // time to prevent it.
    trigger->AddListener(engine::EventTriggerType::POINTER_UP, [this, canvas](const auto&) {
        events.push_back("up");
        canvas->GetGameObject().SetActive(false);
    });
    Frames(1);
    Tap(100, 850);
    EXPECT_EQ(events, std::vector<std::string>{"up"});
}

// The end screen's button reloads the level: its click destroys the whole screen, and the
// listener adds another listener on the way; nothing runs twice and nothing dangles.
TEST_F(EventSystemTest, AClickMayDestroyItsScreenAndChangeItsListeners) {
    engine::Canvas* canvas = MakeCanvas("Hud");
    engine::Button* button = MakeButton("Retry", &canvas->GetGameObject());
    // This is the button's second listener, after the one MakeButton added, which is why
    // Retry:click comes first in the expected list.
    button->OnClick().AddListener([this, button, canvas] {
        events.push_back("retry");
        button->OnClick().AddListener([this] { events.push_back("late"); });
        // The list is emptied while one of its own listeners is running, and that listener still
        // reads its captured canvas on the next statement. The invocation must therefore keep the
        // running callable alive until it returns. The listener added just before is dropped here
        // and never runs.
        button->OnClick().RemoveAllListeners();
        engine::GameObject::Destroy(&canvas->GetGameObject());
    });
    Frames(1);
    Tap(100, 850);
    EXPECT_EQ(events, (std::vector<std::string>{"Retry:click", "retry"}));
    // A second tap at the same place finds no button any more, so the count stays at two.
    Tap(100, 850);
    EXPECT_EQ(events.size(), 2u);
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(EventSystemTest, ATapWithinOneFrameStillClicks) {
    engine::Canvas* canvas = MakeCanvas("Hud");
    MakeButton("Play", &canvas->GetGameObject());
    Frames(1);
    // No frame runs between press and release, so one frame has to handle both in order instead of
    // only looking at the latest pointer state.
    Down(100, 850);
    Up(100, 850);
    Frames(1);
    EXPECT_EQ(events, std::vector<std::string>{"Play:click"});
}

TEST_F(EventSystemTest, PressedTintDarkensTheButtonWhileHeld) {
    engine::Canvas* canvas = MakeCanvas("Hud");
    engine::Button* button = MakeButton("Play", &canvas->GetGameObject());
    button->SetColor({1.0f, 0.5f, 0.0f, 1.0f});
    Frames(1);
    EXPECT_EQ(button->DrawColor(), glm::vec4(1.0f, 0.5f, 0.0f, 1.0f));
    Down(100, 850);
    Frames(1);
    // The tint multiplies the button's own colour channel by channel, so a coloured button keeps
    // its hue while it is held, as far as the tint is neutral.
    EXPECT_EQ(button->DrawColor(), glm::vec4(1.0f, 0.5f, 0.0f, 1.0f) * engine::Button::DEFAULT_PRESSED_TINT);
    // The pointer never comes up, and no frame runs between hiding and showing. The press must
    // therefore end as the object is deactivated, not at some later update.
    button->GetGameObject().SetActive(false);
    button->GetGameObject().SetActive(true);
    EXPECT_FALSE(button->IsPressed()) << "hiding a held button lets it go";
}

}  // namespace
