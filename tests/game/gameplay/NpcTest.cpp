// Freed characters through the shipped game scene and the shipped character template: the
// random look, the three dances, paying once, and going when left behind.
#include <set>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "game/gameplay/DanceMotion.h"
#include "game/gameplay/Tags.h"
#include "game/gameplay/TrackPropsFixture.h"

namespace {

using jetline::Npc;
using jetline::ParticleType;

// Spawns freed characters, mostly from the shipped template, and checks their look, dance, payment
// and departure. The look and the dance are drawn at random, so those tests walk through fixed
// seeds and gather the outcomes in a set that must end up with all three. The payment and
// departure tests act through tagged volumes and through the distance behind the runner, and hold
// the character by a handle because it may be destroyed while the frames pass.
const char* const HATS[] = {"Cap", "TopHat", "Cone"};

class NpcTest : public testing_support::TrackPropsFixture {
protected:
    Npc* SpawnNpc(const glm::vec3& position) {
        engine::GameObject* object = SpawnTemplate("Npc", position);
        return object ? object->GetComponent<Npc>() : nullptr;
    }
    static engine::Transform& Model(Npc& npc) { return *npc.GetTransform().Find("Model"); }
};

TEST_F(NpcTest, RandomLookShowsOneHatAndTheMustacheWithTheEvenOnes) {
    std::set<int> worn;
    // A fixed seed makes each draw repeatable, so a failure can be replayed from the traced
    // number; the range has to be long enough to meet all three hats.
    for (std::uint32_t seed = 1; seed <= 24; ++seed) {
        SCOPED_TRACE(seed);
        engine::Random::InitState(seed);
        Npc* npc = SpawnNpc({3, 0, FAR_Z + 20});
        ASSERT_NE(npc, nullptr);
        Frames(1);
        int shown = -1, count = 0;
        for (int i = 0; i < 3; ++i) {
            if (Model(*npc).Find(HATS[i])->GetGameObject().ActiveSelf()) {
                shown = i;
                ++count;
            }
        }
        ASSERT_EQ(count, 1);
        worn.insert(shown);
        // The index follows the order of HATS: 0 (Cap) and 2 (Cone) come with the mustache, 1
        // (TopHat) without, so reordering the array breaks this check.
        EXPECT_EQ(Model(*npc).Find("Mustache")->GetGameObject().ActiveSelf(), shown % 2 == 0) << "hat " << shown;
        engine::GameObject::Destroy(&npc->GetGameObject());
    }
    EXPECT_EQ(worn.size(), 3u) << "every hat turns up";

    // Without hats the look is number 0: with a mustache.
    engine::GameObject* bare = Build({{"name", "Bare"},
                                      {"components", {{{"type", "Npc"}, {"fields", {{"_mustache", 2}}}}}},
                                      {"children", {{{"id", 2}, {"name", "Mustache"}, {"active", false}}}}},
                                     {3, 0, FAR_Z + 20});
    ASSERT_NE(bare, nullptr);
    Frames(1);
    // The child was built inactive, so finding it active proves that the look switched it on; 0 is
    // even, as with the Cap.
    EXPECT_TRUE(bare->GetTransform().Find("Mustache")->GetGameObject().ActiveSelf());
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(NpcTest, DanceStartsOneOfTheThreeDancesAndTheModelMoves) {
    std::set<std::string> danced;
    for (std::uint32_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        engine::Random::InitState(seed);
        Npc* npc = SpawnNpc({3, 0, FAR_Z + 20});
        Frames(1);
        // The rest pose has to be read before Dance(), as it is what the moved model is compared
        // with.
        const glm::vec3 restPosition = Model(*npc).LocalPosition();
        const glm::quat restRotation = Model(*npc).LocalRotation();
        npc->Dance();
        Frames(10);
        const std::string state = npc->GetComponent<engine::Animator>()->CurrentStateName();
        EXPECT_TRUE(state == "Dance_1" || state == "Dance_2" || state == "Dance_3") << state;
        danced.insert(state);
        // A change in either position or rotation is enough, so a dance that only turns the model
        // passes too.
        EXPECT_TRUE(Model(*npc).LocalPosition() != restPosition || Model(*npc).LocalRotation() != restRotation)
            << "the dance shows on the model";
        engine::GameObject::Destroy(&npc->GetGameObject());
    }
    EXPECT_EQ(danced.size(), 3u);
}

TEST_F(NpcTest, PaysOnceWhenTheRunnerOrFollowersRunIntoIt) {
    struct Case {
        const char* name;
        std::vector<const char*> tags;  // volumes touching it in the same frame
        // Expected gain for the whole case, not per volume: two followers in one frame still bring
        // 10, not 20.
        int coins;
    };
    const Case cases[] = {
        {"runner", {jetline::Tags::PLAYER}, 10},
        {"follower", {jetline::Tags::BOT}, 10},
        {"two followers at once", {jetline::Tags::BOT, jetline::Tags::BOT}, 10},
        {"a jet", {jetline::Tags::PLAYER_WATER}, 0},
        {"anything else", {jetline::Tags::UNTAGGED}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reload();
        Seconds(1.2f);  // any vibration still running is over
        const int before = Coins();
        const glm::vec3 at{3, 0, FAR_Z + 20};
        engine::Handle<Npc> npc(SpawnNpc(at));
        Frames(1);
        haptics->effects.clear();
        // The character stands at height 0, so the volumes are raised to meet its body rather than
        // its feet.
        for (const char* tag : c.tags) Volume(tag, at + glm::vec3(0, 0.8f, 0));
        Frames(2);
        EXPECT_EQ(Coins() - before, c.coins);
        EXPECT_EQ(static_cast<bool>(npc), c.coins == 0) << "collected, it goes";
        EXPECT_EQ(EffectsNamed("preset 4"), c.coins ? 1 : 0) << "a light impact";
        engine::ParticleSystem* burst = EffectAt(ParticleType::COINS, at + Settings().CoinsCollectSpawOffset);
        EXPECT_EQ(burst != nullptr && burst->IsPlaying(), c.coins != 0);
        if (c.coins) {
            EXPECT_NE(ReadSave().find("\"Coins\":" + std::to_string(before + c.coins)), std::string::npos);
        }
    }
}

TEST_F(NpcTest, GoesWhenMoreThanFiveUnitsBehindTheRunnerPaidNothing) {
    struct Case {
        float behind;
        bool held;  // still on its standing obstacle
        bool stays;
    };
    // Exactly 5 units behind is kept and 5.01 is not, so the limit itself still counts as near;
    // standing on an obstacle does not exempt a character.
    for (const Case c : {Case{5, false, true}, Case{5.01f, false, false}, Case{5.01f, true, false}}) {
        SCOPED_TRACE(testing::Message() << c.behind << (c.held ? " held" : ""));
        const int before = Coins();
        const glm::vec3 at{3, 0, FAR_Z - c.behind};
        // The held character is the one its obstacle created, so this case needs no separate
        // spawn.
        engine::Handle<Npc> npc(c.held ? SpawnObstacle(at, 5)->HeldNpc() : SpawnNpc(at));
        ASSERT_TRUE(npc);
        Frames(2);
        EXPECT_EQ(static_cast<bool>(npc), c.stays);
        EXPECT_EQ(Coins(), before);
    }
}

}  // namespace
