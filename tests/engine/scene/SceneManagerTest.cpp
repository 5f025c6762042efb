// Scene replacement, additive loads and objects kept across loads.
#include <gmock/gmock.h>

#include "common/Recorder.h"
#include "common/SceneFixture.h"
#include "engine/scene/SceneSource.h"

using testing::ElementsAre;
using testing_support::Recorder;

namespace {

// Gives each test three scenes built by code, each with one root whose Recorder writes callbacks
// under the scene's name. All of them write to the same list, so the order between scenes can be
// checked too.
class SceneManagerTest : public testing_support::SceneFixture {
protected:
    SceneManagerTest() {
        source = std::make_shared<engine::CodeSceneSource>();
        for (const char* name : {"Menu", "Level_01", "Level_02"}) {
            // The builder runs later, when the scene loads. It can keep name as a bare pointer
            // because string literals live as long as the program.
            source->Register(name, [this, name](engine::Scene& scene) {
                auto* root = engine::GameObject::Create(std::string(name) + "Root", &scene);
                root->AddComponent<Recorder>(&events, name);
            });
        }
        runtime.Scenes().SetSource(source);
    }
    std::shared_ptr<engine::CodeSceneSource> source;
};

TEST_F(SceneManagerTest, SingleLoadReplacesEveryLoadedSceneAtTheEndOfTheFrame) {
    ASSERT_TRUE(engine::SceneManager::LoadScene("Menu"));
    EXPECT_TRUE(events.empty()) << "loads wait for the end of the frame";
    Frames(1);
    // With no mode given, this call adds Level_01 beside Menu, unlike LoadScene, which replaces:
    // the list below has updates from both scenes.
    engine::SceneManager::LoadSceneAsync("Level_01");
    // The first frame completes the load at its end and the second lets Level_01 run a full frame,
    // so its start-up callbacks are past before the list is cleared.
    Frames(2);
    events.clear();

    engine::SceneManager::LoadScene("Level_02");
    Frames(1);
    // Both old scenes finish their Update and LateUpdate, then are torn down one after the other
    // in load order, and only then does the new one wake. Level_02 has no Update yet because it
    // arrived after this frame's updates.
    EXPECT_THAT(events, ElementsAre("Menu:Update", "Level_01:Update", "Menu:LateUpdate", "Level_01:LateUpdate",
                                    "Menu:OnDisable", "Menu:OnDestroy", "Level_01:OnDisable", "Level_01:OnDestroy",
                                    "Level_02:Awake", "Level_02:OnEnable"));
    EXPECT_EQ(engine::SceneManager::LoadedSceneCount(), 1);
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->Name(), "Level_02");
    EXPECT_EQ(engine::GameObject::Find("MenuRoot"), nullptr);
}

TEST_F(SceneManagerTest, AdditiveLoadCompletesItsTaskAndKeepsTheActiveScene) {
    engine::SceneManager::LoadScene("Menu");
    Frames(1);
    auto load = engine::SceneManager::LoadSceneAsync("Level_01", engine::LoadSceneMode::ADDITIVE);
    EXPECT_FALSE(load.IsCompleted());
    Frames(1);
    ASSERT_TRUE(load.IsCompletedSuccessfully());
    EXPECT_EQ(load.Result()->Name(), "Level_01");
    // The index follows the order of registration, counted from 0: Menu is 0 and Level_01 is 1.
    EXPECT_EQ(load.Result()->BuildIndex(), 1);
    EXPECT_EQ(engine::SceneManager::LoadedSceneCount(), 2);
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->Name(), "Menu");
}

// Two single loads are run: the first replaces Menu's predecessor, the scene the objects were made
// in, and the second shows that they stay kept afterwards.
TEST_F(SceneManagerTest, KeptObjectsSurviveSingleLoads) {
    auto* kept = Make("Services");
    auto* child = Make("ServiceChild", kept);
    kept->AddComponent<Recorder>(&events, "kept");
    engine::SceneManager::DontDestroyOnLoad(child);  // the whole tree moves with its root
    engine::SceneManager::LoadScene("Menu");
    Frames(1);
    engine::SceneManager::LoadScene("Level_01");
    Frames(1);
    EXPECT_FALSE(kept->IsDestroyRequested());
    EXPECT_EQ(kept->GetScene(), &runtime.Scenes().KeptScene());
    EXPECT_EQ(child->GetScene(), &runtime.Scenes().KeptScene());
    EXPECT_EQ(std::count(events.begin(), events.end(), "kept:OnDestroy"), 0);
}

// LoadScene reports an unknown name by returning false, while the task form returns a task that is
// already complete with a null result. No frame has to run, and each call logs one error.
TEST_F(SceneManagerTest, UnknownSceneNameIsRefusedWithOneLine) {
    EXPECT_FALSE(engine::SceneManager::LoadScene("Assets/../../etc/passwd"));
    auto load = engine::SceneManager::LoadSceneAsync("Nowhere");
    EXPECT_TRUE(load.IsCompleted());
    EXPECT_EQ(load.Result(), nullptr);
    EXPECT_EQ(log.Errors().size(), 2u);
    EXPECT_TRUE(log.Contains("Scene 'Nowhere' is not in the build's scene list"));
}

TEST_F(SceneManagerTest, SceneLoadedHandlerRunsAfterAwakeAndGoesWithItsOwner) {
    auto* listener = Make("Listener");
    auto* owner = listener->AddComponent<Recorder>(&events, "listener");
    // The handler lives only as long as its owner. Loading Menu replaces the owner's scene, so
    // without this move the handler could be gone before it is called.
    engine::SceneManager::DontDestroyOnLoad(listener);
    engine::SceneManager::AddSceneLoadedHandler(*owner, [this](engine::Scene& scene, engine::LoadSceneMode) {
        events.push_back("loaded:" + scene.Name());
    });
    events.clear();
    engine::SceneManager::LoadScene("Menu");
    Frames(1);
    engine::GameObject::Destroy(listener);
    engine::SceneManager::LoadScene("Level_01");
    // The listener was destroyed before this load finishes, so its handler must stay silent for
    // Level_01.
    Frames(2);
    EXPECT_EQ(std::count(events.begin(), events.end(), "loaded:Menu"), 1);
    EXPECT_EQ(std::count(events.begin(), events.end(), "loaded:Level_01"), 0);
    const auto awake = std::find(events.begin(), events.end(), "Menu:Awake");
    const auto loaded = std::find(events.begin(), events.end(), "loaded:Menu");
    // The iterators compare positions in the list. If Menu:Awake were missing, find would return
    // end(), which is not before anything, and the check would fail as well.
    EXPECT_LT(awake, loaded);
}

}  // namespace
