// The runner through the shipped game scene and its first level: hold to run, steering by the
// finger within its bounds and the step limit, the jet opening and closing, the finish line,
// the freeze at the level's end, and the numbers gates change.
#include <algorithm>
#include <cmath>

#include "engine/particles/ParticleSystem.h"
#include "game/gameplay/GameplayFixture.h"
#include "game/gameplay/Tags.h"
#include "kit/Core/Observer.h"

namespace {

using jetline::GameState;

// Drives the runner with a scripted finger and reads back its position, animator flag, jet length
// and the numbers gates change. A finger movement is scaled by screen width and sensitivity,
// clamped to the side bound, and then cut by a step limit shared with the forward motion; tests of
// the steering raise that limit through Tune() to see the target alone. Tests that need fresh
// values per case reload the scene and run two frames before using it. Tuned settings outlive such
// a reload and are put back by the fixture's destructor.
constexpr float RUN_SPEED = 8.0f;  // the shipped run state's root motion, units per second

class PlayerTest : public testing_support::GameplayFixture {
protected:
    bool Running() { return PlayerAnimator().GetBool("Run"); }
    glm::vec3 Position() { return PlayerTransform().Position(); }
};

TEST_F(PlayerTest, RunsOnlyWhileTheFingerIsDownInAPlayedLevel) {
    HideStartScreen();
    const glm::vec3 start = Position();
    Down();
    Frames(30);
    EXPECT_EQ(Position(), start) << "the menu holds the character";
    EXPECT_FALSE(Running());
    EXPECT_FALSE(Player().IsRunning());

    StartRun();
    Frames(60);
    EXPECT_TRUE(Running());
    EXPECT_TRUE(Player().IsRunning());
    // Only 59 of the 60 frames move, since the run state starts a frame late: 8 * 59 / 60 is about
    // 7.87 units. The tolerance of 0.2 is about one and a half frames of running.
    EXPECT_NEAR(Position().z - start.z, RUN_SPEED * 59 * STEP, 0.2f) << "about a second of running";
    EXPECT_FLOAT_EQ(Position().x, start.x) << "a still finger runs straight";
    EXPECT_FLOAT_EQ(Position().y, start.y);

    Up();
    // Lets the release take effect before the standing position is recorded.
    Frames(2);
    const glm::vec3 stopped = Position();
    Frames(30);
    EXPECT_FALSE(Running());
    EXPECT_FALSE(Player().IsRunning());
    EXPECT_EQ(Position(), stopped) << "lifted: the character stands";
}

TEST_F(PlayerTest, ForwardSpeedIsTheRunAnimationsOrTheStepLimitIfLower) {
    struct Case {
        float xInputSpeed;
        float expectedPerSecond;
    };
    // The shipped limit of 15 lies above the animation's 8 and leaves it alone, 4 cuts it to 4,
    // and 0 stops the character although the finger is down.
    for (const Case c : {Case{15, RUN_SPEED}, Case{4, 4}, Case{0, 0}}) {
        SCOPED_TRACE(c.xInputSpeed);
        Tune().XInputSpeed = c.xInputSpeed;
        StartRun();
        Down();
        Frames(2);  // the run state starts on the frame after the press
        const float z = Position().z;
        Frames(60);
        EXPECT_NEAR(Position().z - z, c.expectedPerSecond, 1e-3f);
        Up();
        Frames(2);
    }
}

TEST_F(PlayerTest, SteersByTheFractionOfTheScreenWidthWithinItsBounds) {
    struct Case {
        int screenWidth;
        float sensitivity;
        float maxX;
        float pixels;  // one movement to the right (negative: left)
        // Pixels / width * sensitivity, clamped to maxX on both sides: 108 / 540 * 10 = 2 fits
        // within 2.5, while 270 / 540 * 5 = 2.5 is cut to 1.
        float expectedX;
    };
    const Case cases[] = {
        {540, 5, 1, 54, 0.5f},     // a tenth of the screen, times the sensitivity
        {1080, 5, 1, 108, 0.5f},   // the same fraction on a wider screen steers the same
        {1080, 5, 1, 54, 0.25f},   // the same pixels on a wider screen steer less
        {540, 5, 1, -54, -0.5f},
        {540, 5, 1, 270, 1.0f},    // clamped to InputMaxX
        {540, 5, 1, -500, -1.0f},
        {540, 10, 2.5f, 108, 2.0f},
        {0, 5, 1, 54, 0.0f},       // no width to take a fraction of: no steering
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "width " << c.screenWidth << " pixels " << c.pixels);
        // The reload puts the character back at x 0; steering adds to where it stands, so a
        // leftover x would shift the next case.
        engine::SceneManager::LoadScene("GameScene");
        Frames(2);
        engine::Input::SetScreenSize(c.screenWidth, 960);
        // A step limit out of reach, so each frame lands on its target.
        Tune().XInputSpeed = 1000;
        Tune().XInputSensitivity = c.sensitivity;
        Tune().InputMaxX = c.maxX;
        StartRun();
        Down(200, 480);
        // The press has to be sampled before the move, because the first held frame only anchors
        // the finger and reports no displacement.
        Frames(2);
        Move(200 + c.pixels, 480);
        Frames(1);
        EXPECT_FLOAT_EQ(Position().x, c.expectedX);
        EXPECT_FLOAT_EQ(Position().y, 0.0f) << "the height never changes";
        Frames(5);
        EXPECT_FLOAT_EQ(Position().x, c.expectedX) << "a still finger keeps the steered x";
        Up(200 + c.pixels, 480);
        Frames(1);
    }
    // The fixture's destructor restores settings but not the screen size, so it is set back here
    // for the tests that follow.
    engine::Input::SetScreenSize(540, 960);
}

