/*
 * Checks how the kit settings are found, cached and read. Most tests install a loader that serves
 * an asset from memory and counts its calls. The last ones drop that loader and go through the
 * engine's resources, once with the shipped asset and once with a folder that has none. Version
 * access goes through the shared instance, so tests can write through one object and read through
 * another.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "common/SceneFixture.h"
#include "engine/storage/Resources.h"
#include "kit/Core/OrvikGameKitSettings.h"

using OrvikGameKit::Core::OrvikGameKitSettings;

namespace {

// Serves one in-memory asset as the kit settings, and counts the loads.
class KitSettingsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // The loader captures this fixture, so TearDown has to take it out before the fixture is
        // destroyed, or a later lookup would use a dangling pointer.
        OrvikGameKitSettings::SetLoader([this](std::string_view name) {
            ++loads;
            lastName = std::string(name);
            return present ? asset : nullptr;
        });
    }
    void TearDown() override { OrvikGameKitSettings::SetLoader(nullptr); }

    std::shared_ptr<OrvikGameKitSettings> asset = std::make_shared<OrvikGameKitSettings>();
    // Set to false by a test to act as if the asset were missing. The load is still counted.
    bool present = true;
    int loads = 0;
    std::string lastName;
};

struct VersionCase {
    const char* stored;
    const char* read;
};

class KitSettingsVersion : public KitSettingsFixture, public ::testing::WithParamInterface<VersionCase> {};

}  // namespace

TEST_P(KitSettingsVersion, BlankReadsUnknownOtherwiseUntrimmed) {
    // Stored as given. Blank text is replaced only on reading, and surrounding spaces are kept
    // when there is other text: "  1.4.0 " comes back unchanged.
    asset->SetVersion(GetParam().stored);
    EXPECT_EQ(asset->Version(), GetParam().read);
}

INSTANTIATE_TEST_SUITE_P(Cases, KitSettingsVersion,
                         ::testing::Values(VersionCase{"", "unknown"}, VersionCase{"   ", "unknown"},
                                           VersionCase{"\t \n", "unknown"}, VersionCase{"1.4.0", "1.4.0"},
                                           VersionCase{"  1.4.0 ", "  1.4.0 "}));

TEST_F(KitSettingsFixture, InstanceIsLoadedOnceByResourceNameAndCached) {
    EXPECT_EQ(OrvikGameKitSettings::Instance(), asset);
    EXPECT_EQ(OrvikGameKitSettings::Instance(), asset);
    // Two requests but one load: an asset that was found is kept.
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(lastName, "OrvikGameKitSettings");
}

TEST_F(KitSettingsFixture, VersionGoesToTheInstanceWhateverObjectItIsCalledOn) {
    OrvikGameKitSettings other;
    // Writes to the shared asset and not to this local object, so both reads below give 2.0.
    other.SetVersion("2.0");
    EXPECT_EQ(asset->Version(), "2.0");
    EXPECT_EQ(other.Version(), "2.0");
}

TEST_F(KitSettingsFixture, WithoutAnAssetVersionReadsTheDefaultAndWritesNothing) {
    present = false;
    EXPECT_EQ(OrvikGameKitSettings::Instance(), nullptr);
    OrvikGameKitSettings orphan;
    // There is no instance to write to, so the text is dropped and the next read gives the
    // default.
    orphan.SetVersion("3.0");
    EXPECT_EQ(orphan.Version(), OrvikGameKitSettings::DefaultVersion());
    EXPECT_EQ(OrvikGameKitSettings::DefaultVersion(), "unknown");
    // Instance, SetVersion and Version each tried one load. Only a found asset is cached, so one
    // that turns up later can still be picked up.
    EXPECT_EQ(loads, 3) << "an absent asset is looked for again on each use";
}

// The shipped asset, through the engine's resources.
class KitSettingsFromAssets : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Resources::SetRoot(JETLINE_SOURCE_DIR "/assets");
        // Removes the custom loader so that the lookup goes through the engine's resources under
        // the root set above.
        OrvikGameKitSettings::SetLoader(nullptr);
    }
    // Drops the loaded asset, so the next test looks again and does not get this one from the
    // cache.
    void TearDown() override { OrvikGameKitSettings::ClearCachedInstance(); }
    testing_support::LogCapture log;
    engine::Runtime runtime;
};

TEST_F(KitSettingsFromAssets, LoadsTheShippedAssetWithItsDefaults) {
    auto instance = OrvikGameKitSettings::Instance();
    ASSERT_NE(instance, nullptr) << (log.Lines().empty() ? "" : log.Lines().front());
    EXPECT_EQ(instance->Name(), "OrvikGameKitSettings");
    EXPECT_EQ(instance->Version(), "unknown") << "the shipped version is blank";
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(KitSettingsFromAssets, NoAssetMeansNoInstance) {
    // Replaces the root from SetUp before the first lookup, so nothing has been cached yet.
    engine::Resources::SetRoot(JETLINE_BINARY_DIR "/no-such-assets");
    EXPECT_EQ(OrvikGameKitSettings::Instance(), nullptr);
    EXPECT_EQ(log.Errors().size(), 1u) << "the engine reports the missing file once";
}
