// Finding the assets at run time: the nearest assets folder with a scene list, beside the
// program or a few folders above it, and nothing rather than a wrong folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/TempPath.h"
#include "engine/storage/AssetRoot.h"

namespace {

namespace fs = std::filesystem;
using engine::AssetRoot;

TEST(AssetRoot, TheNearestAssetsFolderWithASceneListWins) {
    struct Case {
        const char* name;
        std::vector<std::string> sceneLists;   // assets folders that hold scenes.json
        std::vector<std::string> bareFolders;  // assets folders without one
        std::string start;
        std::string expected;  // relative to the scratch folder; empty: none found
    };
    const Case cases[] = {
        {"beside the program", {"bin/assets"}, {}, "bin", "bin/assets"},
        {"a build tree below the checkout", {"assets"}, {}, "build/dev/app", "assets"},
        {"the nearer of two", {"assets", "build/assets"}, {}, "build/app", "build/assets"},
        {"a folder without a scene list is passed by", {"assets"}, {"build/dev/assets"}, "build/dev", "assets"},
        {"too far up", {"assets"}, {}, "a/b/c/d/e/f", ""},
        {"nowhere", {}, {"x/assets"}, "x", ""},
    };
    for (const auto& c : cases) {
        const fs::path root = testing_support::ProcessTempPath("asset-root");
        fs::remove_all(root);
        for (const auto& dir : c.sceneLists) {
            fs::create_directories(root / dir);
            std::ofstream(root / dir / AssetRoot::SCENE_LIST) << "[]";
        }
        for (const auto& dir : c.bareFolders) fs::create_directories(root / dir);
        fs::create_directories(root / c.start);
        const std::string expected = c.expected.empty() ? std::string() : (root / c.expected).string();
        EXPECT_EQ(AssetRoot::Find(root / c.start), expected) << c.name;
        fs::remove_all(root);
    }
}

TEST(AssetRoot, TheProgramsOwnBuildTreeFindsTheCheckoutsAssets) {
    EXPECT_EQ(fs::path(AssetRoot::Find(AssetRoot::ExecutableFolder())), fs::path(JETLINE_SOURCE_DIR) / "assets");
}

}  // namespace
