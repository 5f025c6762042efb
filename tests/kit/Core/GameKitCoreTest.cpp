// The launch counter in the preference store.
#include <limits>

#include "common/SceneFixture.h"
#include "common/TempDataDir.h"
#include "engine/storage/PlayerPrefs.h"
#include "kit/Core/GameKitCore.h"

namespace {

using OrvikGameKit::Core::GameKitCore;

class GameKitCoreTest : public testing_support::SceneFixture {
protected:
    // One launch of the app: a counter starts, and goes with the app.
    int Launch() {
        auto* object = Make("GameKitCore");
        auto* core = object->AddComponent<GameKitCore>();
        Make("Copy")->AddComponent<GameKitCore>();  // a copy met in a later scene counts nothing
        Frames(2);
        const int count = core->GetAppLaunches();
        engine::GameObject::Destroy(object);
        Frames(1);
        // What is on disk, not what is in memory.
        engine::PlayerPrefs::Reload();
        EXPECT_EQ(engine::PlayerPrefs::GetInt(GameKitCore::APP_LAUNCHES), count);
        return count;
    }
    testing_support::TempDataDir data;
};

TEST_F(GameKitCoreTest, AFreshInstallCountsOneAndEachLaunchOneMore) {
    EXPECT_EQ(Launch(), 1);
    EXPECT_EQ(Launch(), 2);
    EXPECT_EQ(Launch(), 3);
    EXPECT_FALSE(engine::PlayerPrefs::HasUnsavedChanges());
}

TEST_F(GameKitCoreTest, TheCountStopsAtTheTopOfItsRange) {
    engine::PlayerPrefs::SetInt(GameKitCore::APP_LAUNCHES, std::numeric_limits<int>::max() - 1);
    engine::PlayerPrefs::Save();
    EXPECT_EQ(Launch(), std::numeric_limits<int>::max());
    EXPECT_EQ(Launch(), std::numeric_limits<int>::max());
}

}  // namespace
