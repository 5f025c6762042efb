// Components whose type sleeps out of view: off the update lists while their object is beyond
// the main camera's far distance, back in their own place in the order when it comes near,
// woken by a move of their own object or an ancestor, and never asleep without a camera.
#include <gmock/gmock.h>

#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "common/SceneFixture.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

constexpr float FAR_CLIP = 50.0f;

class Far : public engine::Component {
    JETLINE_COMPONENT("Far")
public:
    Far(std::vector<std::string>* log, std::string name, bool sleeps = true)
        : _log(log), _name(std::move(name)), _sleeps(sleeps) {}
    bool SleepsOutOfView() const override { return _sleeps; }

protected:
    void Update() override { _log->push_back(_name); }
    void LateUpdate() override { _log->push_back(_name + ":late"); }

private:
    std::vector<std::string>* _log;
    std::string _name;
    bool _sleeps;
};

class SleepQueueTest : public testing_support::SceneFixture {
protected:
    engine::Camera* AddCamera() {
        camera = Make("Camera")->AddComponent<engine::Camera>();
        camera->SetClipPlanes(0.3f, FAR_CLIP);
        return camera;
    }
    Far* MakeAt(const std::string& name, float z, bool sleeps = true, engine::GameObject* parent = nullptr) {
        auto* object = Make(name, parent);
        object->GetTransform().SetPosition({0.0f, 0.0f, z});
        return object->AddComponent<Far>(&events, name, sleeps);
    }
    // What one frame calls, in order.
    std::vector<std::string> Frame() {
        events.clear();
        Frames(1);
        return events;
    }
    void CameraAt(float z) { camera->GetTransform().SetPosition({0.0f, 0.0f, z}); }

    engine::Camera* camera = nullptr;
};

TEST_F(SleepQueueTest, OnlyThoseInViewAreCalledAndWakersTakeTheirOwnPlaceInTheOrder) {
    AddCamera();
    MakeAt("A", 10.0f);
    MakeAt("B", 200.0f);
    MakeAt("C", -20.0f);
    MakeAt("Stays", 400.0f, false);
    EXPECT_THAT(Frame(), ElementsAre("A", "C", "Stays", "A:late", "C:late", "Stays:late"))
        << "asleep from its first frame on";
    EXPECT_THAT(Frame(), ElementsAre("A", "C", "Stays", "A:late", "C:late", "Stays:late"));
    EXPECT_EQ(runtime.SleepingCount(), 1u);

    CameraAt(180.0f);
    EXPECT_THAT(Frame(), ElementsAre("B", "Stays", "B:late", "Stays:late"));
    // Back where all three are within reach: creation order again, as if none had slept.
    camera->SetClipPlanes(0.3f, 500.0f);
    CameraAt(90.0f);
    EXPECT_THAT(Frame(), ElementsAre("A", "B", "C", "Stays", "A:late", "B:late", "C:late", "Stays:late"));
    EXPECT_EQ(runtime.SleepingCount(), 0u);
}

TEST_F(SleepQueueTest, AMoveOfTheObjectOrAnAncestorWakesItForTheNextFrame) {
    AddCamera();
    auto* holder = Make("Holder");
    holder->GetTransform().SetPosition({0.0f, 0.0f, 300.0f});
    MakeAt("Held", 300.0f, true, holder);
    engine::Transform* alone = &MakeAt("Alone", 300.0f)->GetTransform();
    Frames(2);
    EXPECT_THAT(Frame(), IsEmpty());

    holder->GetTransform().SetPosition({0.0f, 0.0f, 5.0f});
    EXPECT_THAT(Frame(), ElementsAre("Held", "Held:late"));
    alone->SetPosition({0.0f, 0.0f, -5.0f});
    EXPECT_THAT(Frame(), ElementsAre("Held", "Alone", "Held:late", "Alone:late"));
    // And a move away puts it to sleep again.
    alone->SetPosition({0.0f, 0.0f, 900.0f});
    EXPECT_THAT(Frame(), ElementsAre("Held", "Held:late"));
}

