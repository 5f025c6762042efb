// Haptic feedback: the overlap rule, the game-time countdown, loops that block until stopped,
// the fallbacks for devices the package cannot drive, and the live instance after a reload.
#include <functional>
#include <memory>

#include "common/SceneFixture.h"
#include "engine/scene/SceneSource.h"
#include "engine/storage/TextAsset.h"
#include "game/feedback/HapticManager.h"
#include "game/flow/Dependencies.h"
#include "packages/haptics/HapticBackendScope.h"
#include "packages/haptics/Haptics.h"
#include "packages/haptics/RecordingHapticBackend.h"

namespace {

using haptics::DeviceCapabilities;
using haptics::PresetType;
using haptics::RecordingHapticBackend;
using jetline::HapticManager;

// Drives HapticManager against a backend that records each effect as a line of text, so a test
// compares lists such as "preset 4 0.08" instead of feeling anything. Each test picks the device's
// capabilities, sends requests and steps time with Seconds or Frames. What matters throughout is
// whether a request reaches the backend, and how long the manager then counts itself busy, since
// that decides whether the next request is dropped. The last fixture repeats this across scene
// reloads, through the instance that Dependencies hands out.
constexpr const char* LOOP_CLIP = R"({"amplitude": [[0, 0.2], [0.3, 1], [0.6, 0.2]]})";
using Effects = std::vector<std::string>;

class HapticManagerTest : public testing_support::SceneFixture {
protected:
    // The capabilities are set before the component exists, and one frame runs before the caller's
    // first request. Managers made in one test share the backend, so its record carries over
    // unless the test clears it.
    HapticManager* MakeManager(DeviceCapabilities device) {
        backend->capabilities = device;
        auto* manager = Make("HapticManager")->AddComponent<HapticManager>();
        // Gives the manager loadable clip data by default; the fallback test swaps it for broken
        // or absent data.
        manager->test = std::make_shared<engine::TextAsset>(LOOP_CLIP);
        Frames(1);
        return manager;
    }
    // The parse result is dereferenced unchecked, so LOOP_CLIP has to stay a valid clip.
    haptics::HapticClip Clip() {
        std::string error;
        return *haptics::HapticClip::Parse(LOOP_CLIP, error);
    }

