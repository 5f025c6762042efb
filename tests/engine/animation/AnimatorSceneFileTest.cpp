// Animators written in scene files: loaded, played, saved back unchanged, and definitions
// that do not hold together reported in one line with the rest still playing.
#include <gtest/gtest.h>

#include "common/SceneFixture.h"
#include "engine/animation/Animator.h"
#include "engine/runtime/EngineTypes.h"
#include "engine/scene/Instantiator.h"
#include "engine/scene/SceneFile.h"
#include "engine/storage/AtomicFile.h"

namespace {

using engine::Animator;

const std::string RUNNER_SCENE = std::string(JETLINE_SOURCE_DIR) + "/tests/data/animation/Runner.scene";

class AnimatorSceneFileTest : public testing_support::SceneFixture {
protected:
    // Runs after the base fixture has built the runtime and before a test body loads a scene.
    AnimatorSceneFileTest() { engine::EngineTypes::Register(); }

    // Loads objects from JSON text and wakes them as a scene load does.
    bool LoadText(const std::string& text, std::string& error) {
        // Malformed JSON throws here, so a slip in a test's own text is not mistaken for a refused
        // scene. The ordered type keeps the fields in the order they were written.
        auto document = nlohmann::ordered_json::parse(text);
        runtime.BeginBuild();
        const bool ok = engine::SceneFile::Load(document, "test.scene", MainScene(), error);
        // The build is closed after a failed load too, so a test can go on to its next case.
        runtime.EndBuild();
        return ok;
    }
    // Null means either that no object has the name or that the object has no Animator.
    static Animator* AnimatorOf(const char* name) {
        auto* object = engine::GameObject::Find(name);
        return object ? object->GetComponent<Animator>() : nullptr;
    }
};

TEST_F(AnimatorSceneFileTest, ALoadedAnimatorPlaysAndSavesBackAsTheSameFile) {
    std::string error;
    runtime.BeginBuild();
    ASSERT_TRUE(engine::SceneFile::LoadFile(RUNNER_SCENE, "Runner.scene", MainScene(), error)) << error;
    runtime.EndBuild();
    Animator* player = AnimatorOf("Player");
    Animator* npc = AnimatorOf("Npc");
    ASSERT_NE(player, nullptr);
    ASSERT_NE(npc, nullptr);
    EXPECT_FALSE(npc->ApplyRootMotion());
    EXPECT_EQ(npc->Speed(), 0.5f);

    auto original = engine::AtomicFile::Read(RUNNER_SCENE);
    ASSERT_TRUE(original);
    // Compared as text, so field order and number formatting count as well. This has to come
    // before the parameters are set and frames run, while the scene is still as loaded.
    EXPECT_EQ(engine::SceneFile::SaveText(MainScene()), *original);

    player->SetBool("Run", true);
    npc->SetTrigger("Dance_1");
    Frames(10);
    EXPECT_EQ(player->CurrentStateName(), "Run");
    // The product is about 0.833 and counts all ten frames, so the player must already move in the
    // first frame after `Run` is set. One frame is worth about 0.083, far more than the tolerance,
    // so a late start would fail.
    EXPECT_NEAR(player->GetTransform().Position().z, 10.0f * 4.0f * 1.25f * STEP, 1e-4f);
    EXPECT_EQ(npc->CurrentStateName(), "Dance_1");
    // Root motion is off for this one, so its position is compared exactly, without a tolerance.
    EXPECT_EQ(npc->GetTransform().Position(), glm::vec3(2.0f, 0.0f, 10.0f));
    // The text is dropped on purpose: this save is made only to see whether it disturbs the
    // playing machines.
    engine::SceneFile::SaveText(MainScene());
    EXPECT_EQ(player->CurrentStateName(), "Run") << "saving a playing scene does not restart its machines";
    EXPECT_TRUE(player->GetBool("Run"));
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(AnimatorSceneFileTest, AnInstantiatedCopyPlaysTheSameMachineOnItsOwn) {
    std::string error;
    runtime.BeginBuild();
    ASSERT_TRUE(engine::SceneFile::LoadFile(RUNNER_SCENE, "Runner.scene", MainScene(), error)) << error;
    runtime.EndBuild();
    Animator* original = AnimatorOf("Player");
    auto* copy = engine::Instantiator::Instantiate(original->GetGameObject())->GetComponent<Animator>();
    ASSERT_NE(copy, nullptr);
    // Both animators use one controller, yet the parameter set on the copy must not reach the
    // original. After the same frame the copy is in `Run` and the original still in `Idle`.
    EXPECT_EQ(copy->Controller(), original->Controller());
    copy->SetBool("Run", true);
    Frames(1);
    EXPECT_EQ(copy->CurrentStateName(), "Run");
    EXPECT_EQ(original->CurrentStateName(), "Idle");
}

// One case: `fields` is JSON spliced into the Animator's fields after the common parameters and
// states, and `expected` is a part of the single error line it must cause.
struct BadDefinition {
    const char* label;
    const char* fields;
    const char* expected;
    const char* playsIn;  // the state it still plays after Run is set
};

TEST_F(AnimatorSceneFileTest, ADefinitionThatDoesNotHoldTogetherGetsOneLineAndTheRestPlays) {
    // Every case shares these two states and the one parameter, so a difference in outcome comes
    // from the case's own fields. The name `Run` is used for both a state and the parameter.
    const char* STATES = R"("states": [{"name": "Idle"}, {"name": "Run", "velocity": [0, 0, 3]}])";
    const char* RUN = R"("parameters": [{"name": "Run"}])";
    // The misspelled names are deliberate. `run` against `Run` also shows that parameter names are
    // matched by case. Where a good transition remains, the expected state is `Run`; where the
    // only ones were left out, it is `Idle`.
    const BadDefinition cases[] = {
        {"unknown target state",
         R"("transitions": [{"from": "Idle", "to": "Rn", "conditions": [{"parameter": "Run"}]}])",
         "Animator on 'A': transition 0 (Idle -> Rn): no state 'Rn'; left out.", "Idle"},
        {"unknown source state",
         R"("transitions": [{"from": "Idel", "to": "Run", "conditions": [{"parameter": "Run"}]}])",
         "transition 0 (Idel -> Run): no state 'Idel'; left out", "Idle"},
        {"unknown parameter",
         R"("transitions": [{"from": "Idle", "to": "Run", "conditions": [{"parameter": "run"}]}])",
         "transition 0 (Idle -> Run): no parameter 'run'; left out", "Idle"},
        {"unknown mode, the good transition kept",
         R"("transitions": [{"from": "Idle", "to": "Run", "conditions": [{"parameter": "Run", "mode": "WHEN"}]},
                            {"from": "Idle", "to": "Run", "conditions": [{"parameter": "Run"}]}])",
         "condition mode 'WHEN' (use IF or IF_NOT); left out", "Run"},
        {"no condition and no exit time", R"("transitions": [{"from": "Idle", "to": "Run"}])",
         "no condition and no exit time, so it would fire every frame; left out", "Idle"},
        {"unknown default state",
         R"("defaultState": "Walk", "transitions": [{"from": "Idle", "to": "Run", "conditions": [{"parameter": "Run"}]}])",
         "no state 'Walk' to start in; starting in 'Idle'", "Run"},
        {"two problems counted",
         R"("transitions": [{"from": "Idle", "to": "Rn", "conditions": [{"parameter": "Run"}]},
                            {"from": "Idle", "to": "Run", "conditions": [{"parameter": "Runn"}]}])",
         "no state 'Rn'; left out (and 1 more). Fix the animator's fields in the scene file.", "Idle"},
    };
    for (const BadDefinition& c : cases) {
        // The capture lasts for the whole test, so without this the previous case's error would be
        // counted again.
        log.Clear();
        const std::string text = std::string(R"({"objects": [{"name": "A", "components": [{"type": "Animator", "fields": {)") +
                                 RUN + ", " + STATES + ", " + c.fields + "}}]}]}";
        std::string error;
        ASSERT_TRUE(LoadText(text, error)) << c.label << ": " << error;
        Animator* a = AnimatorOf("A");
        ASSERT_NE(a, nullptr) << c.label;
        // Checked before any frame is stepped, so the report has to come from the load itself. The
        // same count after a frame shows that playing does not repeat it.
        ASSERT_EQ(log.Errors().size(), 1u) << c.label;
        EXPECT_NE(log.Errors()[0].find(c.expected), std::string::npos) << c.label << ": " << log.Errors()[0];
        a->SetBool("Run", true);
        // One frame is enough for a kept transition to fire. In the unknown-mode case the first
        // transition is dropped and the second takes the machine to `Run`; in the unknown-target
        // case nothing is left to fire.
        Frames(1);
        EXPECT_EQ(a->CurrentStateName(), c.playsIn) << c.label;
        EXPECT_EQ(log.Errors().size(), 1u) << c.label << ": reported once";
        // Each case names its object `A`. Destroying it and stepping a frame clears it away, so
        // the next lookup finds the new object and not this one.
        engine::GameObject::Destroy(&a->GetGameObject());
        Frames(1);
    }
}