TEST_F(PlayerTest, DragPastTheBoundStopsAtItAndFurtherMovementChangesNothing) {
    Tune().XInputSpeed = 1000;
    StartRun();
    Down(100, 480);
    Frames(2);
    // Each movement asks for 5 * 60 / 540, about 0.56, so the bound is reached on the second one
    // and the other four push against it.
    for (int i = 1; i <= 6; ++i) {
        Move(100 + 60.0f * i, 480);
        Frames(1);
        EXPECT_LE(Position().x, 1.0f);
    }
    EXPECT_FLOAT_EQ(Position().x, 1.0f);
    Move(330, 480);  // back to the left by 130 pixels
    Frames(1);
    // 130 pixels are worth about 1.2, which gives x near -0.2. Had the overshoot been stored, the
    // target would still lie beyond the bound and x would stay at 1.
    EXPECT_NEAR(Position().x, 1.0f - 5.0f * 130 / 540, 1e-5f) << "steering is relative to where it stands";
}

TEST_F(PlayerTest, OneFramesStepNeverExceedsTheSpeedLimitAndTheRestOfTheSwipeIsLost) {
    // 15 units per second: a quarter unit per frame for forward and sideways together.
    StartRun();
    Down(100, 480);
    // Gets the run state going first, so the measured frame contains forward motion as well.
    Frames(3);
    const glm::vec3 before = Position();
    Move(400, 480);  // wants x = 5 * 300 / 540, far beyond one frame's reach
    Frames(1);
    const glm::vec3 after = Position();
    // The length of the combined step is limited, not each axis: 15 / 60 = 0.25 units, of which
    // running alone would take about 0.13.
    EXPECT_NEAR(glm::length(after - before), 15.0f * STEP, 1e-5f);
    // Both parts must remain, so the limit may not be met by dropping the sideways or the forward
    // motion.
    EXPECT_GT(after.x, before.x);
    EXPECT_GT(after.z, before.z);
    Frames(10);
    EXPECT_FLOAT_EQ(Position().x, after.x) << "a still finger does not finish the swipe";
}

TEST_F(PlayerTest, JetOpensWhileDraggingUpToItsLengthAndClosesWhenLifted) {
    EXPECT_EQ(Player().CurrentWaterLength(), 0.0f);
    EXPECT_FALSE(Player().IsWaterColliderActive());
    StartRun();
    Down();
    Frames(1);
    // One frame of opening at 10 per second, about 0.17 units, which shows that the jet grows from
    // the very frame of the press.
    EXPECT_NEAR(Player().CurrentWaterLength(), 10.0f * STEP, 1e-5f);
    EXPECT_TRUE(Player().IsWaterColliderActive()) << "the volume is on even while the jet is short";
    Frames(59);
    EXPECT_NEAR(Player().CurrentWaterLength(), 10.0f, 1e-3f) << "10 per second";
    // Two more seconds would bring the length to 30 if nothing held it at 20.
    Frames(120);
    EXPECT_EQ(Player().CurrentWaterLength(), 20.0f) << "held at the jet length";

    Up();
    Frames(1);
    EXPECT_NEAR(Player().CurrentWaterLength(), 20.0f - 10.0f * STEP, 1e-4f);
    EXPECT_FALSE(Player().IsWaterColliderActive()) << "off at once while the jet still closes";
    // With the frame above this makes a full second of closing, from 20 down to 10.
    Frames(59);
    EXPECT_NEAR(Player().CurrentWaterLength(), 10.0f, 1e-3f);
    Frames(120);
    EXPECT_EQ(Player().CurrentWaterLength(), 0.0f) << "closed, never below 0";
}

