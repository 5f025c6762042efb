// Trigger volumes: one enter and one exit per overlap, silent drops on deactivation.
#include <gmock/gmock.h>

#include "common/Recorder.h"
#include "common/SceneFixture.h"
#include "engine/physics/Collider.h"
#include "engine/physics/TriggerSystem.h"
#include "engine/storage/JsonFieldReader.h"

#include <functional>
#include <random>
#include <set>
#include <utility>
#include <nlohmann/json.hpp>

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

// A callback may free volumes before the pass has reported everything (a load that fails runs
// the frame's destructions at once): the freed one hears nothing more, and no contact stays.
TEST_F(TriggerSystemTest, AVolumeFreedByACallbackMidPassGetsNoFurtherCalls) {
    auto* runner = Volume("runner", {0, 0, 0});
    auto* first = Volume("first", {0, 0, 0.2f});
    auto* second = Volume("second", {0, 0, -0.2f});
    first->GetComponent<Recorder>()->On("Enter(runner)", [&](Recorder&) {
        engine::GameObject::Destroy(second);
        runtime.ProcessDestroys();
    });
    Frames(1);
    EXPECT_THAT(Contacts(), ElementsAre("runner:Enter(first)", "first:Enter(runner)"));
    EXPECT_EQ(runtime.Triggers().ContactCount(), 1u);
    events.clear();
    runner->GetTransform().SetPosition({0, 0, 5});
    Frames(1);
    EXPECT_THAT(Contacts(), ElementsAre("runner:Exit(first)", "first:Exit(runner)"));
    EXPECT_EQ(runtime.Triggers().ContactCount(), 0u);
}

