// Obstacles through the shipped game scene and the shipped obstacle template: jets wear them
// down while the runner runs, the number shown, the colour picked by hit points, the fire as
// the runner nears, destruction freeing the character, and the level ended by the body.
#include <algorithm>
#include <string>
#include <vector>

#include "game/gameplay/DanceMotion.h"
#include "game/gameplay/Tags.h"
#include "game/gameplay/TrackPropsFixture.h"
#include "kit/Core/Observer.h"

namespace {

using jetline::DestructibleObstacle;
using jetline::GameState;
using jetline::ParticleType;

// Just ahead of the nozzle, inside a jet of any length and clear of the body.
constexpr float IN_JET = testing_support::TrackPropsFixture::FAR_Z + 1.6f;

// Each test places obstacles straight into the running scene and steps it by whole frames of 1/60
// second. At the runner's starting damage of 1, a jet takes one point a second, so 30 frames cost
// 0.5 points; the expected times below rest on that.
class DestructibleObstacleTest : public testing_support::TrackPropsFixture {
protected:
    // The runner holds the finger down on the spot (no step allowed), jet fully open.
    void SprayStandingStill() {
        // With this at 0 the runner keeps its place, so an obstacle put at IN_JET stays in the jet
        // however long the test lasts. A test that needs the runner to advance afterwards sets it
        // again, as the one with real followers does.
        Tune().XInputSpeed = 0;
        StartRun();
        Down();
        Frames(130);
        // The 130 frames are a little over two seconds, enough for the jet to reach its full
        // length of 20. A failing ASSERT here leaves this helper but not the test that called it.
        ASSERT_EQ(Player().CurrentWaterLength(), 20.0f);
    }
    // The component sits on one child of the spawned object and the visible parts are its
    // siblings, hence the step up to the parent. The result is not checked, so the name must exist
    // in the template. Parts must be fetched while the obstacle is alive.
    static engine::GameObject& Part(DestructibleObstacle& obstacle, const char* name) {
        return obstacle.GetTransform().Parent()->Find(name)->GetGameObject();
    }
    static engine::Text& Number(DestructibleObstacle& obstacle) {
        return *Part(obstacle, "HpText").GetComponentInChildren<engine::Text>();
    }
    static engine::MeshRenderer& Block(DestructibleObstacle& obstacle) {
        return *Part(obstacle, "Block").GetComponent<engine::MeshRenderer>();
    }
    // Worked out from where the obstacle stands now, so a test that looks for the flame after
    // destruction has to keep the value beforehand.
    glm::vec3 FirePosition(DestructibleObstacle& obstacle) {
        return obstacle.GetTransform().Position() + Settings().ObstacleFireOffset;
    }
};

// Ten points do not take ten seconds. The obstacle goes as soon as its number would read 0, and
// 0.5 rounds to 0, so one jet needs 9.5 seconds and three jets need 9.5 / 3, about 3.17 seconds.
TEST_F(DestructibleObstacleTest, JetsWearItDownCountingEachJetOnceUntilHalfAPointIsLeft) {
    struct Case {
        int jets;  // the runner's own and stand-ins for followers' jets
        float seconds;
    };
    for (const Case c : {Case{1, 9.5f}, Case{3, 9.5f / 3.0f}}) {
        SCOPED_TRACE(c.jets);
        Reload();
        SprayStandingStill();
        DestructibleObstacle* spawned = SpawnObstacle({0, 0, IN_JET}, 10);
        ASSERT_NE(spawned, nullptr);
        // The handle turns false once the obstacle is gone, which is what ends the loop below; a
        // raw pointer could not tell.
        engine::Handle<DestructibleObstacle> obstacle(spawned);
        engine::Handle<engine::Text> number(&Number(*spawned));
        engine::MeshRenderer& block = Block(*spawned);
        // Starts at 1 because the runner's own jet is the first. For three jets the added volumes
        // stand at x -0.2 and 0.1, both across the obstacle.
        for (int i = 1; i < c.jets; ++i) Volume(jetline::Tags::PLAYER_WATER, {-0.5f + i * 0.3f, 1, IN_JET});

        Frames(1);
        EXPECT_EQ(obstacle->HittedBy().size(), static_cast<std::size_t>(c.jets));
        const glm::vec4 colour = block.Color();
        std::vector<std::string> shown{number->GetText()};
        // The frame that made the contacts has been run already, so counting starts from 1 and not
        // 0.
        int frames = 1;
        // The cap of 1000 frames is far above the 570 that one jet needs, so an obstacle that
        // never wears down fails the time check instead of hanging the test.
        while (obstacle && frames < 1000) {
            Frames(1);
            ++frames;
            // Read before asking whether the obstacle still lives. The number outlasts it for a
            // while, so the closing "0" of the last frame gets into the list too.
            if (number->GetText() != shown.back()) shown.push_back(number->GetText());
            if (obstacle) {
                EXPECT_NE(number->GetText(), "0") << "0.51 points still read 1, at frame " << frames;
                EXPECT_EQ(block.Color(), colour) << "the colour stays that of the starting points";
            }
        }
        // One frame either way is allowed, with a little slack for float sums: for one jet that
        // means 569 to 571 frames.
        EXPECT_NEAR(frames * STEP, c.seconds, 1.01f * STEP);
        const std::vector<std::string> countdown{"10", "9", "8", "7", "6", "5", "4", "3", "2", "1", "0"};
        EXPECT_EQ(shown, countdown);
        // The finger is lifted and given a frame, so the next case can press it down afresh.
        Up();
        Frames(1);
    }
}

// Uses followers the player itself created, so their jets must reach the obstacle on their own.
// The second half lets one of them die and checks that its jet leaves the count while the
// character's and the other follower's stay in it.
TEST_F(DestructibleObstacleTest, RealFollowersJetsCountAndOneRunningIntoASideObstacleDies) {
    // Two followers in the slots beside the character: three jets on an obstacle ahead.
    Player().AddPeople();
    Player().AddPeople();
    SprayStandingStill();
    ASSERT_EQ(Player().Bots().size(), 2u);
    engine::Handle<DestructibleObstacle> obstacle(SpawnObstacle({0, 0, IN_JET}, 10));
    Frames(1);
    EXPECT_EQ(obstacle->HittedBy().size(), 3u);
    int frames = 1;
    while (obstacle && frames < 1000) {
        Frames(1);
        ++frames;
    }
    EXPECT_NEAR(frames * STEP, 9.5f / 3.0f, 1.01f * STEP) << "three times as fast";

    // The left follower runs into an obstacle in its lane; the character passes beside it.
    Tune().XInputSpeed = 15;
    // Its x of -1.5 puts it in the left follower's lane and clear of the character in the middle,
    // so the run is expected to go on after the crash.
    DestructibleObstacle* wall = SpawnObstacle({-1.5f, 0, FAR_Z + 8}, 50);
    engine::Handle<DestructibleObstacle> ahead(SpawnObstacle({0, 0, FAR_Z + 30}, 50));
    // Stops at the first lost follower, or after two seconds, in which case the follower count
    // below fails.
    for (int i = 0; i < 120 && Player().Bots().size() == 2; ++i) Frames(1);
    Frames(1);
    EXPECT_EQ(Player().Bots().size(), 1u) << "the follower in the obstacle's lane died";
    EXPECT_TRUE(Game().IsGame());
    const float kept = wall->CurrentHp();
    EXPECT_GT(kept, 49.0f) << "only worn a little by that follower's own jet";
    ASSERT_TRUE(ahead);
    // Half a second is enough to tell: a jet still counted on the wall would take about 0.5 points
    // off it, while the comparison asks for the very same value.
    Frames(30);
    EXPECT_EQ(wall->CurrentHp(), kept) << "nothing sprays it any more";
    EXPECT_EQ(ahead->HittedBy().size(), 2u) << "the dead follower's jet no longer counts";
    EXPECT_TRUE(log.Errors().empty());
}

// The halves go to the even neighbour, so 2.5 shows 2 but 3.5 shows 4. Values from 0.5 down show a
// plain "0", without the minus sign that -0.4 or -0.0 could carry into the text.
TEST_F(DestructibleObstacleTest, NumberIsRoundedHalfToEvenAndNeverNegative) {
    struct Case {
        float hp;
        const char* shown;
    };
    const Case cases[] = {{2.5f, "2"},  {3.5f, "4"},  {0.51f, "1"}, {0.5f, "0"},
                          {-0.4f, "0"}, {-0.0f, "0"}, {-3, "0"},    {30, "30"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hp);
        // Placed to the side and 50 ahead, and no frame is run before the text is read, so what it
        // shows can come from the setup alone.
        DestructibleObstacle* obstacle = SpawnObstacle({3, 0, FAR_Z + 50}, c.hp);
        ASSERT_NE(obstacle, nullptr);
        EXPECT_EQ(Number(*obstacle).GetText(), c.shown) << "Init shows the starting points";
    }

    // One frame's blow far past zero still reads 0.
    SprayStandingStill();
    // Damage becomes 501 a second, about 8.35 points in a single frame, which takes an obstacle of
    // 1 point to roughly -7.35.
    Player().AddDamage(500);
    DestructibleObstacle* obstacle = SpawnObstacle({0, 0, IN_JET}, 1);
    // Fetched before the frame, because the obstacle through which it is found is destroyed in
    // that frame.
    engine::Text& number = Number(*obstacle);
    Frames(1);
    EXPECT_EQ(number.GetText(), "0");
}

// The comparisons after the lift are exact on purpose: even one further frame of damage, 1/60 of a
// point, has to fail them.
TEST_F(DestructibleObstacleTest, LiftingTheFingerStopsTheDamageAtOnceAndForgetsTheContacts) {
    SprayStandingStill();
    DestructibleObstacle* obstacle = SpawnObstacle({0, 0, IN_JET}, 10);
    Frames(30);
    ASSERT_EQ(obstacle->HittedBy().size(), 1u);
    const float worn = obstacle->CurrentHp();
    EXPECT_NEAR(worn, 9.5f, 1e-3f);

    Up();
    Frames(1);
    EXPECT_TRUE(obstacle->HittedBy().empty());
    EXPECT_EQ(obstacle->CurrentHp(), worn) << "no damage from the frame of the lift on";
    Frames(30);
    EXPECT_EQ(obstacle->CurrentHp(), worn);

    Down();
    Frames(3);  // the jet's volume is on again and enters anew
    EXPECT_EQ(obstacle->HittedBy().size(), 1u);
    EXPECT_LT(obstacle->CurrentHp(), worn);
}

// The remaining jet is the control: the obstacle must go on losing points, but at the rate of one
// jet.
TEST_F(DestructibleObstacleTest, AJetThatIsDestroyedOrSwitchedOffStopsCounting) {
    // The engine drops a vanished volume's contacts without an exit; the obstacle must too.
    struct Case {
        const char* name;
        void (*end)(engine::GameObject&);
    };
    const Case cases[] = {
        {"destroyed", [](engine::GameObject& jet) { engine::GameObject::Destroy(&jet); }},
        {"switched off", [](engine::GameObject& jet) { jet.SetActive(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reload();
        SprayStandingStill();
        DestructibleObstacle* obstacle = SpawnObstacle({0, 0, IN_JET}, 10);
        engine::GameObject* follower = Volume(jetline::Tags::PLAYER_WATER, {0.5f, 1, IN_JET});
        Frames(1);
        ASSERT_EQ(obstacle->HittedBy().size(), 2u);
        c.end(*follower);
        // The two frames let the contact be dropped before the starting value is read; otherwise
        // damage by the ended jet could slip into the measurement.
        Frames(2);
        const float hp = obstacle->CurrentHp();
        Frames(60);
        EXPECT_EQ(obstacle->HittedBy().size(), 1u);
        // Sixty frames with one jet cost one point; a jet still counted by mistake would make it
        // two.
        EXPECT_NEAR(hp - obstacle->CurrentHp(), 1.0f, 1e-3f) << "one jet left, one point a second";
        Up();
        Frames(1);
    }
}

// The obstacle has 1 point and goes at 0.5, so about half a second of spray destroys it. What is
// checked afterwards is therefore fetched first: parts, character and fire position are all
// reached through the obstacle.
TEST_F(DestructibleObstacleTest, DestructionFreesTheCharacterShrinksTheBlockAndGoes) {
    SprayStandingStill();
    DestructibleObstacle* spawned = SpawnObstacle({0, 0, IN_JET}, 1);
    engine::Handle<DestructibleObstacle> obstacle(spawned);
    // Held strongly, so it can still be read once the obstacle's object has been freed.
    auto volume =
        std::static_pointer_cast<engine::Collider>(spawned->GetComponent<engine::Collider>()->shared_from_this());
    engine::GameObject& block = Part(*spawned, "Block");
    engine::GameObject& number = Number(*spawned).GetGameObject();
    jetline::Npc* npc = spawned->HeldNpc();
    ASSERT_NE(npc, nullptr);
    // The raw pointer is used for reading, while the handle proves later that the character was
    // not destroyed along with its obstacle.
    engine::Handle<jetline::Npc> freed(npc);
    const glm::vec3 fire = FirePosition(*spawned);
    Frames(1);
    engine::ParticleSystem* flame = EffectAt(ParticleType::FIRE, fire);
    ASSERT_NE(flame, nullptr) << "an obstacle in the jet is well within reach of the fire";
    EXPECT_TRUE(flame->IsEmitting());
    const glm::vec3 held = npc->GetTransform().Position();
    // Emptied just before the destruction, so the count of impacts below leaves out whatever the
    // start of the run recorded.
    haptics->effects.clear();

    while (obstacle && !obstacle->IsDestroied()) Frames(1);
    ASSERT_FALSE(obstacle) << "the obstacle's object goes at the end of the frame of destruction";
    EXPECT_FALSE(volume->Enabled()) << "switched off first, so nothing touches it any more";
    // Without a parent the character no longer depends on the obstacle's object, which is removed,
    // nor on the shrinking parts.
    EXPECT_EQ(npc->GetTransform().Parent(), nullptr);
    const glm::vec3 falling = npc->GetTransform().Position();
    EXPECT_EQ(glm::vec2(falling.x, falling.z), glm::vec2(held.x, held.z)) << "detached where it stood";
    EXPECT_LT(falling.y, held.y) << "and on its way down in the same frame";
    EXPECT_GT(falling.y, 0.0f);
    EXPECT_FALSE(flame->IsEmitting()) << "the fire goes out";
    EXPECT_EQ(EffectsNamed("preset 5"), 1) << "a medium impact";

    // The extra frame after the full duration gives the shrinking and the fall room to end on
    // their exact final values, which are compared without tolerance.
    Seconds(Settings().ObstacleDestroyDuration);
    Frames(1);
    EXPECT_EQ(block.GetTransform().LocalScale(), glm::vec3(0.0f)) << "the block outlives the obstacle and shrinks away";
    EXPECT_EQ(number.GetTransform().LocalScale(), glm::vec3(0.0f));
    ASSERT_TRUE(freed);
    EXPECT_EQ(npc->GetTransform().Position(), glm::vec3(held.x, 0, held.z)) << "down on the ground";
    const std::string& state = npc->GetComponent<engine::Animator>()->CurrentStateName();
    // The dance may be one of three, so the test accepts each of them and does not rely on a
    // particular pick.
    EXPECT_TRUE(state == "Dance_1" || state == "Dance_2" || state == "Dance_3") << state;
    EXPECT_NE(npc->GetComponent<jetline::DanceMotion>()->CurrentDance(), 0);
    EXPECT_FALSE(npc->IsConsumed()) << "standing clear of the runner, it waits to be collected";
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(DestructibleObstacleTest, WithoutItsPartsItStillWearsDownAndGoesQuietly) {
    // No character, block, number or volume referenced: an obstacle placed carelessly.
    SprayStandingStill();
    // The collider is the one thing kept besides the points, since without a volume the jet would
    // have nothing to touch.
    engine::Handle<engine::GameObject> bare(Build({{"name", "Bare"},
                                                   {"components",
                                                    {{{"type", "DestructibleObstacle"}, {"fields", {{"_hp", 1}}}},
                                                     {{"type", "BoxCollider"}, {"fields", {{"size", {1, 2, 1}}}}}}}},
                                                  {0, 0, IN_JET}));
    ASSERT_TRUE(bare);
    // One second, twice what the 1 point needs to fall to 0.5.
    for (int i = 0; i < 60 && bare; ++i) Frames(1);
    EXPECT_FALSE(bare) << "worn down and gone";
    Seconds(1.0f);  // no tween or callback is left to reach anything
    EXPECT_TRUE(log.Errors().empty());
}

// Either kind of ending must come exactly once, even when two obstacles are touched in one frame.
// The level index tells the two apart: it goes up by one after the final stretch and stays as it
// was after a failed run.
TEST_F(DestructibleObstacleTest, BodyTouchFailsTheRunButCompletesTheFinalStretchOnce) {
    struct Case {
        const char* name;
        bool final;
        int obstacles;  // met side by side in the same frame
        GameState end;
    };
    const Case cases[] = {
        {"run", false, 1, GameState::LEVEL_FAILED},
        {"final stretch", true, 1, GameState::LEVEL_COMPLETED},
        {"two in the run", false, 2, GameState::LEVEL_FAILED},
        {"two in the final stretch", true, 2, GameState::LEVEL_COMPLETED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reload();
        const int level = Game().CurrentLevelIndex().Value();
        std::vector<GameState> seen;
        auto observer = Game().State().Subscribe([&](GameState s) { seen.push_back(s); });
        StartRun();
        if (c.final) Game().Final();
        std::vector<engine::Handle<DestructibleObstacle>> obstacles;
        for (int i = 0; i < c.obstacles; ++i) {
            // A single obstacle stands in the middle; two stand at x -0.5 and 0.5, level with each
            // other, so the body meets both at once.
            const float x = c.obstacles == 1 ? 0.0f : (i == 0 ? -0.5f : 0.5f);
            obstacles.emplace_back(SpawnObstacle({x, 0, FAR_Z + 3}, 50));
        }
        Down();
        int frames = 0;
        while (!Game().IsLevelCompleted() && !Game().IsLevelFailed() && frames++ < 120) Frames(1);
        // Taken as soon as the level has ended, since the confetti is looked up at the place where
        // the runner was then.
        const glm::vec3 body = PlayerTransform().Position();
        // Half a second more, so that a late second ending would still be recorded in the list.
        Frames(30);

        EXPECT_EQ(seen.back(), c.end);
        EXPECT_EQ(std::count(seen.begin(), seen.end(), GameState::LEVEL_COMPLETED) +
                      std::count(seen.begin(), seen.end(), GameState::LEVEL_FAILED),
                  1)
            << "the first obstacle decides; a second met in the same frame changes nothing";
        EXPECT_EQ(Game().CurrentLevelIndex().Value(), level + (c.final ? 1 : 0));
        engine::ParticleSystem* confetti =
            EffectAt(ParticleType::CONFETTI, body + Settings().PlayerConfettiParticleOffset);
        EXPECT_EQ(confetti != nullptr && confetti->IsPlaying(), c.final) << "confetti at the runner when won";
        for (auto& obstacle : obstacles) {
            ASSERT_TRUE(obstacle) << "an obstacle that ends the level stays";
            EXPECT_FALSE(obstacle->IsDestroied());
            EXPECT_TRUE(obstacle->HittedBy().empty());
            EXPECT_GT(obstacle->CurrentHp(), 49.0f);
        }
        // The callback writes to a list local to this case, so the subscription has to end before
        // the list goes out of scope.
        observer->Dispose();
        Up();
        Frames(1);
    }
}

// No finger is down, so no jet runs and the 5 points could change only through the touch itself.
TEST_F(DestructibleObstacleTest, FollowerTouchingItDiesAndTheObstacleKeepsItsPoints) {
    StartRun();
    // At x 1.2 it is beside the character's path, which leaves the follower's volume as the one
    // thing that touches it.
    DestructibleObstacle* obstacle = SpawnObstacle({1.2f, 0, FAR_Z + 6}, 5);
    engine::Handle<engine::GameObject> bot(Volume(jetline::Tags::BOT, {1.2f, 0.5f, FAR_Z + 6}));
    Frames(2);
    EXPECT_FALSE(bot) << "the follower's object is destroyed";
    EXPECT_EQ(obstacle->CurrentHp(), 5.0f);
    EXPECT_FALSE(obstacle->IsDestroied());
    EXPECT_TRUE(Game().IsGame()) << "only the runner's body ends the level";
}

// Both limits are inclusive and bound only the distance ahead, so an obstacle 3 behind the runner
// burns too. The case at 25 in the final stretch would burn during the run, which shows that the
// shorter limit has replaced the longer one.
TEST_F(DestructibleObstacleTest, CatchesFireWithinTheActivationDistanceOfItsState) {
    // Shipped distances: 30 ahead in the menu and the run, 10 in the final stretch.
    struct Case {
        GameState state;
        float ahead;
        bool burns;
    };
    const Case cases[] = {
        {GameState::MENU, 30, true},      {GameState::MENU, 30.5f, false}, {GameState::MENU, -3, true},
        {GameState::GAME, 30, true},      {GameState::GAME, 31, false},    {GameState::FINAL, 10, true},
        {GameState::FINAL, 10.5f, false}, {GameState::FINAL, 25, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.state) << " at " << c.ahead);
        Reload();
        if (c.state != GameState::MENU) StartRun();
        if (c.state == GameState::FINAL) Game().Final();
        DestructibleObstacle* obstacle = SpawnObstacle({1.2f, 0, FAR_Z + c.ahead}, 5);
        Frames(1);
        EXPECT_EQ(obstacle->IsOnFire(), c.burns);
        engine::ParticleSystem* flame = EffectAt(ParticleType::FIRE, FirePosition(*obstacle));
        EXPECT_EQ(flame != nullptr && flame->IsPlaying(), c.burns);
    }
}

// The greatest key not above the starting points wins: with keys 0, 10 and 50, 30 points take 10
// and 60 take 50. Below the lowest key that lowest one is used, so 5 points with keys 10 and 50
// take 10. An empty list, or a cleared flag, gives the normal colour.
TEST_F(DestructibleObstacleTest, ColourComesFromTheNearestKeyNotAboveTheStartingPoints) {
    const glm::vec4 normal = Colors().ObstacleNormalColor;
    // The key is carried in the red channel, 10 as 0.1 and 50 as 0.5, so a wrong pick shows up as
    // a different colour.
    auto colourOf = [](int key) { return glm::vec4(key / 100.0f, 0.5f, 0.25f, 1.0f); };
    struct Case {
        std::vector<int> keys;
        float hp;
        bool useColorList;
        int expectedKey;  // -1: the normal colour
    };
    const Case cases[] = {
        {{0, 10, 50}, 30, true, 10},  {{0, 10, 50}, 5, true, 0}, {{0, 10, 50}, 60, true, 50},
        {{0, 10, 50}, 10, true, 10},  {{10, 50}, 5, true, 10},   {{10, 50}, 0.5f, true, 10},
        {{0, 10, 50}, 30, false, -1}, {{}, 30, true, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "hp " << c.hp << " keys " << c.keys.size());
        // The list has to be in place before the spawn, because the colour is chosen from the
        // starting points.
        Colors().ObstaclesColors.clear();
        for (int key : c.keys) Colors().ObstaclesColors[key] = colourOf(key);
        DestructibleObstacle* obstacle = SpawnObstacle({-3, 0, FAR_Z + 60}, c.hp, c.useColorList);
        Frames(1);
        EXPECT_EQ(Block(*obstacle).Color(), c.expectedKey < 0 ? normal : colourOf(c.expectedKey));
    }
}

}  // namespace
