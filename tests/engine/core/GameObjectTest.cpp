// Who owns whom: the scene its objects, an object its components, and nothing strongly back up.
// The weak pointers below watch memory itself: one left alive means something still owns it.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "common/SceneFixture.h"
#include "engine/core/Handle.h"

namespace {

// Points at other objects the way game components do, and reads its own object at its end.
class Linked : public engine::Component {
    JETLINE_COMPONENT("Linked")
public:
    explicit Linked(std::vector<std::string>* ends = nullptr) : _ends(ends) {}
    ~Linked() override {
        if (_ends && GameObjectHandle().Generation() != 0) _ends->push_back(GetGameObject().Name());
    }
    engine::Handle<engine::GameObject> other;
    engine::Handle<Linked> peer;

private:
    std::vector<std::string>* _ends;
};

std::weak_ptr<engine::Object> Watch(engine::Object& object) { return object.weak_from_this(); }

class ObjectOwnershipTest : public testing_support::SceneFixture {};

TEST_F(ObjectOwnershipTest, AComponentHeldPastItsObjectSeesItGone) {
    struct Case {
        const char* name;
        bool componentFirst;  // destroyed alone a frame before its object
    };
    for (const Case& c : {Case{"with its object", false}, Case{"alone, then its object", true}}) {
        SCOPED_TRACE(c.name);
        auto* object = Make("Carrier");
        auto* linked = object->AddComponent<Linked>();
        auto held = std::static_pointer_cast<Linked>(linked->shared_from_this());
        auto watchedObject = Watch(*object);
        Frames(1);
        ASSERT_EQ(held->GameObjectHandle().Get(), object);

        if (c.componentFirst) {
            engine::GameObject::Destroy(linked);
            Frames(1);
            EXPECT_TRUE(held->IsDestroyed());
            EXPECT_EQ(held->GameObjectHandle().Get(), object) << "its object lives on";
            EXPECT_EQ(&held->GetGameObject(), object);
            EXPECT_EQ(object->GetComponent<Linked>(), nullptr);
        }
        engine::GameObject::Destroy(object);
        Frames(1);
        EXPECT_TRUE(watchedObject.expired()) << "a component keeps no object alive";
        EXPECT_EQ(held->GameObjectHandle().Get(), nullptr);
        EXPECT_EQ(held->GameObjectHandle().Generation(), 0u) << "the link is cut, not left dangling";
        held.reset();  // its end must not reach the freed object (ASan watches)
    }
}

TEST_F(ObjectOwnershipTest, AComponentsEndStillFindsItsObjectWhole) {
    std::vector<std::string> ends;
    auto* parent = Make("Parent");
    parent->AddComponent<Linked>(&ends);
    Make("Child", parent)->AddComponent<Linked>(&ends);
    auto* lone = Make("Lone");
    auto* alone = lone->AddComponent<Linked>(&ends);
    Frames(1);
    engine::GameObject::Destroy(alone);
    engine::GameObject::Destroy(parent);
    Frames(1);
    std::sort(ends.begin(), ends.end());
    EXPECT_EQ(ends, (std::vector<std::string>{"Child", "Lone", "Parent"}));
}

// Objects and components that name each other every way a level does: parent and child,
// handles across objects, handles to each other's components, one component gone before.
void BuildWeb(engine::Scene& scene, std::vector<std::weak_ptr<engine::Object>>& watched) {
    auto* a = engine::GameObject::Create("A", &scene);
    auto* b = engine::GameObject::Create("B", &scene);
    auto* child = engine::GameObject::Create("Child", &scene);
    child->GetTransform().SetParent(&a->GetTransform(), false);
    auto* la = a->AddComponent<Linked>();
    auto* lb = b->AddComponent<Linked>();
    auto* lc = child->AddComponent<Linked>();
    la->other = b, la->peer = lb;
    lb->other = a, lb->peer = lc;
    lc->other = a, lc->peer = la;
    for (engine::Object* o : std::initializer_list<engine::Object*>{a, b, child, la, lb, lc}) watched.push_back(Watch(*o));
}

TEST_F(ObjectOwnershipTest, NothingOutlivesItsOwnerWhenObjectsReferenceEachOther) {
    std::vector<std::weak_ptr<engine::Object>> watched;
    BuildWeb(MainScene(), watched);
    Frames(1);
    for (auto& root : std::vector<std::string>{"A", "B"}) engine::GameObject::Destroy(engine::GameObject::Find(root));
    Frames(1);
    for (std::size_t i = 0; i < watched.size(); ++i) EXPECT_TRUE(watched[i].expired()) << "object " << i;
}

TEST(ObjectOwnershipAtTeardown, AnEndingRuntimeLeavesNoObjectBehind) {
    std::vector<std::weak_ptr<engine::Object>> watched;
    {
        testing_support::LogCapture log;
        engine::Runtime runtime;
        engine::HeadlessPlatform platform;
        runtime.SetPlatform(&platform);
        BuildWeb(runtime.Scenes().CreateScene("Level"), watched);
        runtime.Step(1.0f / 60.0f);
        engine::GameObject::Destroy(engine::GameObject::Find("B")->GetComponent<Linked>());
        runtime.Step(1.0f / 60.0f);
        BuildWeb(runtime.Scenes().CreateScene("Unwoken"), watched);  // never stepped
    }
    for (std::size_t i = 0; i < watched.size(); ++i) EXPECT_TRUE(watched[i].expired()) << "object " << i;
}

}  // namespace
