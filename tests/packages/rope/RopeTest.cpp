// The rope package: a hose pinned at both ends, sagging to its rest length, pulled by a moving
// end, hanging free once its target is gone, still at time scale 0, and drawn segment by
// segment where the simulation says.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "common/SceneFixture.h"
#include "engine/render/MeshRenderer.h"
#include "engine/runtime/EngineTypes.h"
#include "engine/storage/JsonFieldReader.h"
#include "packages/PackageTypes.h"
#include "packages/rope/Rope.h"

namespace {

using rope::Rope;

// START and END lie 2 apart at one height, while the default hose is 3 long in 12 segments of
// 0.25, so it has slack to sag with.
constexpr glm::vec3 START{0, 3, 0};
constexpr glm::vec3 END{2, 3, 0};

class RopeTest : public testing_support::SceneFixture {
protected:
    RopeTest() {
        engine::EngineTypes::Register();
        packages::PackageTypes::Register();
        end = Make("End");
        end->GetTransform().SetPosition(END);
    }
    // The time scale is static, so it outlives the test. Restoring it here also covers a test that
    // an ASSERT ends early while the scale is 0.
    ~RopeTest() override { engine::Time::SetTimeScale(1.0f); }

    // A hose from START, its fields read as a template would give them, then awoken.
    Rope* MakeRope(const char* fields = "{}") {
        engine::GameObject* object = Make("Hose");
        object->GetTransform().SetPosition(START);
        // The object is inactive while the component is added, so the hose wakes at
        // SetActive(true) below with its fields already read, not with its defaults.
        object->SetActive(false);
        auto* hose = object->AddComponent<Rope>();
        const auto json = nlohmann::ordered_json::parse(fields);
        engine::JsonFieldReader reader(json, nullptr, nullptr);
        hose->VisitFields(reader);
        // EXPECT, because gtest allows a fatal ASSERT just in functions that return void. A read
        // error is recorded and the test goes on with the hose.
        EXPECT_EQ(reader.Error(), "");
        object->SetActive(true);
        return hose;
    }

    // Measures the worst departure from the segment length in either direction, as a fraction of
    // it: with 0.25 segments, one of 0.26 and one of 0.24 both give 0.04. A hose piling up
    // therefore fails as surely as one stretching.
    static float LongestStretch(const Rope& hose) {
        float worst = 0.0f;
        const auto& p = hose.Points();
        for (std::size_t i = 0; i + 1 < p.size(); ++i) {
            worst = std::max(worst, std::abs(glm::distance(p[i], p[i + 1]) - hose.SegmentLength()));
        }
        return worst / hose.SegmentLength();
    }
    // With 13 points this is index 6, the true middle. An even number of points has none, and the
    // one nearer the far end is taken.
    static glm::vec3 Middle(const Rope& hose) { return hose.Points()[hose.Points().size() / 2]; }

