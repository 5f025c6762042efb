// Each Runtime's engine state is its own: what one run set is gone when the next one starts,
// and code without a Runtime never sees a run's state.
#include <gtest/gtest.h>

#include <filesystem>

#include "common/SceneFixture.h"
#include "common/TempPath.h"

#include "engine/core/Application.h"
#include "engine/core/EngineContext.h"
#include "engine/core/Input.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/storage/PersistentData.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/Resources.h"
#include "engine/storage/TextAsset.h"

namespace {

using engine::Application;
using engine::Input;
using engine::Time;

// Leaves a mark in every store a run can change.
void DirtyEverything(engine::Runtime& runtime) {
    Time::SetFixedStep(0.25f);
    // The zero passed to Step is replaced by the fixed step, so the two steps below give 2 * 0.25
    // * 3 = 1.5 seconds of game time, the figure the first test checks.
    Time::SetTimeScale(3.0f);
    runtime.Step(0.0f);
    runtime.Step(0.0f);
    Input::PointerPressed({10.0f, 20.0f});
    Input::SetScreenSize(100, 200);
    // Negating the default makes the mark differ from a fresh value whichever way the default is
    // set.
    Application::SetDevelopmentBuild(!Application::DEFAULT_DEVELOPMENT_BUILD);
    Application::SetTargetFrameRate(30);
    Application::SetCursorVisible(false);
    Application::SetPaused(true);
    Application::Quit();
}

// Expects the values a Runtime starts with. Call it before the first Step, which would move the
// frame count. A setting newly marked in DirtyEverything needs its starting value checked here
// too, or a leak of it goes unnoticed.
void ExpectClean() {
    EXPECT_EQ(Time::FrameCount(), 0);
    EXPECT_EQ(Time::GameTime(), 0.0);
    EXPECT_EQ(Time::DeltaTime(), 0.0f);
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_EQ(Time::FixedStep(), 0.0f);
    EXPECT_FALSE(Input::GetPointer());
    EXPECT_FALSE(Input::GetPointerDown());
    EXPECT_EQ(Input::PointerPosition(), glm::vec2(0.0f));
    EXPECT_EQ(Input::ScreenWidth(), 540);
    EXPECT_EQ(Input::ScreenHeight(), 960);
    EXPECT_EQ(Application::IsDevelopmentBuild(), Application::DEFAULT_DEVELOPMENT_BUILD);
    EXPECT_EQ(Application::TargetFrameRate(), -1);
    EXPECT_TRUE(Application::CursorVisible());
    EXPECT_FALSE(Application::IsPaused());
    EXPECT_FALSE(Application::IsQuitRequested());
}

TEST(EngineContext, ASecondRuntimeSeesNothingTheFirstSet) {
    {
        engine::Runtime first;
        DirtyEverything(first);
        // These three checks prove the marks took hold in the first run; without them ExpectClean
        // could pass because nothing was ever set.
        EXPECT_EQ(Time::FrameCount(), 2);
        EXPECT_EQ(Time::GameTime(), 1.5);
        EXPECT_TRUE(Application::IsQuitRequested());
    }
    // Built only after the block above has ended the first Runtime, so the two runs follow each
    // other and never overlap.
    engine::Runtime second;
    ExpectClean();
}

TEST(EngineContext, ASecondRuntimeHasItsOwnDataDirectoryPreferencesAndAssets) {
    testing_support::LogCapture log;
    // The probe lives only inside the lambda, so the default root is read from an untouched run
    // that is over before the first one starts.
    const std::string defaultRoot = [] {
        engine::Runtime probe;
        return engine::Resources::Root();
    }();
    const auto dir = testing_support::ProcessTempPath("context-data");
    // Declared outside the block so that the first run's asset outlives its Runtime. While it is
    // held, its address cannot be reused, which gives the pointer comparison at the end its
    // meaning.
    std::shared_ptr<engine::TextAsset> firstText;
    {
        engine::Runtime first;
        engine::PersistentData::SetPath(dir.string());
        engine::PlayerPrefs::SetInt("Runs", 1);
        engine::Resources::SetRoot(JETLINE_SOURCE_DIR "/assets");
        firstText = engine::Resources::LoadText("HapticLoop");
        ASSERT_NE(firstText, nullptr);
        EXPECT_EQ(engine::Resources::LoadText("HapticLoop"), firstText) << "kept while the run lasts";
    }
    engine::Runtime second;
    EXPECT_EQ(engine::Resources::Root(), defaultRoot);
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("Runs")) << "never saved, so gone with its run";
    EXPECT_EQ(engine::PersistentData::Path(), "") << "no host, so no directory until one is set";
    EXPECT_TRUE(log.Contains("No per-user data directory"));
    // The second run began with the default root, so it must be pointed at the same assets before
    // the same name can be loaded.
    engine::Resources::SetRoot(JETLINE_SOURCE_DIR "/assets");
    EXPECT_NE(engine::Resources::LoadText("HapticLoop"), firstText) << "read again, not the last run's";
    // A directory that was never created is no error here: remove_all just reports that it removed
    // nothing.
    std::filesystem::remove_all(dir);
}

TEST(EngineContext, CodeWithoutARuntimeNeverSeesARunsState) {
    engine::EngineContext& process = engine::EngineContext::Current();
    // Compared with itself after the run instead of with zero, so the test holds whatever the
    // process context counted before.
    const long long frames = Time::FrameCount();
    {
        engine::Runtime runtime;
        EXPECT_NE(&engine::EngineContext::Current(), &process);
        EXPECT_EQ(&engine::EngineContext::Current(), &runtime.Context());
        DirtyEverything(runtime);
    }
    // The address must match the one taken at the start: ending a Runtime brings back the earlier
    // context, not a fresh one.
    EXPECT_EQ(&engine::EngineContext::Current(), &process);
    EXPECT_EQ(Time::FrameCount(), frames);
    EXPECT_FALSE(Application::IsQuitRequested());
}

}  // namespace
