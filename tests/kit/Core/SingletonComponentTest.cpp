// One live instance per type: first copy wins, later copies go with their whole object.
#include "common/Recorder.h"
#include "common/SceneFixture.h"
#include "engine/core/Dispatcher.h"
#include "engine/scene/SceneSource.h"
#include "kit/Core/SceneSingletonComponent.h"
#include "kit/Core/SingletonComponent.h"

namespace {

using OrvikGameKit::Core::SceneSingletonComponent;
using OrvikGameKit::Core::SingletonComponent;

// Counts wake-ups per copy and across copies, so a test can tell a winner that woke once from a
// losing copy that woke as well.
class Service : public SingletonComponent<Service> {
    JETLINE_COMPONENT("Service")
public:
    // Static, so it carries over from one test to the next in the same process; a test that reads
    // it sets it to zero first.
    static inline int totalAwakes = 0;
    int awakes = 0;

protected:
    void SingletonAwake() override {
        ++awakes;
        ++totalAwakes;
    }
};

class OtherService : public SingletonComponent<OtherService> {
    JETLINE_COMPONENT("OtherService")
};

// The scene-bound counterpart of Service. Its generation shows which scene load built the copy,
// which an address alone could not tell.
class Locator : public SceneSingletonComponent<Locator> {
    JETLINE_COMPONENT("Locator")
public:
    int awakes = 0;
    int generation = 0;

protected:
    void SingletonAwake() override { ++awakes; }
};

// Never placed in a scene by these tests, unless a test says so.
class Absent : public SingletonComponent<Absent> {
    JETLINE_COMPONENT("Absent")
};
// A type apart from Absent, so that adding its instance ends only the waits on this type and
// leaves those on Absent pending.
class Awaited : public SingletonComponent<Awaited> {
    JETLINE_COMPONENT("Awaited")
};

// Registers two scene names with the same content, so loading one after the other brings a second
// Service and a second Locator into play under the same object names.
class SingletonTest : public testing_support::SceneFixture {
protected:
    SingletonTest() {
        auto source = std::make_shared<engine::CodeSceneSource>();
        for (const char* name : {"GameScene", "Other"}) {
            // The builder runs at each load, not here. It captures the fixture, whose event list
            // and counter it uses, so no load may run after the fixture is gone.
            source->Register(name, [this](engine::Scene& scene) {
                auto* services = engine::GameObject::Create("Services", &scene);
                services->AddComponent<Service>();
                services->AddComponent<testing_support::Recorder>(&events, "neighbour");
                auto* locator = engine::GameObject::Create("Locator", &scene);
                locator->AddComponent<Locator>()->generation = ++generations;
            });
        }
        runtime.Scenes().SetSource(source);
    }
    int generations = 0;
};

TEST_F(SingletonTest, FirstCopyInASceneWinsAndTheOtherGoesWithItsWholeObject) {
    Service::totalAwakes = 0;
    auto* first = Make("First");
    auto* winner = first->AddComponent<Service>();
    auto* second = Make("Second");
    // Handles rather than raw pointers, because the losing component and its object are gone by
    // the time they are checked, and a handle then tests false.
    engine::Handle<Service> loser(second->AddComponent<Service>());
    engine::Handle<engine::GameObject> secondHandle(second);
    second->AddComponent<testing_support::Recorder>(&events, "passenger");
    Frames(1);
    EXPECT_EQ(Service::Instance(), winner);
    EXPECT_EQ(winner->awakes, 1);
    EXPECT_EQ(Service::totalAwakes, 1) << "the loser's SingletonAwake never runs";
    EXPECT_FALSE(loser);
    EXPECT_FALSE(secondHandle);
    EXPECT_TRUE(events.empty()) << "nothing on the losing object ever woke";
}

TEST_F(SingletonTest, KeptSingletonSurvivesReloadsAndLaterCopiesNeverLiveAFrame) {
    engine::SceneManager::LoadScene("GameScene");
    Frames(1);
    Service* first = Service::Instance();
    ASSERT_NE(first, nullptr);
    // Drops what the first load recorded, so an Awake found below could come only from the second
    // load's copy.
    events.clear();
    engine::SceneManager::LoadScene("Other");
    Frames(1);
    EXPECT_EQ(Service::Instance(), first);
    EXPECT_EQ(first->awakes, 1);
    // The copy's object went within the load: its neighbour never woke nor updated.
    EXPECT_EQ(std::count(events.begin(), events.end(), "neighbour:Update"), 1) << "only the kept one's";
    EXPECT_EQ(std::count(events.begin(), events.end(), "neighbour:Awake"), 0);
    EXPECT_EQ(engine::GameObject::Find("Services")->GetComponent<Service>(), first);
}

TEST_F(SingletonTest, SceneSingletonIsReplacedByTheNextScenesCopy) {
    engine::SceneManager::LoadScene("GameScene");
    Frames(1);
    Locator* old = Locator::Instance();
    ASSERT_NE(old, nullptr);
    EXPECT_EQ(old->generation, 1);
    engine::SceneManager::LoadScene("Other");
    Frames(1);
    ASSERT_NE(Locator::Instance(), old);
    EXPECT_EQ(Locator::Instance()->generation, 2);
    EXPECT_EQ(Locator::Instance()->awakes, 1);
}

TEST_F(SingletonTest, DestroyedSceneSingletonStaysReadableUntilANewOneWins) {
    auto* object = Make("Locator");
    object->AddComponent<Locator>()->generation = 7;
    Frames(1);
    engine::GameObject::Destroy(object);
    Frames(1);
    // Destruction does not clear the instance: the pointer stays non-null, so a caller has to ask
    // IsDestroyed to tell a dead one from a live one.
    ASSERT_NE(Locator::Instance(), nullptr);
    EXPECT_TRUE(Locator::Instance()->IsDestroyed());
    EXPECT_EQ(Locator::Instance()->generation, 7) << "fields stay readable";

    auto waiting = Locator::AwaitInstance();
    Frames(2);
    EXPECT_FALSE(waiting.IsCompleted()) << "a destroyed instance counts as absent";
    // Adding the component makes it the instance, yet the wait checks only at a dispatch, so it
    // takes one more frame to complete.
    auto* fresh = Make("Fresh")->AddComponent<Locator>();
    EXPECT_FALSE(waiting.IsCompleted()) << "the wait is a poll, once per dispatch";
    Frames(1);
    ASSERT_TRUE(waiting.IsCompleted());
    EXPECT_EQ(waiting.Result(), fresh);
}

TEST_F(SingletonTest, DestroyedWinnersObjectStaysReadableUntilReplacedThenBothGo) {
    struct Case {
        const char* name;
        bool componentOnly;  // the winner destroyed alone, its object left in play
    };
    for (const Case& c : {Case{"with its object", false}, Case{"alone", true}}) {
        SCOPED_TRACE(c.name);
        auto* object = Make("Winner");
        object->GetTransform().SetPosition({1, 2, 3});
        auto* winner = object->AddComponent<Locator>();
        // Weak references watch both lifetimes without extending them; a shared one held here
        // would keep expired() false.
        std::weak_ptr<engine::Object> watchedWinner = winner->weak_from_this();
        std::weak_ptr<engine::Object> watchedObject = object->weak_from_this();
        Frames(1);
        if (c.componentOnly) {
            engine::GameObject::Destroy(winner);
        } else {
            engine::GameObject::Destroy(object);
        }
        Frames(1);
        ASSERT_EQ(Locator::Instance(), winner);
        EXPECT_EQ(Locator::Instance()->GetGameObject().Name(), "Winner");
        EXPECT_EQ(Locator::Instance()->GetTransform().Position().y, 2.0f);
        EXPECT_EQ(Locator::Instance()->GameObjectHandle().Get() != nullptr, c.componentOnly)
            << "the handle tells whether the object itself is gone";

        // No frame runs between adding the new Locator and the checks, so the replacement and the
        // release of the old winner happen inside AddComponent.
        auto* next = Make("Next")->AddComponent<Locator>();
        ASSERT_EQ(Locator::Instance(), next);
        EXPECT_TRUE(watchedWinner.expired()) << "the old winner is let go once replaced";
        // When the object was destroyed too, only the old winner still kept it alive, so both go
        // together. When the winner was destroyed alone, its object is still in the scene and
        // outlives it.
        EXPECT_EQ(watchedObject.expired(), !c.componentOnly);
        // A live Locator left from this round would win over the next round's copy, so it goes
        // now. In the second round the old winner's object is still in play and is destroyed too.
        engine::GameObject::Destroy(&next->GetGameObject());
        if (c.componentOnly) engine::GameObject::Destroy(object);
        Frames(1);
    }
}

TEST_F(SingletonTest, AwaitInstanceIsCompleteOnReturnWhenTheInstanceExists) {
    auto* service = Make("S")->AddComponent<Service>();
    auto task = Service::AwaitInstance();
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_EQ(task.Result(), service);
}

// A plain TEST without the scene fixture, since this case needs a process state in which no
// dispatcher exists.
TEST(SingletonWithoutEngine, AwaitInstanceStaysIncompleteWhenNoEngineRuns) {
    ASSERT_EQ(engine::Dispatcher::Current(), nullptr);
    auto task = Absent::AwaitInstance();
    EXPECT_FALSE(task.IsCompleted()) << "no instance, and no dispatch that could ever bring one";
}

TEST_F(SingletonTest, AWaitNobodyCanSeeTheEndOfEndsAtItsNextCheck) {
    auto& dispatcher = *engine::Dispatcher::Current();
    const std::size_t before = dispatcher.LiveFrameCount();
    // Three waits start here and each adds one live frame. The first check ends the wait whose
    // task was dropped, giving before + 2; the arrival of an Awaited ends the continued one,
    // giving before + 1; the kept task still waits for an Absent that does not come.
    auto kept = Absent::AwaitInstance();
    Absent::AwaitInstance();  // dropped at once
    int continued = 0;
    Awaited::AwaitInstance().ContinueWith([&] { ++continued; });  // dropped, but continued
    EXPECT_EQ(dispatcher.LiveFrameCount(), before + 3);
    Frames(1);
    EXPECT_EQ(dispatcher.LiveFrameCount(), before + 2) << "the dropped wait's frame is gone";
    Frames(3);
    EXPECT_FALSE(kept.IsCompleted());
    EXPECT_EQ(continued, 0);
    auto* awaited = Make("Awaited")->AddComponent<Awaited>();
    Frames(1);
    EXPECT_EQ(continued, 1) << "a continued wait still ends with its instance";
    EXPECT_EQ(Awaited::Instance(), awaited);
    EXPECT_EQ(dispatcher.LiveFrameCount(), before + 1) << "only the kept wait is left";
}

TEST_F(SingletonTest, DifferentTypesKeepSeparateInstances) {
    auto* object = Make("Both");
    auto* service = object->AddComponent<Service>();
    auto* other = object->AddComponent<OtherService>();
    EXPECT_EQ(Service::Instance(), service);
    EXPECT_EQ(OtherService::Instance(), other);
}

}  // namespace
