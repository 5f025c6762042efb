// The consent kit without a prompt behind it: every answer false, the event never raised.
#include "common/SceneFixture.h"
#include "kit/AppTrackingTransparency/AppTrackingTrasparencyKit.h"

namespace {

using OrvikGameKit::AppTrackingTrasparency::AppTrackingTrasparencyKit;

class AppTrackingTrasparencyKitTest : public testing_support::SceneFixture {};

TEST_F(AppTrackingTrasparencyKitTest, ASubscriberIsNeverCalledWhateverTheLaunchSetting) {
    for (const bool ask : {true, false}) {
        // On the second pass the kit from the first may still be the shared instance, so it is
        // destroyed and given a frame to go before another is made.
        if (auto* old = AppTrackingTrasparencyKit::Instance(); old && !old->IsDestroyed()) {
            engine::GameObject::Destroy(&old->GetGameObject());
            Frames(1);
        }
        auto* kit = Make("Consent")->AddComponent<AppTrackingTrasparencyKit>();
        // Set before the first frame runs, so the component's launch steps see the value under
        // test.
        kit->AskPermissionOnLaunch = ask;
        int calls = 0;
        const int token = kit->OnAppTrackingTrasparencyResolved.Add([&] { ++calls; });
        kit->AskPermission();
        Frames(5);
        EXPECT_EQ(calls, 0) << "ask " << ask;
        EXPECT_FALSE(kit->IsAppTrackingTrasparencySupported());
        EXPECT_FALSE(kit->IsAppTrackingTrasparencyPermissionGranted());
        EXPECT_FALSE(kit->IsAppTrackingTrasparencyPermissionAlreadyAsked());
        // The callback refers to the local counter, so it must leave the event before the pass
        // ends. A count of 0 also shows that nothing else had subscribed.
        kit->OnAppTrackingTrasparencyResolved.Remove(token);
        EXPECT_EQ(kit->OnAppTrackingTrasparencyResolved.Count(), 0u);
    }
    EXPECT_TRUE(log.Lines().empty());
}

}  // namespace
