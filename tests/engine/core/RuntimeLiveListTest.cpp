// The per-kind live lists: exactly the active and enabled components of a kind, in creation
// order, through every change of the enabled flag, the object's activity and destruction.
#include <gmock/gmock.h>

#include <vector>

#include "common/SceneFixture.h"
#include "engine/animation/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"

using engine::Component;
using engine::ComponentKind;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

class RuntimeLiveListTest : public testing_support::SceneFixture {
protected:
    std::vector<Component*> Listed(ComponentKind kind) const {
        std::vector<Component*> out;
        for (Component* c : engine::Runtime::Get().Live(kind)) {
            if (c) out.push_back(c);
        }
        return out;
    }
    std::size_t Slots(ComponentKind kind) const { return engine::Runtime::Get().Live(kind).size(); }
};

TEST_F(RuntimeLiveListTest, ListsFollowEnablingActivityAndDestructionInCreationOrder) {
    auto* parent = Make("Parent");
    Component* a = Make("A", parent)->AddComponent<engine::MeshRenderer>();
    Component* b = Make("B")->AddComponent<engine::MeshRenderer>();
    Component* c = Make("C")->AddComponent<engine::MeshRenderer>();
    EXPECT_THAT(Listed(ComponentKind::RENDERER), ElementsAre(a, b, c));

    // Off and on again within one frame: back in its own place, no second entry.
    b->SetEnabled(false);
    EXPECT_THAT(Listed(ComponentKind::RENDERER), ElementsAre(a, c));
    b->SetEnabled(true);
    EXPECT_THAT(Listed(ComponentKind::RENDERER), ElementsAre(a, b, c));
    EXPECT_EQ(Slots(ComponentKind::RENDERER), 3u);

    // An ancestor switched off takes its subtree out; back on a frame later, the old place.
    parent->SetActive(false);
    Frames(1);
    EXPECT_EQ(Slots(ComponentKind::RENDERER), 2u) << "gaps are closed at the end of the frame";
    parent->SetActive(true);
    EXPECT_THAT(Listed(ComponentKind::RENDERER), ElementsAre(a, b, c));

    // Destruction: listed until the end of its frame, then gone without a trace.
    engine::GameObject::Destroy(&b->GetGameObject());
    EXPECT_THAT(Listed(ComponentKind::RENDERER), ElementsAre(a, b, c));
    Frames(1);
    EXPECT_THAT(engine::Runtime::Get().Live(ComponentKind::RENDERER), ElementsAre(a, c));
}

TEST_F(RuntimeLiveListTest, EachKindHasItsOwnListAndAnInactiveObjectJoinsOnlyWhenShown) {
    auto* hidden = Make("Hidden");
    hidden->SetActive(false);
    Component* hiddenLight = hidden->AddComponent<engine::Light>();
    auto* shown = Make("Shown");
    Component* camera = shown->AddComponent<engine::Camera>();
    Component* box = shown->AddComponent<engine::BoxCollider>();
    Component* sphere = shown->AddComponent<engine::SphereCollider>();
    Component* animator = shown->AddComponent<engine::Animator>();
    Component* light = shown->AddComponent<engine::Light>();

    EXPECT_THAT(Listed(ComponentKind::CAMERA), ElementsAre(camera));
    EXPECT_THAT(Listed(ComponentKind::COLLIDER), ElementsAre(box, sphere));
    EXPECT_THAT(Listed(ComponentKind::ANIMATOR), ElementsAre(animator));
    EXPECT_THAT(Listed(ComponentKind::LIGHT), ElementsAre(light));
    EXPECT_THAT(Listed(ComponentKind::RENDERER), IsEmpty());

    hidden->SetActive(true);
    EXPECT_THAT(Listed(ComponentKind::LIGHT), ElementsAre(hiddenLight, light)) << "creation order, not enabling order";
    camera->SetEnabled(false);
    EXPECT_EQ(engine::Camera::Main(), nullptr);
}

}  // namespace
