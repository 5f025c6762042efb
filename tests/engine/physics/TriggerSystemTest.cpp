// Trigger volumes: one enter and one exit per overlap, silent drops on deactivation.
#include <gmock/gmock.h>

#include "common/Recorder.h"
#include "common/SceneFixture.h"
#include "engine/physics/Collider.h"
#include "engine/physics/TriggerSystem.h"

using testing::ElementsAre;
using testing_support::Recorder;

namespace {

class TriggerSystemTest : public testing_support::SceneFixture {
protected:
    engine::GameObject* Volume(const std::string& name, glm::vec3 at, bool sphere = false) {
        auto* o = Make(name);
        o->GetTransform().SetPosition(at);
        if (sphere) {
            o->AddComponent<engine::SphereCollider>()->SetRadius(0.5f);
        } else {
            o->AddComponent<engine::BoxCollider>();
        }
        o->AddComponent<Recorder>(&events, name);
        return o;
    }
    void ClearLifecycle() { events.clear(); }
    std::vector<std::string> Contacts() const {
        std::vector<std::string> out;
        for (const auto& e : events) {
            if (e.find("Enter(") != std::string::npos || e.find("Exit(") != std::string::npos) out.push_back(e);
        }
        return out;
    }
};

TEST_F(TriggerSystemTest, EntersOnceAndExitsOnceForBothSides) {
    auto* runner = Volume("runner", {0, 0, 0});
    Volume("gate", {0, 0, 5});
    Frames(1);
    EXPECT_TRUE(Contacts().empty());
    for (float z : {4.5f, 4.7f, 5.0f, 9.0f}) {
        runner->GetTransform().SetPosition({0, 0, z});
        Frames(1);
    }
    EXPECT_THAT(Contacts(), ElementsAre("runner:Enter(gate)", "gate:Enter(runner)", "runner:Exit(gate)",
                                        "gate:Exit(runner)"));
}

TEST_F(TriggerSystemTest, ExitsComeBeforeEntriesInOneFrame) {
    auto* runner = Volume("runner", {0, 0, 0});
    Volume("first", {0, 0, 0.5f});
    Volume("second", {0, 0, 3});
    Frames(1);
    events.clear();
    runner->GetTransform().SetPosition({0, 0, 2.5f});
    Frames(1);
    EXPECT_THAT(Contacts(), ElementsAre("runner:Exit(first)", "first:Exit(runner)", "runner:Enter(second)",
                                        "second:Enter(runner)"));
}

TEST_F(TriggerSystemTest, DeactivatingAVolumeDropsItsContactsSilentlyAndItEntersAnew) {
    auto* runner = Volume("runner", {0, 0, 0});
    auto* coin = Volume("coin", {0, 0, 0.2f}, true);
    Frames(1);
    coin->SetActive(false);
    Frames(1);
    coin->SetActive(true);
    Frames(1);
    runner->GetComponent<engine::BoxCollider>()->SetEnabled(false);
    Frames(1);
    runner->GetComponent<engine::BoxCollider>()->SetEnabled(true);
    Frames(1);
    EXPECT_THAT(Contacts(), ElementsAre("runner:Enter(coin)", "coin:Enter(runner)",  // first overlap
                                        "runner:Enter(coin)", "coin:Enter(runner)",  // after reactivation
                                        "runner:Enter(coin)", "coin:Enter(runner)")); // after re-enabling
}

TEST_F(TriggerSystemTest, CallbacksReachOnlyTheVolumesOwnObject) {
    auto* parent = Make("parent");
    parent->AddComponent<Recorder>(&events, "parent");
    auto* child = Volume("child", {0, 0, 0});
    child->GetTransform().SetParent(&parent->GetTransform());
    Volume("other", {0, 0, 0.5f});
    Frames(1);
    for (const auto& e : Contacts()) EXPECT_EQ(e.find("parent:"), std::string::npos) << e;
    EXPECT_EQ(Contacts().size(), 2u);
}

TEST_F(TriggerSystemTest, SpheresOverlapByDistanceNotByTheirBoxes) {
    Volume("a", {0, 0, 0}, true);
    Volume("b", {0.8f, 0.8f, 0}, true);  // boxes touch, spheres do not (distance 1.13 > 1)
    Frames(1);
    EXPECT_TRUE(Contacts().empty());
}

TEST_F(TriggerSystemTest, ObjectDestroyedInsideAnEnterCallbackGetsNoFurtherCalls) {
    Volume("runner", {0, 0, 0});
    auto* pickup = Volume("pickup", {0, 0, 0.2f});
    auto* recorder = pickup->GetComponent<Recorder>();
    recorder->On("Enter(runner)", [](Recorder& r) { engine::GameObject::Destroy(&r.GetGameObject()); });
    Frames(3);
    EXPECT_EQ(std::count(events.begin(), events.end(), "pickup:Exit(runner)"), 0);
    EXPECT_EQ(runtime.Triggers().ContactCount(), 0u);
}

}  // namespace
