// The first level played through with the finger held: coins picked up (each one saved),
// obstacles shot down with their hit points counting, characters freed, gates passed.
// Between the level's start and its end no frame may touch the heap.
#include <string>

#include "common/AllocationCounter.h"
#include "game/gameplay/GameplayFixture.h"

namespace {

using testing_support::AllocationsDuring;

class SteadyFrame : public testing_support::GameplayFixture {};

TEST_F(SteadyFrame, PlayingTheFirstLevelAllocatesNothingBetweenItsStartAndItsEnd) {
#ifndef JETLINE_COUNT_ALLOCATIONS
    GTEST_SKIP() << "allocations are counted in builds without sanitizers";
#endif
    ASSERT_NE(engine::SceneManager::GetSceneByName("Level_01"), nullptr);
    StartRun();
    Down();
    Frames(2);  // the level's start: analytics lines, the screens that open with it
    std::string allocating;
    int frames = 0;
    while (Game().IsGame() || Game().IsFinal()) {
        const long made = AllocationsDuring([&] { Frames(1); });
        ++frames;
        // The frame that ends the level reports it and saves: not held to zero.
        const bool ended = !(Game().IsGame() || Game().IsFinal());
        if (!ended && made > 0) allocating += " frame " + std::to_string(frames) + ": " + std::to_string(made) + ";";
        ASSERT_LT(frames, 60 * 30) << "the run never ended";
    }
    EXPECT_TRUE(Game().IsLevelCompleted());
    EXPECT_GT(frames, 300) << "a level played this briefly shows little";
    EXPECT_EQ(Game().Coins().Value(), 110) << "every coin and freed character of the middle lane";
    EXPECT_EQ(allocating, "") << "frames that allocated";
    EXPECT_TRUE(log.Errors().empty());
}

// Followers are made when the level loads: one joining in play, in every slot in turn, costs
// its frame nothing, nor do its first frames (its start, its jet opening, its hose end's start).
TEST_F(SteadyFrame, FollowersJoiningInPlayAllocateNothing) {
#ifndef JETLINE_COUNT_ALLOCATIONS
    GTEST_SKIP() << "allocations are counted in builds without sanitizers";
#endif
    StartRun();
    Down();
    Frames(2);
    const std::size_t slots = Player().BotPositions().size();
    ASSERT_GT(slots, 1u);
    std::string allocating;
    for (std::size_t i = 0; i < slots; ++i) {
        const long made = AllocationsDuring([&] {
            Player().AddPeople();
            Frames(3);
        });
        if (made > 0) allocating += " join " + std::to_string(i + 1) + ": " + std::to_string(made) + ";";
    }
    EXPECT_TRUE(Game().IsGame());
    EXPECT_EQ(Player().Bots().size(), slots);
    EXPECT_EQ(allocating, "") << "joins that allocated";
    EXPECT_TRUE(log.Errors().empty());
}

// A follower run down in play goes back to the pool at the end of that frame and the next join
// takes it from there: in every slot in turn, neither the death, nor the join, nor the frames
// after them (its restart, its jet opening again, its hose laid out anew) touch the heap.
TEST_F(SteadyFrame, FollowersDyingAndJoiningAgainInPlayAllocateNothing) {
#ifndef JETLINE_COUNT_ALLOCATIONS
    GTEST_SKIP() << "allocations are counted in builds without sanitizers";
#endif
    StartRun();
    Down();
    Frames(2);
    const std::size_t slots = Player().BotPositions().size();
    for (std::size_t i = 0; i < slots; ++i) Player().AddPeople();
    Frames(3);
    std::string allocating;
    for (std::size_t i = 0; i < slots; ++i) {
        jetline::Bot* bot = BotIn(i);
        ASSERT_NE(bot, nullptr) << i;
        const long made = AllocationsDuring([&] {
            bot->Die();  // as an obstacle in its lane does
            Frames(2);
            Player().AddPeople();
            Frames(3);
        });
        if (made > 0) allocating += " slot " + std::to_string(i) + ": " + std::to_string(made) + ";";
        EXPECT_EQ(BotIn(i), bot) << "back from the pool into its own slot";
    }
    EXPECT_TRUE(Game().IsGame());
    EXPECT_EQ(Player().Bots().size(), slots);
    EXPECT_EQ(allocating, "") << "deaths and joins that allocated";
    EXPECT_TRUE(log.Errors().empty());
}

}  // namespace
