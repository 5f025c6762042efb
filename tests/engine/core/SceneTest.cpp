// The scene's list of objects as objects come and go: the order they came in is the order
// every reader sees (searches by name take the first, files are saved in it), whatever leaves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/SceneFixture.h"
#include "engine/core/Scene.h"
#include "engine/scene/SceneManager.h"

namespace {

class SceneTest : public testing_support::SceneFixture {
protected:
    std::string Names() {
        std::string names;
        for (const auto& object : MainScene().Objects()) names += object->Name();
        return names;
    }
    std::string RootNames() {
        std::vector<engine::GameObject*> roots;
        MainScene().GetRootGameObjects(roots);
        std::string names;
        for (engine::GameObject* root : roots) names += root->Name();
        return names;
    }
};

TEST_F(SceneTest, ObjectsThatLeaveLeaveTheRestInTheOrderTheyCameIn) {
    engine::GameObject* made[6];
    for (int i = 0; i < 6; ++i) made[i] = Make(std::string(1, static_cast<char>('A' + i)));
    engine::GameObject* twin = Make("C");
    Make("c", made[4]);
    ASSERT_EQ(Names(), "ABCDEFCc");

    engine::GameObject::Destroy(made[1]);
    engine::GameObject::Destroy(made[2]);  // the first "C"
    Frames(1);
    EXPECT_EQ(Names(), "ADEFCc");
    EXPECT_EQ(engine::GameObject::Find("C"), twin) << "the other one, now the first of its name";

    // Made and destroyed in one frame: the new ones still come last, the gone ones go.
    engine::GameObject::Destroy(made[0]);
    Make("G");
    engine::GameObject::Destroy(made[4]);  // with its child
    Make("H");
    Frames(1);
    EXPECT_EQ(Names(), "DFCGH");
    EXPECT_EQ(RootNames(), "DFCGH");

    // Handed to the kept scene, it is no longer this scene's to take out.
    engine::SceneManager::DontDestroyOnLoad(made[3]);
    EXPECT_EQ(Names(), "FCGH");
    MainScene().Discard(made[3]);
    EXPECT_EQ(Names(), "FCGH");
    EXPECT_EQ(engine::GameObject::Find("D"), made[3]);
    Make("I");
    EXPECT_EQ(Names(), "FCGHI");
}

}  // namespace