TEST_F(PlayerTest, RaisedJetLengthGrowsAtTheOpenSpeedAndALoweredOneCutsAtOnce) {
    StartRun();
    Down();
    Frames(200);
    ASSERT_EQ(Player().CurrentWaterLength(), 20.0f);
    Player().AddDistance(6);
    // Half a second at 10 per second adds 5, so 20 becomes 25, still short of the new length of
    // 26.
    Frames(30);
    EXPECT_NEAR(Player().CurrentWaterLength(), 25.0f, 1e-3f);
    Frames(60);
    EXPECT_EQ(Player().CurrentWaterLength(), 26.0f);
    // 26 - 4 = 22 stays above the starting length of 20, so the minimum plays no part in this cut.
    Player().AddDistance(-4);
    Frames(1);
    EXPECT_EQ(Player().CurrentWaterLength(), 22.0f) << "cut on the next dragging frame";
}

TEST_F(PlayerTest, LevelEndDropsTheJetAtOnceAndHoldsTheCharacter) {
    struct Case {
        const char* name;
        void (jetline::GameManager::*end)();
    };
    for (const Case c : {Case{"completed", &jetline::GameManager::LevelCompleted},
                         Case{"failed", &jetline::GameManager::LevelFailed}}) {
        SCOPED_TRACE(c.name);
        engine::SceneManager::LoadScene("GameScene");
        Frames(2);
        StartRun();
        Down();
        Frames(90);
        // Makes sure there is an open jet to drop; otherwise the zero below would prove nothing.
        ASSERT_GT(Player().CurrentWaterLength(), 5.0f);
        (Game().*c.end)();
        // No frame runs between the end of the level and these checks, so the state change itself
        // must drop the jet and stop the run animation, without waiting for an update.
        EXPECT_EQ(Player().CurrentWaterLength(), 0.0f) << "no closing";
        EXPECT_FALSE(Player().IsWaterColliderActive());
        EXPECT_FALSE(Running());
        const glm::vec3 held = Position();
        Move(400, 480);
        Frames(30);
        EXPECT_EQ(Position(), held) << "the finger is still down, but the level is over";
        EXPECT_EQ(Player().CurrentWaterLength(), 0.0f);
        EXPECT_FALSE(Player().IsRunning());
        // Lifts the finger so that the next case begins with a new press.
        Up();
        Frames(1);
    }
}

TEST_F(PlayerTest, FinishLineSwitchesToTheFinalStretchOncePerCrossing) {
    std::vector<GameState> seen;
    auto observer = Game().State().Subscribe([&](GameState s) { seen.push_back(s); });
    // Drops anything delivered by subscribing, so the list holds only the changes of this run.
    seen.clear();
    StartRun();
    // Start just short of the line (at z 60 in the first level) to keep the run short.
    PlayerTransform().SetPosition({0, 0, 57});
    Down();
    // The line is 3 units away, about 23 frames at 8 units per second, so one second is enough to
    // cross it.
    Frames(60);
    EXPECT_TRUE(Game().IsFinal());
    Frames(60);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), GameState::FINAL), 1) << "one crossing, one switch";
    EXPECT_TRUE(Player().IsRunning()) << "the final stretch runs like the run";

    // The state is already FINAL here, so a second entry in the list means that setting the same
    // value again still notifies observers.
    PlayerTransform().SetPosition({0, 0, 57});
    Frames(60);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), GameState::FINAL), 2) << "a second crossing tells again";
    // The callback writes to the local vector by reference, so it is disconnected before that
    // vector goes away.
    observer->Dispose();
}