// Only a change of world position re-places a sleeper: a turn or a scale of its own leaves it
// where it stands, but one of an ancestor carries it along and must reach it.
TEST_F(SleepQueueTest, AnAncestorsTurnOrScaleCarriesItsSleepersInAndOutOfView) {
    struct Case {
        const char* what;
        std::function<void(engine::Transform&, bool into)> carry;
    };
    const std::vector<Case> cases = {
        {"turn",
         [](engine::Transform& t, bool into) {
             t.SetLocalRotation(into ? glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)) : glm::quat(1, 0, 0, 0));
         }},
        {"scale", [](engine::Transform& t, bool into) { t.SetLocalScale(glm::vec3(into ? 0.01f : 1.0f)); }},
    };
    AddCamera();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* pivot = Make(std::string("Pivot ") + c.what);
        Far* arm = MakeAt("Arm", 300.0f, true, pivot);
        Frames(1);
        EXPECT_THAT(Frame(), IsEmpty());
        // Its own turn and scale keep it asleep, where it stands.
        arm->GetTransform().SetLocalRotation(glm::angleAxis(1.0f, glm::vec3(0, 1, 0)));
        arm->GetTransform().SetLocalScale(glm::vec3(2.0f));
        EXPECT_THAT(Frame(), IsEmpty());
        c.carry(pivot->GetTransform(), true);
        EXPECT_THAT(Frame(), ElementsAre("Arm", "Arm:late"));
        c.carry(pivot->GetTransform(), false);
        EXPECT_THAT(Frame(), IsEmpty());
        engine::GameObject::Destroy(pivot);
        Frames(1);
    }
}

TEST_F(SleepQueueTest, NothingSleepsWithoutACameraAndASleeperGoesCleanlyWhenDestroyed) {
    MakeAt("Far", 5000.0f);
    Frames(1);
    EXPECT_THAT(Frame(), ElementsAre("Far", "Far:late")) << "no view, nothing is out of it";

    AddCamera();
    Far* gone = MakeAt("Gone", 3000.0f);
    Frames(1);
    EXPECT_THAT(Frame(), IsEmpty());
    EXPECT_EQ(runtime.SleepingCount(), 2u);
    engine::GameObject::Destroy(&gone->GetGameObject());
    Frames(1);
    EXPECT_EQ(runtime.SleepingCount(), 1u);
    CameraAt(3000.0f);
    EXPECT_THAT(Frame(), IsEmpty()) << "its place on the queue went with it";
    CameraAt(5000.0f);
    EXPECT_THAT(Frame(), ElementsAre("Far", "Far:late"));
}

// Many sleepers, some of them moving every frame past their neighbours and across the
// window's edges while the view moves too: each frame exactly those within the reach along z
// are called, in creation order. A moved one that lands in the wrong place in the z order
// is missed by a later crossing, and this catches it.
TEST_F(SleepQueueTest, MovedSleepersKeepTheQueueInOrderAsTheyPassEachOtherAndTheEdges) {
    AddCamera();
    std::mt19937 random(7);
    std::uniform_real_distribution<float> anywhere(-150.0f, 250.0f);
    std::uniform_real_distribution<float> step(-9.0f, 9.0f);
    constexpr int COUNT = 60;
    std::vector<engine::Transform*> transforms;
    for (int i = 0; i < COUNT; ++i) {
        transforms.push_back(&MakeAt("S" + std::to_string(i), anywhere(random))->GetTransform());
    }
    // Two share a z, so the order among equals is walked too.
    transforms[1]->SetPosition(transforms[0]->Position());
    for (int frame = 0; frame < 120; ++frame) {
        SCOPED_TRACE(frame);
        const float cameraZ = 50.0f + 120.0f * std::sin(static_cast<float>(frame) * 0.05f);
        CameraAt(cameraZ);
        for (int i = frame % 3; i < COUNT; i += 3) {
            glm::vec3 at = transforms[i]->Position();
            at.z += step(random);
            transforms[i]->SetPosition(at);
        }
        std::vector<std::string> expected;
        for (int i = 0; i < COUNT; ++i) {
            if (std::abs(transforms[i]->Position().z - cameraZ) <= FAR_CLIP + 1.0f) {
                expected.push_back("S" + std::to_string(i));
            }
        }
        std::vector<std::string> updated = Frame();
        std::erase_if(updated, [](const std::string& e) { return e.ends_with(":late"); });
        ASSERT_EQ(updated, expected);
    }
}

}  // namespace
