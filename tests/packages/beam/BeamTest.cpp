// The beam package: how far a jet reaches, how it is drawn from its object, how its trigger
// volume follows the drawn length (and hits at the tip but not beyond), and bad values.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "common/Recorder.h"
#include "common/SceneFixture.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/runtime/EngineTypes.h"
#include "packages/PackageTypes.h"
#include "packages/beam/Beam.h"

namespace {

using beam::Beam;

// The shared base of the beam tests. It registers the engine's and the packages' types, builds
// jets in the main scene and turns a drawn body back into world measurements, so the tests compare
// what is rendered and not only what the getters say.
class BeamTest : public testing_support::SceneFixture {
protected:
    BeamTest() {
        engine::EngineTypes::Register();
        packages::PackageTypes::Register();
    }

    // Pose first, component second, so the beam is added to an object that already stands where
    // the test wants it. The object is called "Jet", and the test for bad values expects that name
    // in its error text.
    Beam* MakeBeam(const glm::vec3& position = glm::vec3(0.0f), const glm::vec3& euler = glm::vec3(0.0f)) {
        engine::GameObject* object = Make("Jet");
        object->GetTransform().SetPosition(position);
        object->GetTransform().SetLocalEulerAngles(euler);
        return object->AddComponent<Beam>();
    }

