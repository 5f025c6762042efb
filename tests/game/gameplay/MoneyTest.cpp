// Coin pickups through the shipped game scene and the shipped coin template: paid alike by
// the runner and its followers, once, and kept when the level is then lost.
#include <string>
#include <vector>

#include "game/gameplay/Tags.h"
#include "game/gameplay/TrackPropsFixture.h"

namespace {

using jetline::Money;
using jetline::ParticleType;

// Spawns coins from the shipped template and compares what a touch changes: the balance, the
// coin's existence, the haptic effects and the particle burst. One test touches the coin with
// tagged volumes and reads the balance as a difference, case by case. The other lets the running
// character reach the coin, then follows the payment through a lost level, the save and a retry.
class MoneyTest : public testing_support::TrackPropsFixture {};

TEST_F(MoneyTest, PaysWhenTheRunnerOrAFollowerRunsIntoIt) {
    struct Case {
        const char* name;
        std::vector<const char*> tags;  // volumes touching it in the same frame
        int coins;
    };
    const Case cases[] = {
        {"runner", {jetline::Tags::PLAYER}, 10},
        {"follower", {jetline::Tags::BOT}, 10},
        {"runner and follower at once", {jetline::Tags::PLAYER, jetline::Tags::BOT}, 10},
        {"a jet", {jetline::Tags::PLAYER_WATER}, 0},
        {"a gate", {jetline::Tags::DOOR}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reload();
        Seconds(1.2f);  // any vibration still running is over
        const int before = Coins();
        const glm::vec3 at{-1.2f, 0.8f, FAR_Z + 20};
        engine::GameObject* spawned = SpawnTemplate("Money", at);
        ASSERT_NE(spawned, nullptr);
        ASSERT_NE(spawned->GetComponent<Money>(), nullptr);
        // The handle turns false once the coin is destroyed, so it can be tested after the frames
        // below, where the raw pointer could not.
        engine::Handle<engine::GameObject> coin(spawned);
        Frames(1);
        // Cleared after the spawn frame, so the count below covers only what the volumes cause.
        haptics->effects.clear();
        for (const char* tag : c.tags) Volume(tag, at);
        Frames(2);
        EXPECT_EQ(Coins() - before, c.coins);
        EXPECT_EQ(static_cast<bool>(coin), c.coins == 0) << "taken, it goes";
        EXPECT_EQ(EffectsNamed("preset 4"), c.coins ? 1 : 0) << "a light impact";
        engine::ParticleSystem* burst = EffectAt(ParticleType::COINS, at + Settings().CoinsCollectSpawOffset);
        EXPECT_EQ(burst != nullptr && burst->IsPlaying(), c.coins != 0);
    }
}

TEST_F(MoneyTest, CoinsCollectedBeforeALostLevelAreKept) {
    // The coin stands four units before the obstacle, so it is paid before the run is lost.
    SpawnTemplate("Money", {0, 0.8f, FAR_Z + 2});
    SpawnObstacle({0, 0, FAR_Z + 6}, 50);
    StartRun();
    Down();
    for (int i = 0; i < 120 && !Game().IsLevelFailed(); ++i) Frames(1);
    ASSERT_TRUE(Game().IsLevelFailed());
    EXPECT_EQ(Coins(), 10);
    EXPECT_EQ(ReadSave(), R"({"Level":0,"Coins":10})") << "saved at the payment";

    Up();
    Game().RetryLevel();
    Frames(3);
    EXPECT_EQ(Coins(), 10) << "the retried level starts with them";
}

}  // namespace
