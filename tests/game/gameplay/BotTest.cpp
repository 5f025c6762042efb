// Followers through the shipped game scene and templates: the formation's slots, the jet that
// copies the character's from the first frame, running with the finger, pulses, a death that
// frees the slot, and a scene unload with followers alive.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/particles/ParticleSystem.h"
#include "game/gameplay/Follow.h"
#include "game/gameplay/GameplayFixture.h"
#include "game/gameplay/Tags.h"
#include "packages/haptics/HapticBackendScope.h"
#include "packages/haptics/RecordingHapticBackend.h"

namespace {

using jetline::Bot;

class BotTest : public testing_support::GameplayFixture {
protected:
    BotTest() : _scope(haptics) { haptics->capabilities.isVersionSupported = true; }

    static engine::GameObject* Child(const engine::GameObject& of, const char* a, const char* b = nullptr,
                                     const char* c = nullptr) {
        engine::Transform* t = of.GetTransform().Find(a);
        if (t && b) t = t->Find(b);
        if (t && c) t = t->Find(c);
        return t ? &t->GetGameObject() : nullptr;
    }
    static engine::GameObject* Water(const engine::GameObject& runner) { return Child(runner, "Jet", "Water"); }
    static float SprayScale(const engine::GameObject& runner) {
        return Child(runner, "Jet", "Water", "Spray")->GetComponent<engine::ParticleSystem>()->GetFloat("_Scale");
    }
    static beam::Beam& Jet(const engine::GameObject& runner) {
        return *Child(runner, "Jet")->GetComponent<beam::Beam>();
    }
    static bool Runs(const engine::GameObject& runner) {
        return runner.GetComponent<engine::Animator>()->GetBool("Run");
    }
    // Rises above rest within the next 20 frames (a bonus pulse), for every model given.
    std::vector<bool> Swell(const std::vector<engine::Transform*>& models) {
        std::vector<bool> swelled(models.size(), false);
        for (int i = 0; i < 20; ++i) {
            Frames(1);
            for (std::size_t m = 0; m < models.size(); ++m)
                swelled[m] = swelled[m] || models[m]->LocalScale().x > 1.05f;
        }
        return swelled;
    }
    static engine::Transform* ModelOf(const engine::GameObject& runner) {
        return &Child(runner, "Model")->GetTransform();
    }
    // Lets any vibration still counted run out, so the next request is not dropped.
    void Quiet() { Seconds(1.1f); }
    int Count(const char* effect) {
        int n = 0;
        for (const auto& e : haptics->effects) n += e.rfind(effect, 0) == 0;
        return n;
    }

