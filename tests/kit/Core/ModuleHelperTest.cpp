/*
 * Checks the display name and folder of each listed module, the error logged for values outside
 * the enumeration, and which modules count as installed. The installed list depends on folders
 * relative to the working directory, so those tests build a small tree in a temporary directory
 * and run inside it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "common/SceneFixture.h"
#include "kit/Core/ModuleHelper.h"

using OrvikGameKit::Core::Module;
using OrvikGameKit::Core::ModuleHelper;

namespace {

struct ModuleCase {
    Module module;
    const char* name;
    const char* path;
};

}  // namespace

class ModuleNames : public ::testing::TestWithParam<ModuleCase> {};

TEST_P(ModuleNames, HaveTheirDisplayNameAndFolder) {
    // Has to exist before the calls below, so that it captures whatever they log.
    testing_support::LogCapture log;
    EXPECT_EQ(ModuleHelper::GetName(GetParam().module), GetParam().name);
    EXPECT_EQ(ModuleHelper::GetPath(GetParam().module), GetParam().path);
    EXPECT_TRUE(log.Lines().empty());
}

INSTANTIATE_TEST_SUITE_P(
    AllModules, ModuleNames,
    ::testing::Values(ModuleCase{Module::Core, "Core", "Assets/OrvikGameKit/Core"},
                      ModuleCase{Module::AppTrackingTrasparency, "App Tracking Transparency",
                                 "Assets/OrvikGameKit/AppTrackingTransparency"},
                      ModuleCase{Module::Ads, "Ads", "Assets/OrvikGameKit/Ads"},
                      ModuleCase{Module::FirebaseAnalytics, "Firebase Analytics", "Assets/OrvikGameKit/Firebase"},
                      ModuleCase{Module::FacebookAnalytics, "Facebook Analytics", "Assets/OrvikGameKit/Facebook"},
                      ModuleCase{Module::RemoteConfig, "Remote Config", "Assets/OrvikGameKit/Firebase/RemoteConfig"},
                      ModuleCase{Module::Messaging, "Messaging", "Assets/OrvikGameKit/Firebase/Messaging"},
                      ModuleCase{Module::Crashlytics, "Crashlytics", "Assets/OrvikGameKit/Firebase/Crashlytics"},
                      ModuleCase{Module::Rating, "Rating", "Assets/OrvikGameKit/Rating"},
                      ModuleCase{Module::Offline, "Offline", "Assets/OrvikGameKit/Offline"},
                      ModuleCase{Module::UI, "UI", "Assets/OrvikGameKit/UI"}));

class UnknownModule : public ::testing::TestWithParam<int> {};

TEST_P(UnknownModule, LogsOnceAndGivesEmptyText) {
    testing_support::LogCapture log;
    EXPECT_EQ(ModuleHelper::GetName(static_cast<Module>(GetParam())), "");
    EXPECT_EQ(log.Lines(), std::vector<std::string>{"[error] Handled module case!"});
    // Cleared so that the next check sees only the line from GetPath. Each of the two lookups logs
    // its own error.
    log.Clear();
    EXPECT_EQ(ModuleHelper::GetPath(static_cast<Module>(GetParam())), "");
    EXPECT_EQ(log.Lines(), std::vector<std::string>{"[error] Handled module case!"});
}

INSTANTIATE_TEST_SUITE_P(OutOfRange, UnknownModule, ::testing::Values(11, -1, 1000));

// Runs each test in a fresh temporary working directory and restores the old one after.
class InstalledModules : public ::testing::Test {
protected:
    void SetUp() override {
        // Saved before the directory changes, since TearDown needs it to get back.
        _previous = std::filesystem::current_path();
        // The process id and the test name keep runs and tests that go on at the same time out of
        // each other's folders.
        _root = std::filesystem::temp_directory_path() /
                ("jetline-modules-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Removes what an aborted run with the same process id may have left. The folder must then
        // be created before it can become the working directory.
        std::filesystem::remove_all(_root);
        std::filesystem::create_directories(_root);
        std::filesystem::current_path(_root);
    }
    void TearDown() override {
        // Leaves the directory before deleting it, as some systems refuse to remove the current
        // one, and later tests would be left without a valid working directory.
        std::filesystem::current_path(_previous);
        std::filesystem::remove_all(_root);
    }

    std::filesystem::path _previous;
    std::filesystem::path _root;
};

TEST_F(InstalledModules, AreTheModulesWhoseFolderExistsInEnumerationOrder) {
    std::filesystem::create_directories("Assets/OrvikGameKit/UI");
    // This also creates the parent Firebase folder, which is the folder of FirebaseAnalytics, so
    // two modules appear in the expected list.
    std::filesystem::create_directories("Assets/OrvikGameKit/Firebase/Crashlytics");
    std::filesystem::create_directories("Assets/OrvikGameKit/Core");
    // Only a directory counts, so this regular file must not make Rating appear as installed.
    std::ofstream("Assets/OrvikGameKit/Rating") << "a file, not a folder";
    // UI was created first but is expected last: the order follows the enumeration, not the disk.
    const std::vector<Module> expected{Module::Core, Module::FirebaseAnalytics, Module::Crashlytics, Module::UI};
    EXPECT_EQ(ModuleHelper::GetInstalledModules(), expected);
}

// The fresh directory has no Assets folder, so each relative lookup misses and the list is empty.
TEST_F(InstalledModules, OutsideTheProjectTreeNoneAre) { EXPECT_TRUE(ModuleHelper::GetInstalledModules().empty()); }