    // The far end, made anew for every test. Nothing clears this pointer when a test destroys the
    // object, so it must not be used after that.
    engine::GameObject* end = nullptr;
};

TEST_F(RopeTest, KeepsBothEndsOnTheirTransformsWhileTheyMove) {
    Rope* hose = MakeRope();
    hose->SetTarget(&end->GetTransform());
    for (int frame = 0; frame < 90; ++frame) {
        // Both ends move before the frame runs, so the hose has to read this frame's positions. A
        // hose one frame behind would be at least 0.05 off, far beyond the 1e-5 allowed.
        hose->GetTransform().SetPosition(START + glm::vec3(frame * 0.02f, 0, frame * 0.05f));
        end->GetTransform().SetPosition(END + glm::vec3(0, std::sin(frame * 0.1f), frame * 0.05f));
        Frames(1);
        ASSERT_NEAR(glm::distance(hose->Points().front(), hose->GetTransform().Position()), 0.0f, 1e-5f) << frame;
        ASSERT_NEAR(glm::distance(hose->Points().back(), end->GetTransform().Position()), 0.0f, 1e-5f) << frame;
    }
    EXPECT_EQ(hose->Target(), &end->GetTransform());
}

// A hose that names an anchor tag starts on the nearest ancestor carrying it, at the offset in
// that ancestor's axes, and follows it as it moves and turns; without such an ancestor it
// starts at its own object.
TEST_F(RopeTest, StartsOnTheNearestAncestorWithItsAnchorTag) {
    engine::GameObject* carrier = Make("Carrier");
    carrier->SetTag("Player");
    engine::GameObject* slot = Make("Slot", carrier);
    slot->GetTransform().SetLocalPosition({-1, 0, 0});
    Rope* hose = MakeRope(R"({"_anchorTag": "Player", "_anchorOffset": [0, 1, -0.5]})");
    // The hose is already awake when it gets its parents, so an anchor looked up once on waking
    // would miss the carrier.
    hose->GetTransform().SetParent(&slot->GetTransform(), true);
    hose->SetTarget(&end->GetTransform());
    for (int frame = 0; frame < 30; ++frame) {
        carrier->GetTransform().SetPosition({frame * 0.1f, 0, frame * 0.2f});
        carrier->GetTransform().SetRotation(glm::angleAxis(frame * 0.05f, glm::vec3(0, 1, 0)));
        Frames(1);
        // The offset counts from the carrier, not from the slot in between. Measured from the
        // slot, which sits at -1 on the carrier's x axis, the start would land 1 unit away.
        const glm::vec3 expected = carrier->GetTransform().TransformPoint({0, 1, -0.5f});
        ASSERT_NEAR(glm::distance(hose->Points().front(), expected), 0.0f, 1e-4f) << frame;
        // In the last frame the ends are about 6.1 apart on a 3-long hose. Both must stay pinned
        // even so, and the segments take up the stretch.
        ASSERT_NEAR(glm::distance(hose->Points().back(), END), 0.0f, 1e-5f) << frame;
    }
    // The tag goes after the hose has been following the carrier for 30 frames, so an ancestor
    // found earlier must not be kept without checking its tag again.
    carrier->SetTag("Untagged");
    Frames(1);
    EXPECT_NEAR(glm::distance(hose->Points().front(), hose->GetTransform().Position()), 0.0f, 1e-5f)
        << "no ancestor with the tag: the hose starts at its own object";
}

// Ends 2 apart on a 3-long hose: it must hang in a curve, not stretch and not pile up.
TEST_F(RopeTest, SettlesInASagNearItsRestLength) {
    Rope* hose = MakeRope();
    hose->SetTarget(&end->GetTransform());
    // No frame has run yet: the points must be there as soon as the hose is awake.
    ASSERT_EQ(hose->Points().size(), 13u);
    EXPECT_FLOAT_EQ(hose->SegmentLength(), 0.25f);
    Seconds(4.0f);
    // A fraction of the segment length: 0.05 of 0.25 lets a segment be off by 0.0125.
    EXPECT_LT(LongestStretch(*hose), 0.05f);
    // Pulled into a sharp V, the hose would hang sqrt(1.5² - 1²), about 1.12, below its ends. A
    // real curve hangs somewhat less, so 0.6 leaves room without accepting a nearly straight hose.
    EXPECT_LT(Middle(*hose).y, START.y - 0.6f) << "it sags under gravity";
    EXPECT_NEAR(Middle(*hose).x, 1.0f, 0.05f) << "evenly between equal ends";
    const glm::vec3 before = Middle(*hose);
    Frames(1);
    EXPECT_LT(glm::distance(Middle(*hose), before), 1e-3f) << "damping brings it to rest";
}

TEST_F(RopeTest, IsPulledAlongByAMovedTarget) {
    Rope* hose = MakeRope();
    hose->SetTarget(&end->GetTransform());
    Seconds(3.0f);
    end->GetTransform().SetPosition({2, 3, 2});
    Seconds(2.0f);
    // The ends are now at z 0 and 2, so a settled middle hangs near z 1.
    EXPECT_GT(Middle(*hose).z, 0.8f) << "the middle swings after the end";
    // Further apart than the hose is long: it pulls straight between the ends.
    end->GetTransform().SetPosition({0, 3, 6});
    Seconds(1.0f);
    // Both ends have x 0 and y 3, so on a taut hose every point shares them and gravity shows no
    // more than a trace.
    for (const glm::vec3& p : hose->Points()) {
        EXPECT_NEAR(p.x, 0.0f, 0.05f);
        EXPECT_NEAR(p.y, 3.0f, 0.05f);
    }
}

TEST_F(RopeTest, LetsTheEndHangFreeOnceTheTargetIsDestroyed) {
    Rope* hose = MakeRope();
    hose->SetTarget(&end->GetTransform());
    Seconds(1.0f);
    engine::GameObject::Destroy(end);
    Frames(1);
    // Nobody called SetTarget again: the hose itself must notice that its target is gone.
    EXPECT_EQ(hose->Target(), nullptr);
    Seconds(4.0f);
    EXPECT_NEAR(hose->Points().back().x, START.x, 0.1f);
    EXPECT_NEAR(hose->Points().back().y, START.y - hose->RestLength(), 0.1f) << "hanging straight down";
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(RopeTest, WithoutATargetHangsStraightDownFromItsObject) {
    Rope* hose = MakeRope(R"({"_segmentCount": 5, "_restLength": 2})");
    Seconds(2.0f);
    for (std::size_t i = 0; i < hose->Points().size(); ++i) {
        // A length of 2 over 5 segments is 0.4 each, so point i hangs at y 3 - 0.4 * i and the
        // last one at y 1.
        EXPECT_NEAR(glm::distance(hose->Points()[i], START - glm::vec3(0, 0.4f * i, 0)), 0.0f, 0.02f) << i;
    }
}

TEST_F(RopeTest, StandsStillAtTimeScaleZero) {
    Rope* hose = MakeRope();
    hose->SetTarget(&end->GetTransform());
    Frames(10);  // mid-swing
    // A copy, because the hose's own points change again once time runs.
    const std::vector<glm::vec3> frozen = hose->Points();
    const glm::vec3 segment = hose->Segments()[3]->GetTransform().Position();
    engine::Time::SetTimeScale(0.0f);
    // The end moves while time stands still. Even the pinned last point must stay behind until the
    // first frame at scale 1, which then puts it exactly on the end.
    end->GetTransform().SetPosition({2, 3, 2});
    Frames(30);
    EXPECT_EQ(hose->Points(), frozen);
    EXPECT_EQ(hose->Segments()[3]->GetTransform().Position(), segment);
    engine::Time::SetTimeScale(1.0f);
    Frames(1);
    EXPECT_NE(hose->Points(), frozen);
    EXPECT_EQ(hose->Points().back(), glm::vec3(2, 3, 2));
}

// The damping holds from the step after it is set, mid-swing, not from the hose's start.
TEST_F(RopeTest, ADampingChangedMidSwingTakesHoldAtTheNextStep) {
    Rope* free = MakeRope(R"({"_damping": 0})");
    Rope* damped = MakeRope(R"({"_damping": 0})");
    free->SetTarget(&end->GetTransform());
    damped->SetTarget(&end->GetTransform());
    Frames(10);  // mid-swing
    // Both hoses have had the same settings and ends so far, so they must match exactly. Otherwise
    // the difference checked below could come from something other than the damping.
    ASSERT_EQ(free->Points(), damped->Points());
    damped->SetDamping(1.0f);
    Frames(1);
    EXPECT_NE(free->Points(), damped->Points());
}

// The same hose at 30 and at 60 frames a second comes to the same shape.
TEST_F(RopeTest, SettlesTheSameWhateverTheFrameRate) {
    Rope* hose = MakeRope();
    hose->SetTarget(&end->GetTransform());
    Seconds(4.0f);
    const glm::vec3 at60 = Middle(*hose);
    engine::GameObject::Destroy(&hose->GetGameObject());
    Frames(1);

    engine::Time::SetFixedStep(1.0f / 30.0f);
    Rope* slow = MakeRope();
    slow->SetTarget(&end->GetTransform());
    // 120 steps of 1/30 s are the same 4 simulated seconds the first hose had.
    for (int i = 0; i < 120; ++i) runtime.Step(1.0f / 30.0f);
    // The fixture's destructor puts back the time scale but not the fixed step, so that is done
    // here, before the check.
    engine::Time::SetFixedStep(STEP);
    EXPECT_NEAR(glm::distance(Middle(*slow), at60), 0.0f, 0.03f);
}

TEST_F(RopeTest, DrawsEachSegmentBetweenItsTwoPoints) {
    Rope* hose = MakeRope(R"({"_width": 0.2})");
    hose->SetTarget(&end->GetTransform());
    Frames(20);
    ASSERT_EQ(hose->Segments().size(), 12u);
    const auto& p = hose->Points();
    for (std::size_t i = 0; i < hose->Segments().size(); ++i) {
        const engine::Transform& t = hose->Segments()[i]->GetTransform();
        const float length = glm::distance(p[i], p[i + 1]);
        const glm::vec3 along = glm::normalize(p[i + 1] - p[i]);
        // The cylinder is drawn longer than its segment by half the width, shared between both
        // ends, so neighbours overlap at a bend. With width 0.2, a 0.25 segment is drawn 0.35 long
        // and reaches 0.175 from its centre instead of 0.125.
        const float reach = (length + 0.1f) * 0.5f;  // half the width of overlap
        // The unit cylinder runs from y -1 to 1 with radius 0.5, so local (0, 1, 0) is its far cap
        // and (0.5, 0, 0) its rim, which must lie half the width, 0.1, from the axis.
        EXPECT_NEAR(glm::distance(t.TransformPoint({0, 1, 0}), (p[i] + p[i + 1]) * 0.5f + along * reach), 0.0f, 1e-4f)
            << i;
        EXPECT_NEAR(glm::distance(t.TransformPoint({0.5f, 0, 0}), t.Position()), 0.1f, 1e-4f) << "radius " << i;
        EXPECT_EQ(hose->Segments()[i]->Primitive(), engine::PrimitiveType::CYLINDER);
        EXPECT_TRUE(t.GetGameObject().ActiveInHierarchy());
    }
}

TEST_F(RopeTest, HidesWithItsObjectAndTakesItsSegmentsAlongWhenDestroyed) {
    Rope* hose = MakeRope();
    hose->SetTarget(&end->GetTransform());
    Frames(5);
    // A handle can still be asked whether its object is alive after the destruction below, which a
    // plain pointer could not.
    engine::Handle<engine::GameObject> segment(&hose->Segments()[0]->GetGameObject());
    hose->GetGameObject().SetActive(false);
    EXPECT_FALSE(segment->ActiveInHierarchy());
    hose->GetGameObject().SetActive(true);
    Frames(1);
    EXPECT_TRUE(segment->ActiveInHierarchy());
    EXPECT_NEAR(glm::distance(hose->Points().back(), END), 0.0f, 1e-5f);
    engine::GameObject::Destroy(&hose->GetGameObject());
    Frames(1);
    EXPECT_FALSE(segment.IsAlive());
}

// Hoses finish their steps side by side in one pass; each must come out as it does alone,
// whatever its segment count, sweeps or end, and however many share the frame.
TEST_F(RopeTest, HosesSteppedTogetherComeOutAsEachAlone) {
    // Four mixes of segment count and sweeps, interleaved: six default hoses, two with 10
    // segments, one with 3 sweeps and one with both. Hoses that can share a pass are thus not
    // neighbours in the list.
    const char* const kinds[] = {"{}", R"({"_segmentCount": 10})", R"({"_iterations": 3})",
                                 R"({"_segmentCount": 10, "_iterations": 3})", "{}", "{}", "{}",
                                 R"({"_segmentCount": 10})", "{}", "{}"};
    const std::size_t count = std::size(kinds);
    constexpr std::size_t FREE = 4;  // this one hangs without a target
    struct Shape {
        std::vector<glm::vec3> points;
        std::vector<glm::mat4> segments;
    };
    // Plays hoses first to last - 1 in one scene for 40 frames and returns their final shapes. It
    // is called once per hose for the lone runs, then once for all of them.
    auto play = [&](std::size_t first, std::size_t last) {
        std::vector<Rope*> hoses;
        std::vector<engine::GameObject*> ends;
        for (std::size_t i = first; i < last; ++i) {
            hoses.push_back(MakeRope(kinds[i]));
            ends.push_back(Make("End"));
            if (i != FREE) hoses.back()->SetTarget(&ends.back()->GetTransform());
        }
        for (int frame = 0; frame < 40; ++frame) {
            for (std::size_t i = first; i < last; ++i) {
                // The phase uses the hose's number in the whole list, not its place in this run,
                // so its end moves the same way alone and in company. The ends list is filled anew
                // for each run, hence i - first below.
                const float phase = static_cast<float>(frame) * 0.1f + static_cast<float>(i);
                ends[i - first]->GetTransform().SetPosition(END + glm::vec3(0, std::sin(phase), 0.1f * i));
            }
            Frames(1);
        }
        std::vector<Shape> shapes;
        for (Rope* hose : hoses) {
            // Points and matrices are copied out before the hose is destroyed.
            shapes.push_back({hose->Points(), {}});
            for (const auto& segment : hose->Segments()) {
                shapes.back().segments.push_back(segment->GetTransform().LocalToWorldMatrix());
            }
            engine::GameObject::Destroy(&hose->GetGameObject());
        }
        for (engine::GameObject* e : ends) engine::GameObject::Destroy(e);
        // Lets the destroyed hoses and ends go before the next run starts, so that a lone hose
        // really is alone.
        Frames(1);
        return shapes;
    };
    std::vector<Shape> alone;
    for (std::size_t i = 0; i < count; ++i) alone.push_back(play(i, i + 1)[0]);
    const std::vector<Shape> together = play(0, count);
    for (std::size_t i = 0; i < count; ++i) {
        // Exact equality, with no tolerance: sharing a pass may not change even the rounding.
        EXPECT_EQ(together[i].points, alone[i].points) << "hose " << i << " " << kinds[i];
        EXPECT_EQ(together[i].segments, alone[i].segments) << "hose " << i << " " << kinds[i];
    }
}

// The message is given without the "[error] " that the log puts in front; the check adds it.
struct BadSetting {
    const char* fields;
    const char* message;
};

TEST_F(RopeTest, BadSettingsAreOneErrorEachAndAWorkingHose) {
    // Counts outside their range go to the nearest bound, 0 to 1 and 500 to 64, while a bad rest
    // length or damping is replaced by a fixed value.
    const BadSetting cases[] = {
        {R"({"_segmentCount": 0})", "Rope on 'Hose': segment count 0 is outside 1..64; using 1."},
        {R"({"_segmentCount": 500})", "Rope on 'Hose': segment count 500 is outside 1..64; using 64."},
        {R"({"_restLength": -1})", "Rope on 'Hose': rest length -1 is not above 0; using 1."},
        {R"({"_iterations": 0})", "Rope on 'Hose': 0 constraint iterations is outside 1..50; using 1."},
        {R"({"_damping": 1.5})", "Rope on 'Hose': damping 1.5 is outside 0..1; using 0.05."},
    };
    for (const BadSetting& c : cases) {
        log.Clear();
        Rope* hose = MakeRope(c.fields);
        hose->SetTarget(&end->GetTransform());
        Frames(30);
        // Counted after 30 frames, so an error repeated every frame would fail. The log is cleared
        // for each case, which keeps the count to this hose.
        ASSERT_EQ(log.Errors().size(), 1u) << c.fields;
        EXPECT_EQ(log.Errors()[0], std::string("[error] ") + c.message);
        // Compared with the count the hose really uses, so for 500 this expects 65 points and 64
        // segments.
        EXPECT_EQ(hose->Points().size(), static_cast<std::size_t>(hose->SegmentCount() + 1));
        EXPECT_EQ(hose->Segments().size(), static_cast<std::size_t>(hose->SegmentCount()));
        // With the count cut to 1, the hose is a single segment with both points pinned, and its
        // last point must still sit on the target.
        EXPECT_NEAR(glm::distance(hose->Points().back(), END), 0.0f, 1e-5f) << c.fields;
        engine::GameObject::Destroy(&hose->GetGameObject());
        Frames(1);
    }
}

}  // namespace