    std::shared_ptr<haptics::RecordingHapticBackend> haptics = std::make_shared<haptics::RecordingHapticBackend>();

private:
    haptics::HapticBackendScope _scope;
};

TEST_F(BotTest, ShippedTemplatesHoldWhatTheFollowerReliesOn) {
    ASSERT_EQ(Player().BotPositions().size(), 4u);
    Player().AddPeople();
    Frames(1);
    Bot* bot = BotIn(0);
    ASSERT_NE(bot, nullptr);
    const engine::GameObject& object = bot->GetGameObject();
    EXPECT_TRUE(object.CompareTag(jetline::Tags::BOT));
    EXPECT_NE(object.GetComponent<engine::BoxCollider>(), nullptr) << "the body volume is on the Bot's own object";
    EXPECT_TRUE(object.GetComponent<engine::Animator>()->HasParameter("Run"));
    EXPECT_EQ(object.GetTransform().LocalPosition(), glm::vec3(0.0f)) << "on its slot";
    EXPECT_EQ(object.GetTransform().Rotation(), glm::quat(1, 0, 0, 0)) << "facing down the track";
    ASSERT_NE(Water(object), nullptr);
    EXPECT_TRUE(Water(object)->CompareTag(jetline::Tags::PLAYER_WATER));
    EXPECT_EQ(Jet(object).Volume(), Water(object)->GetComponent<engine::BoxCollider>());

    // The hose runs to the follower's end point, which trails it.
    engine::GameObject* end = bot->TubeStart();
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(end->GetTransform().Parent(), nullptr) << "a root of its own";
    ASSERT_NE(end->GetComponent<jetline::Follow>(), nullptr);
    EXPECT_EQ(end->GetComponent<jetline::Follow>()->Target(), &object);
    auto* hose = object.GetComponentInChildren<rope::Rope>();
    ASSERT_NE(hose, nullptr);
    EXPECT_EQ(hose->Target(), &end->GetTransform());
    EXPECT_LT(end->GetTransform().Position().z, object.GetTransform().Position().z) << "behind the follower";

    auto door = engine::Template::Load("Door");
    ASSERT_NE(door, nullptr);
    EXPECT_TRUE(door->Root()->CompareTag(jetline::Tags::DOOR));
    EXPECT_NE(door->Root()->GetComponent<jetline::Door>(), nullptr);
    EXPECT_NE(door->Root()->GetComponent<engine::BoxCollider>(), nullptr);
    EXPECT_TRUE(log.Errors().empty());
}

// However it leaves (run down by an obstacle in play, or destroyed outright), a follower holds
// its slot and its place in the list to the end of that frame; then the slot is the first free
// one again. One run down goes back to the pool with its hose end and is the next to join.
TEST_F(BotTest, FollowersFillTheFirstFreeSlotAndASlotFreedThisFrameIsStillTaken) {
    struct Case {
        const char* label;
        bool runDown;  // as an obstacle does it; else destroyed outright
    };
    for (const Case& c : {Case{"destroyed outright", false}, Case{"run down", true}}) {
        SCOPED_TRACE(c.label);
        StartGameScene();  // a new character each time
        Player().AddPeople();
        Player().AddPeople();
        Frames(2);
        Bot* first = BotIn(0);
        Bot* second = BotIn(1);
        ASSERT_NE(first, nullptr);
        ASSERT_NE(second, nullptr);
        const engine::Handle<Bot> firstHandle(first);
        const engine::Handle<engine::GameObject> firstEnd(first->TubeStart());
        ASSERT_TRUE(firstEnd.IsAlive());
        Quiet();
        haptics->effects.clear();

        if (c.runDown) {
            first->Die();
        } else {
            engine::GameObject::Destroy(&first->GetGameObject());
        }
        Player().AddPeople();  // in the same frame
        Bot* third = BotIn(2);
        EXPECT_NE(third, nullptr) << "the dying follower still holds the first slot";
        Frames(1);
        EXPECT_EQ(BotIn(0), nullptr) << "free once the follower is gone";
        const std::vector<engine::Handle<Bot>> expected{second, third};
        EXPECT_EQ(Player().Bots(), expected) << "the dead one left the list; the rest keep their order";
        EXPECT_EQ(Count("preset 6"), 1) << "a follower's death vibrates";
        if (c.runDown) {
            ASSERT_TRUE(firstHandle.IsAlive()) << "kept for a later join";
            EXPECT_TRUE(first->IsPutAway());
            EXPECT_FALSE(first->GetGameObject().ActiveSelf());
            EXPECT_EQ(first->GetTransform().Parent(), nullptr) << "off its slot";
            ASSERT_TRUE(firstEnd.IsAlive()) << "its hose end waits with it";
            EXPECT_FALSE(firstEnd->ActiveSelf());
        } else {
            EXPECT_FALSE(firstHandle.IsAlive());
            EXPECT_FALSE(firstEnd.IsAlive()) << "its hose end went with it";
        }

        Player().AddPeople();
        EXPECT_NE(BotIn(0), nullptr) << "the freed slot is first again";
        EXPECT_EQ(Player().Bots().size(), 3u);
        if (c.runDown) {
            EXPECT_EQ(BotIn(0), first) << "the one that died is the next to join";
        }
        Frames(1);
        EXPECT_EQ(Count("preset 6"), 1) << "a join vibrates nothing";
        EXPECT_TRUE(log.Errors().empty());
    }
}

// What the test compares of a follower, frame by frame; places are the runner's distance.
struct Look {
    glm::vec3 at;
    std::string state;
    float stateTime;
    bool runs;
    float jet;
    bool water;
    glm::vec3 volume;
    bool spraying;
    std::size_t particles;
    float sprayTime;
    std::vector<glm::vec3> hose;
    glm::vec3 hoseEnd;
    glm::vec3 pulse;
};

void ExpectSame(const Look& a, const Look& b, int frame, bool particlesToo) {
    SCOPED_TRACE(frame);
    auto near = [](const glm::vec3& x, const glm::vec3& y) { return glm::length(x - y) < 1e-3f; };
    EXPECT_TRUE(near(a.at, b.at));
    EXPECT_EQ(a.state, b.state);
    EXPECT_NEAR(a.stateTime, b.stateTime, 1e-5f);
    EXPECT_EQ(a.runs, b.runs);
    EXPECT_NEAR(a.jet, b.jet, 1e-5f);
    EXPECT_EQ(a.water, b.water);
    EXPECT_TRUE(near(a.volume, b.volume));
    EXPECT_EQ(a.spraying, b.spraying);
    // Particles live a random while: counts only match before the first can die.
    if (particlesToo) {
        EXPECT_EQ(a.particles, b.particles);
    }
    EXPECT_NEAR(a.sprayTime, b.sprayTime, 1e-5f);
    ASSERT_EQ(a.hose.size(), b.hose.size());
    for (std::size_t i = 0; i < a.hose.size(); ++i) EXPECT_TRUE(near(a.hose[i], b.hose[i])) << "hose point " << i;
    EXPECT_TRUE(near(a.hoseEnd, b.hoseEnd));
    EXPECT_TRUE(near(a.pulse, b.pulse));
}

// A follower run down in play comes back from the pool at a later join, and from that join on
// it is a new follower: its place, animation, jet, spray, hose and pulse go frame by frame as in
// its first life, though it died running, spraying and pulsing, with its hose swinging.
TEST_F(BotTest, AFollowerThatDiedJoinsAgainExactlyAsANewOne) {
    // An empty track: nothing in the level runs into the follower or takes its gates.
    engine::Scene* level = engine::SceneManager::GetSceneByName("Level_01");
    ASSERT_NE(level, nullptr);
    std::vector<engine::GameObject*> roots;
    level->GetRootGameObjects(roots);
    for (engine::GameObject* root : roots) root->SetActive(false);
    StartRun();
    Down();
    Seconds(3.0f);  // the character's jet is fully open
    constexpr int FRAMES = 50;
    auto look = [&](Bot& bot) {
        const glm::vec3 runner = PlayerTransform().Position();
        const engine::GameObject& object = bot.GetGameObject();
        const auto* spray = Child(object, "Jet", "Water", "Spray")->GetComponent<engine::ParticleSystem>();
        const auto* animator = object.GetComponent<engine::Animator>();
        Look l{object.GetTransform().Position() - runner,
               animator->CurrentStateName(),
               animator->NormalizedTime(),
               Runs(object),
               Jet(object).MaxLength(),
               Water(object)->ActiveSelf(),
               Water(object)->GetComponent<engine::BoxCollider>()->Size(),
               spray->IsPlaying(),
               spray->ParticleCount(),
               spray->PlaybackTime(),
               {},
               bot.TubeStart()->GetTransform().Position() - runner,
               ModelOf(object)->LocalScale()};
        for (const glm::vec3& p : object.GetComponentInChildren<rope::Rope>()->Points()) l.hose.push_back(p - runner);
        return l;
    };
    auto joinAndWatch = [&] {
        Player().AddPeople();
        std::vector<Look> looks;
        for (int i = 0; i < FRAMES; ++i) {
            Frames(1);
            looks.push_back(look(*BotIn(0)));
        }
        return looks;
    };
    const std::vector<Look> firstLife = joinAndWatch();
    Bot* bot = BotIn(0);
    const engine::Handle<Bot> handle(bot);
    Frames(40);
    Player().Bounce(true);
    Frames(3);
    ASSERT_GT(Child(bot->GetGameObject(), "Jet", "Water", "Spray")->GetComponent<engine::ParticleSystem>()->ParticleCount(), 0u);
    bot->Die();  // as an obstacle in its lane does
    Frames(1);
    ASSERT_EQ(BotIn(0), nullptr);
    Seconds(1.0f);

    const std::vector<Look> secondLife = joinAndWatch();
    ASSERT_EQ(BotIn(0), handle.Get()) << "the same follower, from the pool";
    for (int i = 0; i < FRAMES && !HasFailure(); ++i) ExpectSame(secondLife[i], firstLife[i], i, i < 15);
    EXPECT_TRUE(log.Errors().empty());
}

// A follower destroyed while put away is out of the pool for good: joins skip it, and once the
// pool is empty a join makes a new follower, which a death then puts in the pool.
TEST_F(BotTest, AFollowerDestroyedInThePoolIsSkippedAndAnEmptyPoolMakesANewOne) {
    const std::vector<engine::Handle<Bot>> pooled = Player().Pool();
    ASSERT_EQ(pooled.size(), 4u);
    const engine::Handle<engine::GameObject> end(pooled.back()->TubeStart());
    engine::GameObject::Destroy(&pooled.back()->GetGameObject());  // the next in line
    Player().AddPeople();                                          // in the same frame
    ASSERT_EQ(Player().Bots().size(), 1u);
    EXPECT_EQ(Player().Bots().front(), pooled[2]) << "the one after it joined instead";
    Frames(1);
    EXPECT_FALSE(pooled.back().IsAlive());
    EXPECT_FALSE(end.IsAlive()) << "its hose end went with it";

    engine::GameObject::Destroy(&pooled[0]->GetGameObject());
    engine::GameObject::Destroy(&pooled[1]->GetGameObject());
    Frames(1);
    Player().AddPeople();
    Bot* made = BotIn(1);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(std::count(pooled.begin(), pooled.end(), engine::Handle<Bot>(made)), 0) << "a new copy";
    Frames(2);
    ASSERT_NE(made->TubeStart(), nullptr);
    EXPECT_TRUE(made->TubeStart()->ActiveInHierarchy());
    EXPECT_EQ(made->GetGameObject().GetComponentInChildren<rope::Rope>()->Target(), &made->TubeStart()->GetTransform());

    made->Die();
    Frames(1);
    EXPECT_EQ(Player().Pool(), std::vector<engine::Handle<Bot>>{engine::Handle<Bot>(made)}) << "put away for the next join";
    EXPECT_TRUE(made->IsPutAway());
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(BotTest, TheCharacterAndEveryFollowerPulseTogetherAndANewOneJoinsThePulse) {
    for (int i = 0; i < 3; ++i) Player().AddPeople();
    Frames(1);
    Seconds(1.2f);  // the spawn pulses settle
    std::vector<engine::Transform*> models{&engine::GameObject::Find("Model")->GetTransform()};
    for (std::size_t slot = 0; slot < 3; ++slot) models.push_back(ModelOf(BotIn(slot)->GetGameObject()));
    Player().AddDistance(3);
    EXPECT_EQ(Swell(models), std::vector<bool>(4, true));

    Seconds(1.2f);
    Player().AddPeople();
    models.push_back(ModelOf(BotIn(3)->GetGameObject()));
    EXPECT_EQ(Swell(models), std::vector<bool>(5, true)) << "the spawn pulses everyone, the new one too";
}

TEST_F(BotTest, AFollowersJetIsTheCharactersFromItsFirstFrameAndItRunsWithTheFinger) {
    StartRun();
    Down();
    Frames(90);  // the character's jet is still opening
    Player().AddDamage(1);
    ASSERT_GT(Player().CurrentWaterLength(), 5.0f);
    // A gate taken in the trigger step: the follower starts and updates in that same frame.
    PlaceDoor(jetline::DoorType::PEOPLE, 0, 0, PlayerTransform().Position());
    Frames(1);
    Bot* bot = BotIn(0);
    ASSERT_NE(bot, nullptr);
    const engine::GameObject& follower = bot->GetGameObject();
    const engine::GameObject& character = Player().GetGameObject();
    EXPECT_EQ(Jet(follower).MaxLength(), Player().CurrentWaterLength()) << "no opening of its own";
    EXPECT_TRUE(Water(follower)->ActiveSelf());
    EXPECT_NEAR(SprayScale(follower), 0.6f, 1e-6f);
    Frames(1);
    EXPECT_TRUE(Runs(follower));

    Up();
    Frames(2);
    EXPECT_FALSE(Runs(follower)) << "stands with the character";
    EXPECT_FALSE(Runs(character));
    EXPECT_FALSE(Water(follower)->ActiveSelf()) << "its volume off with the character's";
    EXPECT_EQ(Jet(follower).MaxLength(), Player().CurrentWaterLength()) << "closing with it";
    const glm::vec3 standing = follower.GetTransform().Position();
    Frames(10);
    EXPECT_EQ(follower.GetTransform().Position(), standing);

    Down();
    Frames(2);
    EXPECT_TRUE(Runs(follower));
    Game().LevelCompleted();
    Frames(1);
    EXPECT_FALSE(Runs(follower)) << "the level's end stops it, finger or not";
    EXPECT_EQ(Jet(follower).MaxLength(), 0.0f);
    EXPECT_FALSE(Water(follower)->ActiveSelf());
}

// Each hose joins the runner to its follower: one end on the runner's back, the other on the
// end point at the follower's back, in every slot, while the runner runs and steers.
TEST_F(BotTest, EachHoseRunsFromTheRunnerToItsFollower) {
    for (int i = 0; i < 4; ++i) Player().AddPeople();
    StartRun();
    Down();
    for (int frame = 0; frame < 120; ++frame) {
        Move(270.0f + 120.0f * std::sin(frame * 0.08f), 600.0f);
        Frames(1);
        if (frame < 30) continue;  // the hoses settle from where they were laid out
        const glm::vec3 runner = PlayerTransform().Position();
        for (std::size_t slot = 0; slot < 4; ++slot) {
            Bot* bot = BotIn(slot);
            ASSERT_NE(bot, nullptr) << slot;
            const glm::vec3 follower = bot->GetTransform().Position();
            const auto& points = bot->GetGameObject().GetComponentInChildren<rope::Rope>()->Points();
            const glm::vec3 start = points.front(), end = points.back();
            // Within a body's width of each, measured across the track and along it.
            ASSERT_LT(glm::length(glm::vec2(start.x - runner.x, start.z - runner.z)), 0.6f) << "slot " << slot;
            ASSERT_LT(glm::length(glm::vec2(end.x - follower.x, end.z - follower.z)), 0.6f) << "slot " << slot;
            ASSERT_GT(start.y, 0.5f) << "on the runner's back, not on the ground";
        }
    }
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(BotTest, UnloadingTheSceneWithFollowersAliveEndsThemAndTheirHoseEnds) {
    Player().AddPeople();
    Player().AddPeople();
    Frames(2);
    Quiet();
    haptics->effects.clear();
    engine::SceneManager::LoadScene("GameScene");
    Frames(2);
    EXPECT_EQ(Count("preset 6"), 1) << "two deaths at once vibrate once";
    EXPECT_EQ(engine::GameObject::Find("BotTubeStart"), nullptr);
    EXPECT_EQ(engine::GameObject::Find("Bot"), nullptr);
    EXPECT_TRUE(Player().Bots().empty()) << "the new character starts alone";
    EXPECT_TRUE(log.Errors().empty());
}

}  // namespace

namespace {

// A follower on its own, outside any game scene (as another part's test may make one): it
// copies nothing, and its death still takes its hose end along.
class LoneBotTest : public testing_support::GameSceneFixture {};

TEST_F(LoneBotTest, AFollowerWithoutAGameSceneStandsAndDiesCleanly) {
    auto source = engine::Template::Load("Bot");
    ASSERT_NE(source, nullptr);
    engine::GameObject* object = engine::Instantiator::Instantiate(*source, nullptr, {0, 0, 5}, glm::quat(1, 0, 0, 0));
    Frames(10);
    auto* bot = object->GetComponent<Bot>();
    const engine::Handle<engine::GameObject> end(bot->TubeStart());
    ASSERT_TRUE(end.IsAlive());
    bot->Bounce(false);
    bot->Particle(true);
    engine::GameObject::Destroy(object);
    Frames(1);
    EXPECT_FALSE(end.IsAlive());
    EXPECT_TRUE(log.Errors().empty());
}

}  // namespace
