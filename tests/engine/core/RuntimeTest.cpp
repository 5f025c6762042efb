// The frame order, deferred destruction and activation, seen through recording components.
#include <gmock/gmock.h>

#include <algorithm>
#include <functional>
#include <limits>

#include "common/Recorder.h"
#include "common/SceneFixture.h"
#include "engine/core/Dispatcher.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"

using testing::ElementsAre;
using testing_support::EventLog;
using testing_support::Recorder;

namespace {

// Records a routine's steps and a posted job into the same list as the recorders.
class Stepper : public engine::Component {
    JETLINE_COMPONENT("Stepper")
public:
    EventLog* log = nullptr;
    void Begin() { StartRoutine(Run()); }

protected:
    void Update() override {
        if (engine::Time::FrameCount() == 1) {
            engine::Runtime::Get().GetDispatcher().Post([this] { log->push_back("stepper:posted"); });
        }
    }

private:
    engine::Routine Run() {
        log->push_back("stepper:routine-begin");
        co_await engine::NextFrame();
        log->push_back("stepper:routine-next-frame");
    }
};

class RuntimeTest : public testing_support::SceneFixture {};

// Per-frame callback overrides in the shapes game code has them.
class Still : public engine::Component {
    JETLINE_COMPONENT("Still")
};
class LateOnly : public engine::Component {
    JETLINE_COMPONENT("LateOnly")
public:
    EventLog* log = nullptr;

protected:
    void LateUpdate() override { log->push_back("late:LateUpdate"); }
};
// Takes its parent type's LateUpdate and adds an Update without declaring a name of its own.
class LateOnlyWithUpdate : public LateOnly {
protected:
    void Update() override { log->push_back("late:Update"); }
};
// Declares its own name and inherits the only callback it has.
class NamedLateOnly : public LateOnly {
    JETLINE_COMPONENT("NamedLateOnly")
};

TEST_F(RuntimeTest, RunsOneFrameInOrderIncludingObjectsMadeAndDestroyedMidFrame) {
    auto* root = Make("A");
    auto* a = root->AddComponent<Recorder>(&events, "a");
    auto* childObject = Make("B", root);
    childObject->AddComponent<Recorder>(&events, "b", -100);  // input-like: updates first
    auto* stepper = root->AddComponent<Stepper>();
    stepper->log = &events;
    stepper->Begin();
    // Frame 1: a makes C and destroys B during its update.
    a->On("Update", [&](Recorder&) {
        auto* c = Make("C");
        c->AddComponent<Recorder>(&events, "c");
        engine::GameObject::Destroy(childObject);
    });
    Frames(2);

    EXPECT_THAT(events, ElementsAre(
        // creation callbacks run inside AddComponent
        "a:Awake", "a:OnEnable", "b:Awake", "b:OnEnable", "stepper:routine-begin",
        // frame 1: start, update (input order first), made mid-update, dispatch, routines,
        // late update, teardown
        "a:Start", "b:Start", "b:Update", "a:Update", "c:Awake", "c:OnEnable", "stepper:posted",
        "stepper:routine-next-frame", "a:LateUpdate", "b:OnDisable", "b:OnDestroy",
        // frame 2: C, made during frame 1's updates, starts now
        "c:Start", "a:Update", "c:Update", "a:LateUpdate", "c:LateUpdate"));
}

TEST_F(RuntimeTest, DestructionWaitsForTheEndOfTheFrameAndRunsInTwoPhases) {
    auto* player = Make("Player");
    auto* playerRecorder = player->AddComponent<Recorder>(&events, "player");
    auto* follower = Make("Follower");
    auto* followerRecorder = follower->AddComponent<Recorder>(&events, "follower");
    engine::Handle<Recorder> playerHandle(playerRecorder);
    engine::Handle<engine::GameObject> followerHandle(follower);
    bool playerReachable = false;
    // A dying follower still reaches the player that dies in the same teardown.
    followerRecorder->On("OnDestroy", [&](Recorder&) { playerReachable = playerHandle.Get() != nullptr; });
    Frames(1);

    engine::GameObject::Destroy(follower);
    engine::GameObject::Destroy(player);
    EXPECT_TRUE(followerHandle) << "destroy is deferred";
    EXPECT_TRUE(follower->IsDestroyRequested());
    events.clear();
    Frames(1);

    EXPECT_TRUE(playerReachable);
    EXPECT_FALSE(followerHandle) << "stale handle must read as dead";
    EXPECT_FALSE(playerHandle);
    EXPECT_THAT(events, ElementsAre("follower:OnDisable", "follower:OnDestroy", "player:OnDisable", "player:OnDestroy"));
}

TEST_F(RuntimeTest, ObjectWaitingForDestructionNeverStartsOrUpdates) {
    auto* object = Make("Doomed");
    object->AddComponent<Recorder>(&events, "doomed");
    engine::GameObject::Destroy(object);
    Frames(2);
    EXPECT_THAT(events, ElementsAre("doomed:Awake", "doomed:OnEnable", "doomed:OnDisable", "doomed:OnDestroy"));
}

TEST_F(RuntimeTest, DestroyIsSafeInAnyStateAndIdentitiesAreNeverReused) {
    auto* first = Make("First");
    const int firstId = first->GetInstanceID();
    engine::GameObject::Destroy(first);
    engine::GameObject::Destroy(first);  // twice in one frame
    Frames(1);
    engine::GameObject::Destroy(static_cast<engine::GameObject*>(nullptr));
    auto* second = Make("Second");
    EXPECT_GT(second->GetInstanceID(), firstId);
    EXPECT_EQ(engine::Object::FindByInstanceID(firstId), nullptr);
    EXPECT_EQ(engine::Object::FindByInstanceID(second->GetInstanceID()), second);
    // A code from a damaged save or a stale list names nobody.
    for (int code : {0, -7, second->GetInstanceID() + 1000000, std::numeric_limits<int>::max()}) {
        EXPECT_EQ(engine::Object::FindByInstanceID(code), nullptr) << code;
    }
}

TEST_F(RuntimeTest, DestroyingAParentedObjectWithChildrenLeavesItsParentWhole) {
    // A held character (with its model under it) removed from the obstacle that holds it.
    auto* holder = Make("Holder");
    auto* held = Make("Held", holder);
    auto* model = Make("Model", held);
    Make("Hat", model);
    Frames(1);
    engine::GameObject::Destroy(held);
    Frames(1);
    EXPECT_EQ(holder->GetTransform().ChildCount(), 0u);
    EXPECT_FALSE(holder->IsDestroyRequested());
    holder->GetTransform().SetPosition({1, 2, 3});  // walks its children: none left to reach
    Frames(1);
}

TEST_F(RuntimeTest, DestroyingAComponentLeavesItsObject) {
    auto* object = Make("Holder");
    auto* recorder = object->AddComponent<Recorder>(&events, "r");
    Frames(1);
    engine::GameObject::Destroy(recorder);
    Frames(1);
    EXPECT_EQ(object->GetComponent<Recorder>(), nullptr);
    EXPECT_FALSE(object->IsDestroyRequested());
    EXPECT_EQ(events.back(), "r:OnDestroy");
}

TEST_F(RuntimeTest, ActivationFollowsTheHierarchy) {
    auto* parent = Make("Parent");
    auto* child = Make("Child", parent);
    child->AddComponent<Recorder>(&events, "child");
    Frames(1);
    events.clear();

    parent->SetActive(false);
    EXPECT_FALSE(child->ActiveInHierarchy());
    EXPECT_TRUE(child->ActiveSelf());
    Frames(1);  // no update while inactive
    child->SetActive(false);
    parent->SetActive(true);  // child still off by itself
    EXPECT_FALSE(child->ActiveInHierarchy());
    child->SetActive(true);
    Frames(1);
    EXPECT_THAT(events, ElementsAre("child:OnDisable", "child:OnEnable", "child:Update", "child:LateUpdate"));
}

TEST_F(RuntimeTest, OnlyTypesThatOverrideACallbackAreWalkedForItAndInheritedOnesCount) {
    struct Case {
        const char* what;
        std::function<engine::Component*(engine::GameObject&, EventLog&)> add;
        std::size_t updates, lateUpdates;
        std::vector<std::string> frame;
    };
    const std::vector<Case> cases = {
        {"nothing overridden", [](auto& o, auto&) { return o.template AddComponent<Still>(); }, 0, 0, {}},
        {"late update only",
         [](auto& o, auto& log) {
             auto* c = o.template AddComponent<LateOnly>();
             c->log = &log;
             return c;
         },
         0, 1, {"late:LateUpdate"}},
        {"derived type without a name of its own",
         [](auto& o, auto& log) {
             auto* c = o.template AddComponent<LateOnlyWithUpdate>();
             c->log = &log;
             return c;
         },
         1, 1, {"late:Update", "late:LateUpdate"}},
        {"named derived type inheriting the callback",
         [](auto& o, auto& log) {
             auto* c = o.template AddComponent<NamedLateOnly>();
             c->log = &log;
             return c;
         },
         0, 1, {"late:LateUpdate"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* object = Make(c.what);
        const std::size_t updates = runtime.UpdateListSize(), lateUpdates = runtime.LateUpdateListSize();
        EventLog log;
        c.add(*object, log);
        Frames(1);
        EXPECT_EQ(runtime.UpdateListSize() - updates, c.updates);
        EXPECT_EQ(runtime.LateUpdateListSize() - lateUpdates, c.lateUpdates);
        EXPECT_EQ(log, c.frame);
        engine::GameObject::Destroy(object);
        Frames(1);
        EXPECT_EQ(runtime.UpdateListSize(), updates);
        EXPECT_EQ(runtime.LateUpdateListSize(), lateUpdates);
    }
}

// The flag is read inline, so every change that can flip it must set it at once, also for
// components that are not awake (an inactive object's) and children of a switched parent.
TEST_F(RuntimeTest, ActiveAndEnabledIsCurrentAfterEveryChange) {
    auto* parent = Make("Parent");
    auto* child = Make("Child", parent);
    auto* own = child->AddComponent<Still>();
    EXPECT_TRUE(own->IsActiveAndEnabled());
    parent->SetActive(false);
    EXPECT_FALSE(own->IsActiveAndEnabled());
    auto* added = child->AddComponent<Still>();  // added while inactive: never woken
    EXPECT_FALSE(added->IsActiveAndEnabled());
    added->SetEnabled(false);
    parent->SetActive(true);
    EXPECT_TRUE(own->IsActiveAndEnabled());
    EXPECT_FALSE(added->IsActiveAndEnabled());
    added->SetEnabled(true);
    EXPECT_TRUE(added->IsActiveAndEnabled());
    child->GetTransform().SetParent(nullptr);
    parent->SetActive(false);
    EXPECT_TRUE(own->IsActiveAndEnabled());  // no longer under the switched parent
    child->GetTransform().SetParent(&parent->GetTransform());
    EXPECT_FALSE(own->IsActiveAndEnabled());
}

TEST_F(RuntimeTest, ComponentOfAnInactiveObjectWakesAndStartsOnFirstActivation) {
    auto* object = Make("Sleeper");
    object->SetActive(false);
    object->AddComponent<Recorder>(&events, "s");
    Frames(2);
    EXPECT_TRUE(events.empty());
    object->SetActive(true);
    Frames(1);
    EXPECT_THAT(events, ElementsAre("s:Awake", "s:OnEnable", "s:Start", "s:Update", "s:LateUpdate"));
}

// A pool hands a used tree out again as a new one: each component that woke forgets its play
// state and its routines, and starts again once the tree is back in play; one that never woke,
// or one on its way out, is left alone.
TEST_F(RuntimeTest, ARestartedTreeStartsAgainWhenBackInPlayAndItsRoutinesEnd) {
    auto* root = Make("Pooled");
    root->AddComponent<Recorder>(&events, "root");
    auto* stepper = root->AddComponent<Stepper>();
    stepper->log = &events;
    auto* child = Make("Child", root);
    child->AddComponent<Recorder>(&events, "child");
    auto* leaving = child->AddComponent<Recorder>(&events, "leaving");
    auto* unwoken = Make("Unwoken", root);
    unwoken->SetActive(false);
    unwoken->AddComponent<Recorder>(&events, "unwoken");
    Frames(3);
    stepper->Begin();  // waits for the next frame
    engine::GameObject::Destroy(leaving);
    events.clear();

    root->SetActive(false);
    engine::Runtime::Get().Restart(*root);
    Frames(2);
    root->SetActive(true);
    Frames(1);
    EXPECT_THAT(events, ElementsAre("root:OnDisable", "child:OnDisable", "leaving:OnDisable", "root:OnRestart",
                                    "child:OnRestart", "leaving:OnDestroy", "root:OnEnable", "child:OnEnable",
                                    "root:Start", "child:Start", "root:Update", "child:Update", "root:LateUpdate",
                                    "child:LateUpdate"));

    // Restarted while in play, it starts again in the next frame's start step.
    events.clear();
    engine::Runtime::Get().Restart(*child);
    Frames(1);
    EXPECT_THAT(events, ElementsAre("child:OnRestart", "child:Start", "root:Update", "child:Update", "root:LateUpdate",
                                    "child:LateUpdate"));
}

TEST_F(RuntimeTest, ACallbackThatThrowsIsLoggedAndReportedAndTheFrameGoesOn) {
    std::vector<std::string> reported;
    engine::Guard::SetCrashHook([&](std::string_view where, std::exception_ptr) { reported.emplace_back(where); });
    auto* object = Make("Faulty");
    auto* thrower = object->AddComponent<testing_support::Thrower>();
    Make("Next")->AddComponent<Recorder>(&events, "next");
    Frames(2);
    engine::Guard::ClearCrashHook();

    EXPECT_EQ(thrower->updates, 2) << "a throwing component keeps being called";
    EXPECT_EQ(log.Count("[error] Unhandled exception in Thrower.Update: boom in Update"), 2);
    EXPECT_THAT(reported, ElementsAre("Thrower.Update", "Thrower.Update"));
    EXPECT_EQ(std::count(events.begin(), events.end(), "next:Update"), 2);
}

TEST_F(RuntimeTest, PauseAndResumeReachEveryAwakeComponent) {
    Make("Listener")->AddComponent<Recorder>(&events, "l");
    events.clear();
    engine::InputEvent pause{1, engine::InputEvent::Type::PAUSE};
    engine::InputEvent resume{2, engine::InputEvent::Type::RESUME};
    platform.Script().Add(pause);
    platform.Script().Add(resume);
    Frames(2);
    EXPECT_THAT(events, ElementsAre("l:Pause", "l:Start", "l:Update", "l:LateUpdate", "l:Resume", "l:Update",
                                    "l:LateUpdate"));
}

TEST_F(RuntimeTest, PointerStateLastsOneFrameForDownAndUp) {
    struct Sample {
        bool down, held, up;
    };
    std::vector<Sample> samples;
    Down(100, 200);
    for (int i = 0; i < 2; ++i) {
        Frames(1);
        samples.push_back({engine::Input::GetPointerDown(), engine::Input::GetPointer(), engine::Input::GetPointerUp()});
    }
    Up(100, 200);
    Frames(1);
    samples.push_back({engine::Input::GetPointerDown(), engine::Input::GetPointer(), engine::Input::GetPointerUp()});
    ASSERT_EQ(samples.size(), 3u);
    EXPECT_TRUE(samples[0].down && samples[0].held && !samples[0].up);
    EXPECT_TRUE(!samples[1].down && samples[1].held && !samples[1].up);
    EXPECT_TRUE(!samples[2].down && !samples[2].held && samples[2].up);
    EXPECT_EQ(engine::Input::PointerPosition(), glm::vec2(100, 960 - 200));
}

}  // namespace

namespace {

class PhaseHookTest : public testing_support::SceneFixture {};

TEST_F(PhaseHookTest, HooksAddedOrRemovedByAHookTakeEffectFromTheNextFrame) {
    std::vector<std::string> calls;
    int second = 0;
    int first = runtime.AddPhaseHook(engine::FramePhase::TWEENS, [&] {
        calls.push_back("first");
        if (second == 0) {
            // Enough hooks to move a growing list: the running one must not move with it.
            for (int i = 0; i < 64; ++i) runtime.AddPhaseHook(engine::FramePhase::RENDER, [] {});
            second = runtime.AddPhaseHook(engine::FramePhase::TWEENS, [&] { calls.push_back("second"); });
            runtime.RemovePhaseHook(first);
        }
    });
    Frames(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
}

}  // namespace

// Freed components leave the update lists in batches: until then the walk must pass over
// them, and afterwards the survivors keep their order. Enough are destroyed here, a few per
// frame and then most at once, to cross a batch both ways.
TEST_F(RuntimeTest, DestroyedComponentsNeverUpdateAgainAndTheRestKeepTheirOrder) {
    constexpr int COUNT = 300;
    std::vector<Recorder*> recorders;
    for (int i = 0; i < COUNT; ++i) recorders.push_back(Make("R")->AddComponent<Recorder>(nullptr, std::to_string(i)));
    Frames(1);
    std::vector<bool> alive(COUNT, true);
    auto destroy = [&](int i) {
        if (i % 2) {
            engine::GameObject::Destroy(&recorders[i]->GetGameObject());
        } else {
            engine::GameObject::Destroy(recorders[i]);  // the component alone
        }
        alive[i] = false;
    };
    auto expectOneFrame = [&] {
        EventLog log;
        for (int i = 0; i < COUNT; ++i) {
            if (alive[i]) recorders[i]->SetLog(&log);
        }
        Frames(1);
        EventLog expected;
        for (int i = 0; i < COUNT; ++i) {
            if (alive[i]) expected.push_back(std::to_string(i) + ":Update");
        }
        std::erase_if(log, [](const std::string& e) { return !e.ends_with(":Update"); });
        EXPECT_EQ(log, expected);
        for (int i = 0; i < COUNT; ++i) {
            if (alive[i]) recorders[i]->SetLog(nullptr);
        }
    };
    for (int frame = 0; frame < 10; ++frame) {
        for (int i = frame; i < COUNT; i += 37) {
            if (alive[i]) destroy(i);
        }
        Frames(1);  // the destructions land
        expectOneFrame();
    }
    for (int i = 0; i < COUNT; ++i) {
        if (alive[i] && i % 5) destroy(i);
    }
    Frames(1);
    expectOneFrame();
    EXPECT_EQ(runtime.UpdateListSize(), static_cast<std::size_t>(std::count(alive.begin(), alive.end(), true)));
}

// A destruction takes its components out of the lists by their places in the order, not by a
// walk; the pause notice walks what is left in update order. Covered together: gaps left in
// the list of all components, mixed execution orders, and a component made after the frame's
// merge and destroyed in that same frame (on no update list yet).
TEST_F(RuntimeTest, AfterDestructionsTheSurvivorsUpdateAndPauseInUpdateOrder) {
    constexpr int COUNT = 40;
    const int orders[] = {0, -5, 3};
    std::vector<Recorder*> recorders;
    for (int i = 0; i < COUNT; ++i) {
        recorders.push_back(Make("R")->AddComponent<Recorder>(nullptr, std::to_string(i), orders[i % 3]));
    }
    Frames(1);
    std::vector<bool> alive(COUNT, true);
    for (int i : {4, 7, 21}) {
        engine::GameObject::Destroy(&recorders[i]->GetGameObject());
        alive[i] = false;
    }
    Recorder* madeLate = nullptr;
    recorders[0]->On("Update", [&](Recorder&) {
        madeLate = Make("Late")->AddComponent<Recorder>(nullptr, "late", -5);
        engine::GameObject::Destroy(madeLate);
        engine::GameObject::Destroy(recorders[10]);  // the component alone
        alive[10] = false;
    });
    Frames(1);

    EventLog expected[2];  // pause, then one frame's updates and late updates
    for (int order : {-5, 0, 3}) {
        for (int i = 0; i < COUNT; ++i) {
            if (!alive[i] || orders[i % 3] != order) continue;
            expected[0].push_back(std::to_string(i) + ":Pause");
            expected[1].push_back(std::to_string(i) + ":Update");
        }
    }
    const std::size_t updates = expected[1].size();
    for (std::size_t i = 0; i < updates; ++i) {
        expected[1].push_back(expected[1][i].substr(0, expected[1][i].find(':')) + ":LateUpdate");
    }
    EventLog log;
    for (int i = 0; i < COUNT; ++i) {
        if (alive[i]) recorders[i]->SetLog(&log);
    }
    runtime.SetApplicationPaused(true);
    EXPECT_EQ(log, expected[0]);
    log.clear();
    Frames(1);
    EXPECT_EQ(log, expected[1]);
    EXPECT_EQ(runtime.UpdateListSize(), updates);
    EXPECT_EQ(runtime.LateUpdateListSize(), updates);
    for (int i = 0; i < COUNT; ++i) {
        if (alive[i]) recorders[i]->SetLog(nullptr);
    }
}