TEST_F(PlayerTest, GatesChangeDamageAndJetLengthNeverBelowTheirStartAndTheScaleByOneStep) {
    // Values the character starts a level with (shipped settings): damage 1, length 20, scale 0.5.
    struct Case {
        const char* name;
        int damage;    // AddDamage values, in order
        int distance;  // one AddDistance value (0: none)
        int expectedDamage;
        int expectedLength;
        // The scale moves by 0.1 per AddDamage call, following the sign of the value and not its
        // size: down for a negative one, up for the rest, 0 included.
        float expectedScale;
    };
    const Case cases[] = {
        {"+5 damage: scale one step, not five", 5, 0, 6, 20, 0.6f},
        {"-3 at the minimum: held, but thinner", -3, 0, 1, 20, 0.4f},
        {"0 damage: unchanged, yet a step thicker", 0, 0, 1, 20, 0.6f},
        {"+7 length", 0, 7, 1, 27, 0.6f},
        {"-7 length: held at the start", 0, -7, 1, 20, 0.6f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::SceneManager::LoadScene("GameScene");
        Frames(2);
        ASSERT_EQ(Player().DamagePerSecond(), 1);
        ASSERT_EQ(Player().WaterJetLength(), 20);
        ASSERT_FLOAT_EQ(Player().WaterJetScale(), 0.5f);
        // Called in every case, even with 0, which is why the length rows expect 0.6 too;
        // AddDistance leaves the scale alone.
        Player().AddDamage(c.damage);
        if (c.distance != 0) Player().AddDistance(c.distance);
        EXPECT_EQ(Player().DamagePerSecond(), c.expectedDamage);
        EXPECT_EQ(Player().WaterJetLength(), c.expectedLength);
        EXPECT_NEAR(Player().WaterJetScale(), c.expectedScale, 1e-6f);
    }
}

TEST_F(PlayerTest, EnoughThinningGatesTakeTheScaleToZeroAndBelow) {
    // Damage is held at 1 while the scale has no lower bound: 0.5 - 6 * 0.1 = -0.1.
    for (int i = 0; i < 6; ++i) Player().AddDamage(-1);
    EXPECT_EQ(Player().DamagePerSecond(), 1);
    EXPECT_LT(Player().WaterJetScale(), 0.0f);
}

TEST_F(PlayerTest, BouncePulsesTheModelAndSettlesAtRestAndANewOneRestarts) {
    engine::Transform& model = engine::GameObject::Find("Model")->GetTransform();
    Player().AddDamage(-1);  // a malus shrinks first
    float smallest = 1.0f;
    for (int i = 0; i < 20; ++i) {
        Frames(1);
        // The pulse swings, so its lowest point is tracked over the frames; a single reading could
        // fall on the way back.
        smallest = std::min(smallest, model.LocalScale().x);
    }
    EXPECT_LT(smallest, 0.95f);
    Player().AddDistance(3);  // a bonus while the malus still swings: restarts, swelling
    float largest = 1.0f;
    for (int i = 0; i < 20; ++i) {
        Frames(1);
        largest = std::max(largest, model.LocalScale().x);
    }
    EXPECT_GT(largest, 1.05f);
    Seconds(1.2f);
    // The second pulse began in the middle of the first. Resting at exactly 1 shows that it did
    // not take the half-swung scale for the model's own.
    for (int axis = 0; axis < 3; ++axis) EXPECT_NEAR(model.LocalScale()[axis], 1.0f, 1e-5f) << "rests at its own scale";
}

TEST_F(PlayerTest, ShippedCharacterCarriesTheTagsTheGameplayComparesAndItsJetStartsOff) {
    EXPECT_TRUE(Player().GetGameObject().CompareTag(jetline::Tags::PLAYER));
    EXPECT_NE(Player().GetComponent<engine::BoxCollider>(), nullptr) << "the body volume is on the Player's object";
    engine::Transform* jet = PlayerTransform().Find("Jet");
    ASSERT_NE(jet, nullptr);
    // Looked up level by level as Jet, Water, Spray, so renaming or regrouping these objects in
    // the scene breaks the test.
    engine::Transform* waterTransform = jet->Find("Water");
    auto* water = waterTransform ? &waterTransform->GetGameObject() : nullptr;
    ASSERT_NE(water, nullptr);
    EXPECT_TRUE(water->CompareTag(jetline::Tags::PLAYER_WATER));
    EXPECT_FALSE(Player().IsWaterColliderActive());
    engine::Transform* spray = waterTransform->Find("Spray");
    ASSERT_NE(spray, nullptr);
    EXPECT_FLOAT_EQ(spray->GetGameObject().GetComponent<engine::ParticleSystem>()->GetFloat("_Scale"), 0.5f)
        << "the spray starts at the jet's starting thickness";
    auto* finish = engine::GameObject::Find("FinishLine");
    ASSERT_NE(finish, nullptr);
    EXPECT_TRUE(finish->CompareTag(jetline::Tags::FINISH_LINE));
    EXPECT_NE(finish->GetComponent<engine::BoxCollider>(), nullptr);
    EXPECT_TRUE(log.Errors().empty());
}

}  // namespace