    // World positions of the drawn cylinder's two end centres and its radius, read back
    // through the body's transform as the renderer sees it.
    struct Drawn {
        glm::vec3 near, far;
        float radius;
    };
    // In its own space the cylinder runs along y from -1 to 1 with radius 0.5, so these local
    // points are its end centres and a point on its side. TransformPoint applies the body's whole
    // chain of parents, so wrong scale compensation shows up in the result. The radius is sampled
    // along local x only.
    static Drawn Body(const Beam& b) {
        const engine::Transform& t = b.Body()->GetTransform();
        const glm::vec3 centre = t.TransformPoint(glm::vec3(0.0f));
        return {t.TransformPoint({0, -1, 0}), t.TransformPoint({0, 1, 0}),
                glm::length(t.TransformPoint({0.5f, 0, 0}) - centre)};
    }
};

// One reach and one request with the length they should give: the request limited to 0..maxLength.
// A request of 15 under a reach of 10 draws 10, and -3 draws 0.
struct LengthCase {
    const char* name;
    float maxLength;
    float requested;
    float drawn;
};

class BeamLength : public BeamTest, public ::testing::WithParamInterface<LengthCase> {};

TEST_P(BeamLength, DrawsTheRequestedLengthWithinItsReachAndHidesAtZero) {
    const LengthCase& c = GetParam();
    Beam* jet = MakeBeam();
    jet->SetMaxLength(c.maxLength);
    jet->SetLength(c.requested);
    Frames(1);
    EXPECT_FLOAT_EQ(jet->Length(), c.drawn);
    EXPECT_EQ(jet->IsVisible(), c.drawn > 0.0f);
    EXPECT_EQ(jet->Body()->GetGameObject().ActiveInHierarchy(), c.drawn > 0.0f) << "the renderer draws active ones";
    // A closed jet's body is inactive, so its end points are measured only when something is
    // drawn.
    if (c.drawn > 0.0f) {
        EXPECT_NEAR(glm::distance(Body(*jet).near, Body(*jet).far), c.drawn, 1e-4f);
    }
    EXPECT_TRUE(log.Errors().empty()) << "a closing jet going below 0 is no error";
}

// The lambda gives each case its readable suffix in the test name. GoogleTest needs these to be
// unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, BeamLength,
                         ::testing::Values(LengthCase{"Within", 10.0f, 4.0f, 4.0f},
                                           LengthCase{"BeyondReach", 10.0f, 15.0f, 10.0f},
                                           LengthCase{"Closed", 10.0f, 0.0f, 0.0f},
                                           LengthCase{"BelowZero", 10.0f, -3.0f, 0.0f},
                                           LengthCase{"NoReach", 0.0f, 5.0f, 0.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

// The game may drive either value each frame: the reach as the jet opens (with a long
// request standing), or the length under a fixed reach.
TEST_F(BeamTest, EitherValueCanOpenAndCloseTheJet) {
    // This jet gets no SetLength call. It starts closed and later follows its reach up to 6, so
    // its initial reach must be 0 and its initial request at least 6.
    Beam* byReach = MakeBeam();
    EXPECT_EQ(byReach->Length(), 0.0f) << "a new beam is closed";
    Beam* byLength = MakeBeam();
    byLength->SetMaxLength(6.0f);
    // The values start and end closed, with growing and shrinking between. None passes 6, the
    // fixed reach of byLength, so no step is cut short there and both jets must report the same
    // value.
    const float steps[] = {0.0f, 1.5f, 3.0f, 6.0f, 2.0f, 0.0f};
    for (float value : steps) {
        byReach->SetMaxLength(value);
        byLength->SetLength(value);
        Frames(1);
        EXPECT_FLOAT_EQ(byReach->Length(), value);
        EXPECT_FLOAT_EQ(byLength->Length(), value);
        EXPECT_EQ(byReach->Body()->GetGameObject().ActiveSelf(), value > 0.0f);
    }
}

// A turn and a local scale for the jet's object. The expected length and width are the same for
// every case, which is the point of the test.
struct PoseCase {
    const char* name;
    glm::vec3 euler;
    glm::vec3 scale;
};

class BeamPose : public BeamTest, public ::testing::WithParamInterface<PoseCase> {};

// Lengths and widths are world units whatever the object's turn and scale, so a bouncing or
// scaled model does not make the jet reach further than the game allows.
TEST_P(BeamPose, RunsFromTheObjectAlongItsForwardInWorldUnits) {
    const PoseCase& c = GetParam();
    Beam* jet = MakeBeam({1, 2, 3}, c.euler);
    jet->GetTransform().SetLocalScale(c.scale);
    // The reach is longer than the request, so the length of 4 is what decides where the far end
    // lies.
    jet->SetMaxLength(5.0f);
    jet->SetLength(4.0f);
    jet->SetWidth(0.5f);
    Frames(1);
    const Drawn drawn = Body(*jet);
    const glm::vec3 origin{1, 2, 3};
    // Forward is read from the transform rather than worked out from the angles, so the same
    // checks serve each turn. In the unturned case the far end is expected at (1, 2, 7), which is
    // 4 units along z from the origin.
    const glm::vec3 forward = jet->GetTransform().Forward();
    EXPECT_NEAR(glm::distance(drawn.near, origin), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::distance(drawn.far, origin + forward * 4.0f), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::distance(jet->Tip(), drawn.far), 0.0f, 1e-4f);
    // Width is a diameter: 0.5 across gives a radius of 0.25.
    EXPECT_NEAR(drawn.radius, 0.25f, 1e-4f);
}

// Squashed has a different factor on each axis together with a quarter turn, so undoing the scale
// with one common factor would pass Scaled but fail here.
INSTANTIATE_TEST_SUITE_P(Cases, BeamPose,
                         ::testing::Values(PoseCase{"Plain", {0, 0, 0}, {1, 1, 1}},
                                           PoseCase{"TurnedRight", {0, 90, 0}, {1, 1, 1}},
                                           PoseCase{"TiltedDown", {30, -45, 0}, {1, 1, 1}},
                                           PoseCase{"Scaled", {0, 0, 0}, {2, 2, 2}},
                                           PoseCase{"Squashed", {0, 90, 0}, {0.5f, 3, 0.25f}}),
                         [](const auto& info) { return std::string(info.param.name); });

// A scale change alone (the model's bounce) is caught in the frame it happens.
TEST_F(BeamTest, KeepsItsWorldLengthWhenTheObjectIsRescaledLater) {
    Beam* jet = MakeBeam();
    jet->SetMaxLength(4.0f);
    Frames(1);
    // No beam setter is called after this, so the beam has to notice the new scale by itself. A
    // body that merely inherited it would measure 4 * 1.5 = 6 units.
    jet->GetTransform().SetLocalScale(glm::vec3(1.5f));
    Frames(1);
    EXPECT_NEAR(glm::distance(Body(*jet).near, Body(*jet).far), 4.0f, 1e-4f);
}

TEST_F(BeamTest, HidesWhenDisabledOrItsObjectIsOffAndReturnsAsItWas) {
    Beam* jet = MakeBeam();
    jet->SetMaxLength(3.0f);
    Frames(1);
    // The same body is watched through all the switches, so it must be hidden and shown again, not
    // destroyed and rebuilt.
    engine::GameObject& body = jet->Body()->GetGameObject();
    // The checks after SetEnabled run without a frame between, so hiding and showing must happen
    // within the call and not wait for the next update.
    jet->SetEnabled(false);
    EXPECT_FALSE(body.ActiveInHierarchy());
    jet->SetEnabled(true);
    EXPECT_TRUE(body.ActiveInHierarchy());
    jet->GetGameObject().SetActive(false);
    EXPECT_FALSE(body.ActiveInHierarchy());
    jet->GetGameObject().SetActive(true);
    Frames(1);
    EXPECT_TRUE(body.ActiveInHierarchy());
    EXPECT_NEAR(glm::distance(Body(*jet).near, Body(*jet).far), 3.0f, 1e-4f);
}

TEST_F(BeamTest, DestroyingTheBeamTakesItsBodyWithIt) {
    Beam* jet = MakeBeam();
    jet->SetMaxLength(3.0f);
    Frames(1);
    // A handle can be asked whether its object still exists, which a plain pointer or reference
    // cannot once the body is gone.
    engine::Handle<engine::GameObject> body(&jet->Body()->GetGameObject());
    // Only the component is destroyed and its object stays, so the body cannot simply go along
    // with its parent: the beam has to remove it.
    engine::GameObject::Destroy(jet);
    Frames(1);
    EXPECT_FALSE(body.IsAlive());
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(BeamTest, BadValuesAreOneErrorAndAClosedJet) {
    Beam* jet = MakeBeam();
    // A good reach is set first, so the NaN has to bring it down to 0. Merely ignoring the bad
    // value would leave 5.
    jet->SetMaxLength(5.0f);
    jet->SetMaxLength(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(jet->MaxLength(), 0.0f);
    EXPECT_EQ(jet->Length(), 0.0f);
    // Two more bad values and two frames follow the NaN, yet the log must still hold the single
    // line about the NaN.
    jet->SetMaxLength(-2.0f);
    jet->SetWidth(std::numeric_limits<float>::infinity());
    Frames(2);
    EXPECT_EQ(jet->Width(), 0.0f);
    EXPECT_FALSE(jet->IsVisible());
    ASSERT_EQ(log.Errors().size(), 1u) << "one line, not one a frame";
    EXPECT_NE(log.Errors()[0].find("Beam on 'Jet': max length nan is not a length of 0 or more; using 0."),
              std::string::npos)
        << log.Errors()[0];
}

// The trigger volume is the game's (its tag, its cross-section and its on/off flag); the
// beam only stretches it along the jet.
class BeamVolume : public BeamTest {
protected:
    BeamVolume() {
        jet = MakeBeam();
        jet->SetMaxLength(8.0f);
        // The volume's object is a child of the jet, so its local z axis runs along the jet and it
        // turns and scales with it.
        engine::GameObject* water = Make("Water", &jet->GetGameObject());
        water->SetTag("PlayerWater");
        volume = water->AddComponent<engine::BoxCollider>();
        // The width, height and sideways offset are all distinct and not zero, so a beam that
        // overwrote any of them would be caught.
        volume->SetSize({0.6f, 0.4f, 1.0f});
        volume->SetCenter({0.1f, 0.2f, 0.0f});
        jet->SetVolume(volume);
    }

    // A cube 0.2 on a side, covering z - 0.1 to z + 0.1, whose Recorder writes what happens to it
    // into the shared event list under the given name.
    engine::GameObject* Obstacle(const char* name, float z) {
        engine::GameObject* object = Make(name);
        object->GetTransform().SetPosition({0, 0, z});
        object->AddComponent<engine::BoxCollider>()->SetSize(glm::vec3(0.2f));
        object->AddComponent<testing_support::Recorder>(&events, name);
        return object;
    }
    // Picks the trigger events out of the recorded list by substring and keeps their order, so
    // other recorded events do not disturb the comparisons.
    std::vector<std::string> Hits() const {
        std::vector<std::string> out;
        for (const auto& e : events) {
            if (e.find("Enter") != std::string::npos || e.find("Exit") != std::string::npos) out.push_back(e);
        }
        return out;
    }

    // Both pointers are borrowed: the components belong to scene objects, and the fixture does not
    // delete them.
    Beam* jet = nullptr;
    engine::BoxCollider* volume = nullptr;
};

TEST_F(BeamVolume, StretchesAlongTheJetAndKeepsItsCrossSection) {
    // The request of 12 is cut to the reach of 8, giving size 8 and centre 4. The last one
    // flattens the box to no depth but leaves its object active.
    for (float length : {5.0f, 12.0f, 0.0f}) {
        jet->SetLength(length);
        Frames(1);
        const float drawn = std::min(length, 8.0f);
        EXPECT_FLOAT_EQ(volume->Size().z, drawn);
        // A centre at half the length keeps the near face on the jet's origin: a length of 5 gives
        // centre 2.5 and a box from 0 to 5.
        EXPECT_FLOAT_EQ(volume->Center().z, drawn * 0.5f);
        EXPECT_EQ(volume->Size().x, 0.6f);
        EXPECT_EQ(volume->Size().y, 0.4f);
        EXPECT_EQ(volume->Center().x, 0.1f);
        EXPECT_EQ(volume->Center().y, 0.2f);
    }
    EXPECT_TRUE(volume->GetGameObject().ActiveSelf()) << "switching the volume is the game's business";
    // With the object at double scale, a world length of 6 needs a local depth of 3. The jet is
    // not turned, so the z extent of the world bounds is exactly its length.
    jet->GetGameObject().GetTransform().SetLocalScale(glm::vec3(2.0f));
    jet->SetLength(6.0f);
    Frames(1);
    const engine::Bounds bounds = volume->WorldBounds();
    EXPECT_NEAR(bounds.max.z - bounds.min.z, 6.0f, 1e-4f) << "world units on a scaled object too";
}

// Obstacles 0.2 deep, one just inside a 5-long jet, one just past it.
TEST_F(BeamVolume, TouchesWhatIsAtTheTipButNothingBeyond) {
    // AtTip covers 4.85 to 5.05 and so overlaps a jet ending at 5, while Beyond starts at 5.1 and
    // stays clear of it.
    Obstacle("AtTip", 4.95f);
    Obstacle("Beyond", 5.2f);
    jet->SetLength(5.0f);
    Frames(2);
    EXPECT_EQ(Hits(), (std::vector<std::string>{"AtTip:Enter(Water)"}));
    events.clear();
    // At 5.5 the jet also reaches Beyond. AtTip was already inside, so it must not report a second
    // Enter.
    jet->SetLength(5.5f);
    Frames(2);
    EXPECT_EQ(Hits(), (std::vector<std::string>{"Beyond:Enter(Water)"}));
    events.clear();
    // At 2 the box ends short of both obstacles, so the two events expected are one Exit from
    // each.
    jet->SetLength(2.0f);
    Frames(2);
    EXPECT_EQ(Hits().size(), 2u) << "a closing jet lets go of both";
}

}  // namespace