// A volume whose object stands still but whose shape changes (a jet stretching its box, a
// pickup growing) must be re-bounded: each setter and a field write counts as a move.
TEST_F(TriggerSystemTest, ShapeChangesOfAStillVolumeEnterAndExit) {
    struct Case {
        const char* what;
        bool sphere;
        std::function<void(engine::Collider&, bool reach)> reshape;
    };
    const std::vector<Case> cases = {
        {"box size", false,
         [](engine::Collider& c, bool reach) {
             static_cast<engine::BoxCollider&>(c).SetSize(reach ? glm::vec3(1, 1, 7) : glm::vec3(1));
         }},
        {"centre", false, [](engine::Collider& c, bool reach) { c.SetCenter(reach ? glm::vec3(0, 0, 3) : glm::vec3(0)); }},
        {"sphere radius", true,
         [](engine::Collider& c, bool reach) { static_cast<engine::SphereCollider&>(c).SetRadius(reach ? 3.5f : 0.5f); }},
        {"field write", false,
         [](engine::Collider& c, bool reach) {
             const nlohmann::ordered_json fields = {{"center", {0, 0, reach ? 3 : 0}}};
             engine::JsonFieldReader reader(
                 fields, [](const nlohmann::ordered_json&) { return nullptr; },
                 [](const nlohmann::ordered_json&) { return std::shared_ptr<engine::Asset>(); });
             c.VisitFields(reader);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        events.clear();
        auto* jet = Volume("jet", {0, 0, 100}, c.sphere);
        Volume("block", {0, 0, 103.5f});
        Frames(2);
        auto& volume = *jet->GetComponent<engine::Collider>();
        c.reshape(volume, true);
        Frames(2);
        c.reshape(volume, false);
        Frames(2);
        EXPECT_THAT(Contacts(), ElementsAre("jet:Enter(block)", "block:Enter(jet)", "jet:Exit(block)",
                                            "block:Exit(jet)"));
        engine::GameObject::Destroy(jet);
        engine::GameObject::Destroy(engine::GameObject::Find("block"));
        Frames(1);
    }
}

// Many still volumes and one mover: contacts between still ones hold frame after frame, and
// the mover meets each in turn, whatever order the axis list had them in.
TEST_F(TriggerSystemTest, StillPairsKeepTheirContactWhileAMoverPassesThem) {
    Volume("left", {-0.3f, 0, 10});
    Volume("right", {0.3f, 0, 10});  // overlaps left, neither moves
    auto* runner = Volume("runner", {0, 5, 0});
    Frames(1);
    EXPECT_THAT(Contacts(), ElementsAre("left:Enter(right)", "right:Enter(left)"));
    events.clear();
    for (int z = 0; z <= 20; ++z) {
        runner->GetTransform().SetPosition({0, 0, static_cast<float>(z)});
        Frames(1);
    }
    EXPECT_THAT(Contacts(), ElementsAre("left:Enter(runner)", "runner:Enter(left)", "right:Enter(runner)",
                                        "runner:Enter(right)", "left:Exit(runner)", "runner:Exit(left)",
                                        "right:Exit(runner)", "runner:Exit(right)"));
    EXPECT_EQ(runtime.Triggers().ContactCount(), 1u);
}

// A volume is looked at again only when something tells: a move of an ancestor must reach it.
TEST_F(TriggerSystemTest, AVolumeCarriedByItsParentEntersAndExits) {
    auto* carrier = Make("carrier");
    auto* rider = Volume("rider", {0, 0, 0});
    rider->GetTransform().SetParent(&carrier->GetTransform());
    Volume("post", {0, 0, 5});
    Frames(1);
    for (float z : {5.0f, 5.2f, 12.0f}) {
        carrier->GetTransform().SetPosition({0, 0, z});
        Frames(1);
    }
    EXPECT_THAT(Contacts(), ElementsAre("rider:Enter(post)", "post:Enter(rider)", "rider:Exit(post)",
                                        "post:Exit(rider)"));
}

// Many volumes wandering along the track past each other and past still ones, several
// swapping places in one frame, some switched off and on: every frame the contacts are
// exactly the pairs whose boxes overlap, checked pair by pair.
TEST_F(TriggerSystemTest, WanderingVolumesTouchExactlyThePairsThatOverlap) {
    constexpr int VOLUMES = 24;
    std::vector<engine::GameObject*> volumes;
    std::mt19937 random(7);
    std::uniform_real_distribution<float> along(0.0f, 12.0f), step(-1.5f, 1.5f), side(-0.6f, 0.6f);
    for (int i = 0; i < VOLUMES; ++i) volumes.push_back(Volume("v" + std::to_string(i), {side(random), 0, along(random)}));
    std::set<std::pair<std::string, std::string>> touching;  // from the callbacks
    for (int frame = 0; frame < 120; ++frame) {
        for (int i = 0; i < VOLUMES; ++i) {
            auto& t = volumes[static_cast<std::size_t>(i)]->GetTransform();
            if (i % 3 == 0) continue;  // every third stands still
            if (i % 5 == 1 && frame % 7 == 0) {
                volumes[static_cast<std::size_t>(i)]->SetActive(frame % 14 != 0);
                continue;
            }
            t.SetPosition({side(random), 0, t.Position().z + step(random)});
        }
        events.clear();
        Frames(1);
        for (const auto& e : Contacts()) {
            const auto colon = e.find(':'), open = e.find('('), close = e.find(')');
            const std::string self = e.substr(0, colon), other = e.substr(open + 1, close - open - 1);
            if (e.find("Enter(") != std::string::npos) touching.insert({self, other});
            if (e.find("Exit(") != std::string::npos) touching.erase({self, other});
        }
        // A volume switched off drops its contacts without a word.
        for (auto it = touching.begin(); it != touching.end();) {
            const bool gone = !engine::GameObject::Find(it->first) || !engine::GameObject::Find(it->second);
            it = gone ? touching.erase(it) : std::next(it);
        }
        std::set<std::pair<std::string, std::string>> expected;
        for (auto* a : volumes) {
            for (auto* b : volumes) {
                if (a == b || !a->ActiveInHierarchy() || !b->ActiveInHierarchy()) continue;
                // Unit boxes: the same bounds the volumes have, edges touching count.
                const glm::vec3 p = a->GetTransform().Position(), q = b->GetTransform().Position();
                const glm::vec3 pMin = p - 0.5f, pMax = p + 0.5f, qMin = q - 0.5f, qMax = q + 0.5f;
                if (glm::all(glm::lessThanEqual(pMin, qMax)) && glm::all(glm::greaterThanEqual(pMax, qMin))) {
                    expected.insert({a->Name(), b->Name()});
                }
            }
        }
        ASSERT_EQ(touching, expected) << "frame " << frame;
    }
}

}  // namespace
