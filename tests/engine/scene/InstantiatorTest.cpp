// Copies of object trees through the fields components declare.
#include "common/SceneFixture.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/ObjectRef.h"
#include "engine/scene/Instantiator.h"
#include "engine/scene/Template.h"

namespace {

// Probe component for the copy tests: it holds plain values, one reference into the copied tree
// and one out of it, and notes what was in place when Awake ran.
class Spinner : public engine::Component {
    JETLINE_COMPONENT("Spinner")
public:
    float speed = 1.0f;
    std::vector<std::int32_t> steps;
    engine::Ref<engine::GameObject> target;   // inside the copied tree: remapped
    engine::Ref<engine::GameObject> outside;  // outside it: kept
    bool awoken = false;
    bool targetSetAtAwake = false;
    // The two Awake flags are left out on purpose of the test: the copy works from declared
    // fields, so a true flag on a copy can only come from its own Awake.
    void VisitFields(engine::FieldVisitor& v) override {
        v.Field("speed", speed);
        v.Field("steps", steps);
        v.Field("target", target);
        v.Field("outside", outside);
    }

protected:
    void Awake() override {
        awoken = true;
        // Noted here because a check after Instantiate returns could not tell whether the
        // reference was filled before or after Awake.
        targetSetAtAwake = target.Get() != nullptr;
    }
};

class InstantiatorTest : public testing_support::SceneFixture {};

TEST_F(InstantiatorTest, CopiesTheTreeFieldsAndRemapsInnerReferences) {
    auto* world = Make("World");
    engine::Template prefab("Gate");
    // Creating the objects in the template's own storage keeps them out of the running scene, so
    // their Awake is not called.
    auto* root = engine::GameObject::Create("Gate", &prefab.Storage());
    auto* arm = engine::GameObject::Create("Arm", &prefab.Storage());
    arm->GetTransform().SetParent(&root->GetTransform(), false);
    arm->GetTransform().SetLocalPosition({0, 2, 0});
    arm->SetTag("Door");
    auto* spinner = root->AddComponent<Spinner>();
    spinner->speed = 3.5f;
    spinner->steps = {1, 2, 3};
    spinner->target = arm;
    spinner->outside = world;
    prefab.SetRoot(root);
    EXPECT_FALSE(spinner->awoken) << "template objects never run";

    // The quaternion takes w first, so (1, 0, 0, 0) means no rotation. With no parent given, the
    // copy lands in the main scene.
    auto* copy = engine::Instantiator::Instantiate(prefab, nullptr, {0, 0, 10}, glm::quat(1, 0, 0, 0));
    ASSERT_NE(copy, nullptr);
    auto* copied = copy->GetComponent<Spinner>();
    ASSERT_NE(copied, nullptr);
    EXPECT_TRUE(copied->awoken);
    EXPECT_TRUE(copied->targetSetAtAwake) << "fields are in place before the creation callback";
    EXPECT_EQ(copied->speed, 3.5f);
    EXPECT_EQ(copied->steps, (std::vector<std::int32_t>{1, 2, 3}));
    ASSERT_NE(copied->target.Get(), nullptr);
    EXPECT_NE(copied->target.Get(), arm);
    EXPECT_EQ(copied->target->Name(), "Arm");
    EXPECT_EQ(copied->target->Tag(), "Door");
    // The arm keeps its local (0, 2, 0) under a root placed at (0, 0, 10), which adds up to (0, 2,
    // 10).
    EXPECT_EQ(copied->target->GetTransform().Position(), glm::vec3(0, 2, 10));
    EXPECT_EQ(copied->outside.Get(), world);
    EXPECT_EQ(copy->GetScene(), &MainScene());
}

// The original is switched off before it is copied, and the copy takes over that state, so its
// Awake has to wait until SetActive(true).
TEST_F(InstantiatorTest, CopyOfALiveObjectGoesUnderTheGivenParent) {
    auto* original = Make("Coin");
    original->AddComponent<Spinner>()->speed = 2.0f;
    original->SetActive(false);
    auto* holder = Make("Holder");
    auto* copy = engine::Instantiator::Instantiate(*original, &holder->GetTransform());
    EXPECT_EQ(copy->GetTransform().Parent(), &holder->GetTransform());
    EXPECT_FALSE(copy->ActiveSelf());
    EXPECT_FALSE(copy->GetComponent<Spinner>()->awoken) << "an inactive copy wakes at its first activation";
    copy->SetActive(true);
    EXPECT_TRUE(copy->GetComponent<Spinner>()->awoken);
}

}  // namespace
