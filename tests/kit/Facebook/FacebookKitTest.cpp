// Social SDK start-up: activation reported once per start-up, the failure line, and the game
// clock while the SDK covers the game.
#include "common/SceneFixture.h"
#include "common/TempDataDir.h"
#include "kit/Facebook/FacebookKit.h"
#include "packages/social/SocialSdk.h"

namespace {

using OrvikGameKit::Facebook::FacebookKit;
using social::SocialSdk;

class FacebookKitTest : public testing_support::SceneFixture {
protected:
    // The SDK's state is static and outlives a test, so it is reset on both sides of each one.
    FacebookKitTest() { SocialSdk::Reset(); }
    ~FacebookKitTest() override { SocialSdk::Reset(); }
    FacebookKit* MakeKit() { return Make("FacebookKit")->AddComponent<FacebookKit>(); }
    int CountOf(std::string_view call) const {
        int n = 0;
        // Counts the matching records in the file the SDK writes into this test's data folder, so
        // the figure covers calls from the test itself as well as from the kit.
        for (const auto& record : data.Records(SocialSdk::FILE_NAME)) n += record["call"] == call;
        return n;
    }
    testing_support::TempDataDir data;
};

TEST_F(FacebookKitTest, AFreshSdkIsInitialisedAndTheActivationReportedOnceAfterwards) {
    MakeKit();
    EXPECT_EQ(CountOf("Init"), 1);
    EXPECT_EQ(CountOf("ActivateApp"), 0) << "not before initialisation has finished";
    Frames(5);
    EXPECT_EQ(CountOf("ActivateApp"), 1);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(FacebookKitTest, AnAlreadyInitialisedSdkIsOnlyToldOfTheActivation) {
    // Initialised with no callbacks, and the frame lets that finish before the kit looks.
    SocialSdk::Init(nullptr, nullptr);
    Frames(1);
    MakeKit();
    Frames(3);
    EXPECT_EQ(CountOf("Init"), 1) << "the one made before the kit";
    EXPECT_EQ(CountOf("ActivateApp"), 1);
}

TEST_F(FacebookKitTest, AFailedInitialisationWritesOneInfoLineAndReportsNoActivation) {
    // Has to come before the kit is made, since adding the component already calls Init.
    SocialSdk::SetInitSucceeds(false);
    MakeKit();
    Frames(3);
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"[info] Failed to Initialize the Facebook SDK"}));
    EXPECT_EQ(CountOf("ActivateApp"), 0);
}

TEST_F(FacebookKitTest, HidingTheGameFreezesItAndShowingItAgainRunsItAtNormalSpeed) {
    MakeKit();
    Frames(1);
    engine::Time::SetTimeScale(0.25f);
    SocialSdk::HideGame();
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    // With the scale at zero, game time must stand still however many frames run, so the exact
    // comparison of doubles holds.
    const double frozenAt = engine::Time::GameTime();
    Frames(10);
    EXPECT_EQ(engine::Time::GameTime(), frozenAt);
    SocialSdk::ShowGame();
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f) << "the earlier 0.25 is not remembered";
}

TEST_F(FacebookKitTest, ACopyMetLaterStartsNothing) {
    MakeKit();
    Frames(2);
    // The first kit already holds the singleton's place, so this copy must not reach the SDK a
    // second time.
    Make("Copy")->AddComponent<FacebookKit>();
    Frames(2);
    EXPECT_EQ(CountOf("Init"), 1);
    EXPECT_EQ(CountOf("ActivateApp"), 1);
}

}  // namespace