    // Has to be declared before the scope: members are built in declaration order, and the scope
    // takes this pointer. They are destroyed in reverse, so the scope ends while the backend still
    // exists.
    std::shared_ptr<RecordingHapticBackend> backend = std::make_shared<RecordingHapticBackend>();
    haptics::HapticBackendScope scope{backend};
    const DeviceCapabilities FULL = RecordingHapticBackend::FullSupport();
    // Stands for a device on which each request comes out as a plain vibration.
    const DeviceCapabilities NONE{};
};

TEST_F(HapticManagerTest, NamedFeedbacksPlayTheirPresets) {
    using Play = void (HapticManager::*)();
    // Pointers to members let one loop run all the named feedbacks. The expected text holds the
    // preset's number and its duration in seconds.
    const std::pair<Play, const char*> cases[] = {
        {&HapticManager::PlayCollect, "preset 4 0.08"},      {&HapticManager::PlayDoorBonus, "preset 5 0.12"},
        {&HapticManager::PlayDoorMalus, "preset 6 0.2"},     {&HapticManager::PlayObstacleDestroyed, "preset 5 0.12"},
        {&HapticManager::PlayBotDeath, "preset 6 0.2"},      {&HapticManager::PlayPlayerDeath, "preset 6 0.2"},
        {&HapticManager::PlayWin, "preset 6 0.2"},
    };
    auto* manager = MakeManager(FULL);
    for (const auto& [play, expected] : cases) {
        backend->effects.clear();
        (manager->*play)();
        EXPECT_EQ(backend->effects, Effects{expected});
        // Character 7 is the digit right after "preset ", so "preset 4 0.08" gives preset 4. This
        // reads a single digit, so a preset numbered 10 or more would need real parsing.
        EXPECT_FLOAT_EQ(manager->TimeToCurrentEffectEnd(), haptics::Haptics::PresetDuration(
                                                               static_cast<PresetType>(expected[7] - '0')));
        // Longer than the longest preset in the table, 0.2 s, so the next feedback is not dropped
        // as an overlap.
        Seconds(0.25f);
        EXPECT_FALSE(manager->IsEffectPlaying());
    }
}

TEST_F(HapticManagerTest, ASecondCoinInsideTheFirstOnesTapIsDropped) {
    auto* manager = MakeManager(FULL);
    manager->PlayCollect();
    Frames(3);  // 0.05 s, shorter than the light tap
    manager->PlayCollect();
    EXPECT_EQ(backend->effects, Effects{"preset 4 0.08"});
    // Together with the three frames this makes 0.1 s, past the 0.08 s tap, so the third request
    // plays.
    Seconds(0.05f);
    manager->PlayCollect();
    EXPECT_EQ(backend->effects.size(), 2u);
}

TEST_F(HapticManagerTest, WithoutSupportEveryRequestIsAVibrationCountedAsOneSecond) {
    auto* manager = MakeManager(NONE);
    // The counters belong to the class rather than to a manager, so counts from earlier tests
    // could leak into the check at the end.
    haptics::Haptics::ResetCounters();
    manager->PlayCollect();
    EXPECT_EQ(manager->TimeToCurrentEffectEnd(), HapticManager::DefaultVibrationDuration);
    Seconds(0.5f);
    manager->PlayDoorBonus();
    EXPECT_EQ(backend->effects, Effects{"vibrate"}) << "the gate 0.5 s after the coin gets nothing";
    // Brings the total to 1.1 s since the coin, just past the one second a vibration is counted
    // for.
    Seconds(0.6f);
    manager->PlayDoorBonus();
    EXPECT_EQ(backend->effects, (Effects{"vibrate", "vibrate"})) << "1.1 s after, it vibrates";
    EXPECT_EQ(haptics::Haptics::VibrationCount(), 2);
}

TEST_F(HapticManagerTest, AnOverlappingShorterEffectPlaysWithoutShorteningTheCountdown) {
    auto* manager = MakeManager(FULL);
    manager->PlayConstant(0.5f, 0.5f, 1.0f, false);
    Seconds(0.2f);
    const float left = manager->TimeToCurrentEffectEnd();
    EXPECT_NEAR(left, 0.8f, 1e-4);
    // The last argument lets an effect through while another is running. It is recorded as played,
    // but its 0.3 s is less than the 0.8 s left, so the countdown keeps the larger value.
    manager->PlayConstant(0.3f, 0.1f, 0.3f, true);
    EXPECT_EQ(backend->effects.size(), 2u);
    EXPECT_FLOAT_EQ(manager->TimeToCurrentEffectEnd(), left);
    manager->UpdateTimeToCurrentEffectEnd(0.1f);
    EXPECT_FLOAT_EQ(manager->TimeToCurrentEffectEnd(), left) << "never lowered";
    manager->PlayConstant(0.3f, 0.1f, 2.0f, true);
    EXPECT_FLOAT_EQ(manager->TimeToCurrentEffectEnd(), 2.0f) << "raised by a longer one";
}

TEST_F(HapticManagerTest, TheCountdownFollowsTheGameClock) {
    struct Case {
        float timeScale;
        float realSecondsBlocked;
    };
    // The countdown is one second of game time, so at a quarter of the speed it blocks for 1 /
    // 0.25 = 4 real seconds. Each case is checked 0.05 s before and after that point.
    for (const Case c : {Case{1.0f, 1.0f}, Case{0.25f, 4.0f}}) {
        auto* manager = MakeManager(NONE);
        engine::Time::SetTimeScale(c.timeScale);
        manager->PlayCollect();
        Seconds(c.realSecondsBlocked - 0.05f);
        EXPECT_TRUE(manager->IsEffectPlaying()) << "scale " << c.timeScale;
        Seconds(0.1f);
        EXPECT_FALSE(manager->IsEffectPlaying()) << "scale " << c.timeScale;
        // The time scale is global, so it is put back before the next case and the next test.
        engine::Time::SetTimeScale(1.0f);
        engine::GameObject::Destroy(&manager->GetGameObject());
        Frames(1);
    }
}

TEST_F(HapticManagerTest, TheCountdownStandsStillWhileTheGameIsFrozen) {
    auto* manager = MakeManager(NONE);
    manager->PlayCollect();
    engine::Time::SetTimeScale(0.0f);
    Seconds(5.0f);
    EXPECT_FLOAT_EQ(manager->TimeToCurrentEffectEnd(), 1.0f);
    manager->PlayWin();
    // Five real seconds have passed, yet the frozen countdown still blocks the win feedback: only
    // the coin's vibration is recorded.
    EXPECT_EQ(backend->effects.size(), 1u);
    engine::Time::SetTimeScale(1.0f);
    // The whole second was still left when the clock resumed, so just over a second has to pass.
    Seconds(1.05f);
    EXPECT_FALSE(manager->IsEffectPlaying());
}

TEST_F(HapticManagerTest, ALoopBlocksOtherRequestsUntilStopped) {
    auto* manager = MakeManager(FULL);
    const auto clip = Clip();
    manager->StartLoopEffect(&clip, PresetType::HEAVY_IMPACT);
    EXPECT_EQ(backend->effects, Effects{"clip start loop"});
    // The loop still counts as playing, as checked below, so busy cannot be judged from the
    // countdown alone.
    EXPECT_EQ(manager->TimeToCurrentEffectEnd(), 0.0f) << "a loop does not count down";
    Seconds(3.0f);
    // These four cover presets, emphasis and constant effects. All pass false or have no overlap
    // argument, and none may reach the backend while the loop runs.
    manager->PlayCollect();
    manager->PlayDoorMalus();
    manager->PlayEmphasis(1, 0, false);
    manager->PlayConstant(1, 0, 1, false);
    EXPECT_TRUE(manager->IsEffectPlaying());
    EXPECT_EQ(backend->effects, Effects{"clip start loop"});
    EXPECT_GT(backend->clipAmplitudes, 5) << "the clip keeps playing in a loop";
    manager->StopAllEffects();
    EXPECT_FALSE(manager->IsEffectPlaying());
    manager->PlayCollect();
    // Stopping the loop frees the manager at once: the coin plays without any time being stepped
    // in between.
    EXPECT_EQ(backend->effects, (Effects{"clip start loop", "clip stop", "preset 4 0.08"}));
}

TEST_F(HapticManagerTest, StoppingEffectsLeavesACountedEffectRunningOut) {
    auto* manager = MakeManager(NONE);
    manager->PlayCollect();
    Seconds(0.1f);
    manager->StopAllEffects();
    // 0.1 + 0.85 = 0.95 s is still inside the vibration's one second, and the next 0.1 s passes
    // it. Stopping ends a loop but does not reset the countdown.
    Seconds(0.85f);
    EXPECT_TRUE(manager->IsEffectPlaying());
    Seconds(0.1f);
    EXPECT_FALSE(manager->IsEffectPlaying());
}

TEST_F(HapticManagerTest, ALoopThatCannotPlayFallsBackToItsPreset) {
    struct Case {
        const char* why;
        DeviceCapabilities device;
        bool clip;
        const char* data;
        const char* effect;
        int errors;
    };
    // The flags go by position: the second is advanced support and the fifth looping, while the
    // third and fourth concern emphasis, as the cases of the next test show. Each device here
    // lacks exactly one.
    const DeviceCapabilities noLoop{true, true, true, true, false};
    const DeviceCapabilities notAdvanced{true, false, true, true, true};
    // Data that does not parse costs one error line, while absent data is a quiet fallback. Both
    // end in the preset; only the device without support vibrates instead.
    const Case cases[] = {
        {"no clip", FULL, false, LOOP_CLIP, "preset 6 0.2", 0},
        {"no looping", noLoop, true, LOOP_CLIP, "preset 6 0.2", 0},
        {"not advanced", notAdvanced, true, LOOP_CLIP, "preset 6 0.2", 0},
        {"no support", NONE, true, LOOP_CLIP, "vibrate", 0},
        {"clip data that does not load", FULL, true, "garbage", "preset 6 0.2", 1},
        {"no clip data at all", FULL, true, nullptr, "preset 6 0.2", 0},
    };
    const auto clip = Clip();
    for (const auto& c : cases) {
        auto* manager = MakeManager(c.device);
        manager->test = c.data ? std::make_shared<engine::TextAsset>(c.data) : nullptr;
        // Cleared after the manager is made, so neither its start nor the previous row counts
        // towards this row's effect.
        backend->effects.clear();
        log.Clear();
        manager->StartLoopEffect(c.clip ? &clip : nullptr, PresetType::HEAVY_IMPACT);
        EXPECT_EQ(backend->effects, Effects{c.effect}) << c.why;
        EXPECT_EQ(log.Errors().size(), static_cast<std::size_t>(c.errors)) << c.why;
        // Outlasts the longest fallback, the one-second vibration, so anything still playing would
        // have to be a loop.
        Seconds(1.1f);
        EXPECT_FALSE(manager->IsEffectPlaying()) << c.why << ": no loop is left running";
        engine::GameObject::Destroy(&manager->GetGameObject());
        Frames(1);
    }
}

TEST_F(HapticManagerTest, EmphasisAndConstantEffectsNeedTheirCapabilities) {
    struct Case {
        const char* why;
        DeviceCapabilities device;
        // Holds the call together with its arguments, so methods with different signatures fit in
        // one table.
        std::function<void(HapticManager&)> play;
        const char* effect;
        float counted;
    };
    // Each fallback is counted as the vibration's one second, not as the requested length: the
    // constant effect asks for 1.5 s and gets that only with advanced support.
    const Case cases[] = {
        {"emphasis", FULL, [](HapticManager& m) { m.PlayEmphasis(0.3f, 0.7f, false); }, "emphasis 1 0", 0.2f},
        {"emphasis without emphasis", {true, true, false, true, true},
         [](HapticManager& m) { m.PlayEmphasis(0.3f, 0.7f, false); }, "vibrate", 1.0f},
        {"emphasis that cannot be emulated", {true, true, true, false, true},
         [](HapticManager& m) { m.PlayEmphasis(0.3f, 0.7f, false); }, "vibrate", 1.0f},
        {"constant", FULL, [](HapticManager& m) { m.PlayConstant(0.5f, 0.25f, 1.5f, false); }, "constant 0.5 0.25 1.5",
         1.5f},
        {"constant without advanced support", {true, false, true, true, true},
         [](HapticManager& m) { m.PlayConstant(0.5f, 0.25f, 1.5f, false); }, "vibrate", 1.0f},
    };
    for (const auto& c : cases) {
        auto* manager = MakeManager(c.device);
        backend->effects.clear();
        c.play(*manager);
        EXPECT_EQ(backend->effects, Effects{c.effect}) << c.why;
        EXPECT_FLOAT_EQ(manager->TimeToCurrentEffectEnd(), c.counted) << c.why;
        engine::GameObject::Destroy(&manager->GetGameObject());
        Frames(1);
    }
}

// The game scene is loaded anew for every level; its own HapticManager copy is removed each time.
class HapticManagerReloadTest : public HapticManagerTest {
protected:
    HapticManagerReloadTest() {
        auto source = std::make_shared<engine::CodeSceneSource>();
        // The builder runs on each load of GameScene, so every reload brings a fresh Dependencies
        // and a fresh HapticManager for the surviving one to compete with.
        source->Register("GameScene", [](engine::Scene& scene) {
            engine::GameObject::Create("Dependencies", &scene)->AddComponent<jetline::Dependencies>();
            engine::GameObject::Create("HapticManager", &scene)->AddComponent<HapticManager>();
        });
        runtime.Scenes().SetSource(source);
    }
};

TEST_F(HapticManagerReloadTest, TheLocatorHandsOutTheLiveInstanceAfterAReload) {
    backend->capabilities = FULL;
    engine::SceneManager::LoadScene("GameScene");
    Frames(1);
    HapticManager* first = jetline::Dependencies::HapticManager();
    ASSERT_NE(first, nullptr);
    for (int level = 0; level < 2; ++level) {
        engine::SceneManager::LoadScene("GameScene");
        Frames(1);
        auto* manager = jetline::Dependencies::HapticManager();
        // The same pointer as before the reload: the first instance outlives its scene, and the
        // locator must not switch to the new scene's copy.
        ASSERT_EQ(manager, first);
        EXPECT_FALSE(manager->IsDestroyed());
        std::vector<HapticManager*> all;
        for (const auto& scene : runtime.Scenes().Loaded()) {
            for (const auto& object : scene->Objects()) object->GetComponents(all);
        }
        // The surviving manager is not necessarily in a loaded scene, so the scene for kept
        // objects is searched as well; otherwise the count could miss it.
        for (const auto& object : runtime.Scenes().KeptScene().Objects()) object->GetComponents(all);
        EXPECT_EQ(all, std::vector<HapticManager*>{first}) << "the scene's copy is gone";

        backend->effects.clear();
        manager->PlayDoorBonus();
        EXPECT_EQ(backend->effects, Effects{"preset 5 0.12"});
        // Slightly longer than the gate preset's 0.12 s, so a countdown that still ticks has
        // finished.
        Seconds(0.15f);
        EXPECT_FALSE(manager->IsEffectPlaying()) << "its countdown runs after the reload";
        manager->PlayDoorBonus();
        EXPECT_EQ(backend->effects.size(), 2u);
        // Lets the second bonus run out, so that the next level's first request does not overlap
        // it and get dropped.
        Seconds(0.15f);
    }
}

}  // namespace