// Unlike a name that matches nothing, which costs one transition, a value of the wrong type or an
// unknown field makes the whole load fail.
TEST_F(AnimatorSceneFileTest, AFieldOfTheWrongShapeRefusesTheFileInOneLine) {
    // Some expected texts start partway through a message, such as `length': expected a number`,
    // so the wording before them is left open. The key `lenght` is misspelled on purpose.
    const std::pair<const char*, const char*> cases[] = {
        {R"("states": 5)", "field 'states': expected a list"},
        {R"("states": [{"name": "Idle", "length": "long"}])", "length': expected a number"},
        {R"("states": [{"name": "Idle", "lenght": 1}])", "no such field"},
        {R"("applyRootMotion": "yes")", "field 'applyRootMotion': expected true or false"},
    };
    for (const auto& [fields, expected] : cases) {
        std::string error;
        const std::string text =
            std::string(R"({"objects": [{"name": "A", "components": [{"type": "Animator", "fields": {)") + fields +
            "}}]}]}";
        EXPECT_FALSE(LoadText(text, error)) << fields;
        EXPECT_NE(error.find(expected), std::string::npos) << fields << ": " << error;
        EXPECT_EQ(error.find('\n'), std::string::npos);
        // A refused file must leave no object behind. That is also why this loop, unlike the one
        // above, has nothing to destroy between cases.
        EXPECT_EQ(engine::GameObject::Find("A"), nullptr) << fields;
    }
}

}  // namespace
