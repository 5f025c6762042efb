// The social SDK stand-in: initialisation completes on the main thread at the next dispatch,
// activation needs an initialised SDK, the hide callback follows the SDK's screen.
#include "common/SceneFixture.h"
#include "common/TempDataDir.h"
#include "packages/social/SocialSdk.h"

namespace {

using social::SocialSdk;

// These tests drive the static SocialSdk through init, activation and hide/show, and check it by
// the calls it records in a data file, its callbacks and the error log. The SDK's state is shared
// by the whole process, so the fixture resets it before and after each test. The temporary data
// directory is a member, so it exists before the constructor's reset and outlives the
// destructor's.
class SocialSdkTest : public testing_support::SceneFixture {
protected:
    SocialSdkTest() { SocialSdk::Reset(); }
    ~SocialSdkTest() override { SocialSdk::Reset(); }

    std::vector<std::string> Calls() const {
        std::vector<std::string> calls;
        for (const auto& record : data.Records(SocialSdk::FILE_NAME)) calls.push_back(record["call"]);
        return calls;
    }
    testing_support::TempDataDir data;
};

// Init only starts the work: right after it the flag is still false and the callback has not run.
// One frame dispatches the completion, and only then is ActivateApp recorded, as the third entry.
TEST_F(SocialSdkTest, InitialisationCompletesAtTheNextDispatchAndThenAllowsActivation) {
    int completions = 0;
    SocialSdk::Init([&] { ++completions; }, nullptr);
    EXPECT_FALSE(SocialSdk::IsInitialized());
    EXPECT_EQ(completions, 0);
    Frames(1);
    EXPECT_TRUE(SocialSdk::IsInitialized());
    EXPECT_EQ(completions, 1);
    SocialSdk::ActivateApp();
    EXPECT_EQ(Calls(), (std::vector<std::string>{"Init", "InitComplete", "ActivateApp"}));
    EXPECT_TRUE(log.Errors().empty());
}

// The callback means that initialisation finished, not that it succeeded, so callers must ask
// IsInitialized. The refused ActivateApp leaves no record and logs exactly one error.
TEST_F(SocialSdkTest, AFailedInitialisationStillCallsBackAndActivationIsRefused) {
    SocialSdk::SetInitSucceeds(false);
    bool called = false;
    SocialSdk::Init([&] { called = true; }, nullptr);
    Frames(1);
    EXPECT_TRUE(called);
    EXPECT_FALSE(SocialSdk::IsInitialized());
    SocialSdk::ActivateApp();
    EXPECT_EQ(Calls(), (std::vector<std::string>{"Init", "InitComplete"}));
    EXPECT_EQ(log.Errors().size(), 1u);
}

// No frame runs here, so the hide callback works before initialisation completes. Its argument is
// false on hiding and true on showing.
TEST_F(SocialSdkTest, TheHideCallbackHearsTheSdkCoverAndUncoverTheGame) {
    std::vector<bool> shown;
    SocialSdk::Init(nullptr, [&](bool isGameShown) { shown.push_back(isGameShown); }, std::string("token"));
    SocialSdk::HideGame();
    SocialSdk::ShowGame();
    EXPECT_EQ(shown, (std::vector<bool>{false, true}));
    const auto records = data.Records(SocialSdk::FILE_NAME);
    ASSERT_FALSE(records.empty());
    EXPECT_EQ(records[0]["authResponse"], true) << "only that a response came, never the response itself";
    EXPECT_EQ(records[0].dump().find("token"), std::string::npos);
}

}  // namespace
