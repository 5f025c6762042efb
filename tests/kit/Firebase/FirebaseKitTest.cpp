// Remote services start-up and the analytics logger on it: readiness, the two failure lines
// and the waits they leave pending, events that wait for start-up, parameter conversion.
#include <future>

#include "common/SceneFixture.h"
#include "engine/core/Handle.h"
#include "common/TempDataDir.h"
#include "kit/Firebase/AnalyticsEvent.h"
#include "kit/Firebase/AnalyticsKit.h"
#include "kit/Firebase/FirebaseKit.h"
#include "packages/remote_services/Analytics.h"
#include "packages/remote_services/DependencyCheck.h"

namespace {

using OrvikGameKit::Analytics::AnalyticsEvent;
using OrvikGameKit::Analytics::AnalyticsKit;
using OrvikGameKit::Analytics::AnalyticsParameter;
using OrvikGameKit::Firebase::FirebaseKit;
using remote_services::DependencyCheck;
using remote_services::DependencyStatus;

// Holds the dependency check's answer until the test lets it go, so "during start-up" is a
// state the test controls rather than a race it hopes to win.
class HeldAnswer {
public:
    // Installs an answer that blocks the worker until Release fulfils the promise. The answer
    // captures this object, so the object must outlive any worker that may still run it.
    explicit HeldAnswer(DependencyStatus status = DependencyStatus::AVAILABLE) : _status(status) {
        auto released = _release.get_future().share();
        DependencyCheck::SetAnswer([released, this]() {
            released.wait();
            ++calls;
            if (_throws) throw std::runtime_error("check failed");
            return _status;
        });
    }
    // A worker left waiting would block for good on an object that is going away, so the
    // destructor lets it go and waits for it.
    ~HeldAnswer() { Release(); }
    // Takes effect only if called before Release, as the worker reads the flag once it is let go.
    void Throw() { _throws = true; }
    // Lets the worker answer and waits until its answer is queued for the next dispatch.
    void Release() {
        // Setting a promise twice throws std::future_error, and both a test and the destructor may
        // call this.
        if (_released) return;
        _released = true;
        _release.set_value();
        DependencyCheck::WaitForWorkers();
    }
    // Atomic because the worker adds to it while the test reads it from its own thread.
    std::atomic<int> calls{0};

private:
    DependencyStatus _status;
    bool _throws = false;
    bool _released = false;
    std::promise<void> _release;
};

class FirebaseKitTest : public testing_support::SceneFixture {
protected:
    // Both settings are static, so a test that changes them would otherwise affect the tests that
    // run after it.
    ~FirebaseKitTest() override {
        AnalyticsKit::DebugLogEnabled = false;
        remote_services::RemoteApp::SetLogLevel(remote_services::LogLevel::INFO);
    }
    FirebaseKit* MakeKit() { return Make("FirebaseKit")->AddComponent<FirebaseKit>(); }
    // The kit, started and answered.
    FirebaseKit* ReadyKit() {
        // The order matters: making the kit starts the check, Release queues the answer, and the
        // frame dispatches it, after which the kit is ready.
        auto* kit = MakeKit();
        held.Release();
        Frames(1);
        EXPECT_TRUE(kit->IsReady());
        return kit;
    }
    std::vector<std::string> SentNames() const {
        std::vector<std::string> names;
        for (const auto& record : data.Records(remote_services::Analytics::FILE_NAME)) names.push_back(record["name"]);
        return names;
    }

    testing_support::TempDataDir data;
    HeldAnswer held;  // released before the engine (and its FirebaseKit) goes
};

TEST_F(FirebaseKitTest, WaitingAfterStartUpCompletesWithinTheCall) {
    auto* kit = ReadyKit();
    EXPECT_NE(kit->app, nullptr);
    EXPECT_TRUE(kit->WaitInitialization().IsCompletedSuccessfully());
    auto app = kit->GetAppAsync();
    ASSERT_TRUE(app.IsCompletedSuccessfully());
    EXPECT_EQ(app.Result(), kit->app);
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(FirebaseKitTest, WaitingDuringStartUpCompletesNoLaterThanTheFrameAfterTheAppIsSet) {
    auto* kit = MakeKit();
    auto wait = kit->WaitInitialization();
    auto app = kit->GetAppAsync();
    // Three frames pass with the answer still held, which shows that the waits follow the check
    // and not a number of frames.
    Frames(3);
    EXPECT_FALSE(wait.IsCompleted());
    held.Release();
    Frames(1);
    ASSERT_NE(kit->app, nullptr) << "the answer arrived at this frame's dispatch";
    Frames(1);
    EXPECT_TRUE(wait.IsCompletedSuccessfully());
    ASSERT_TRUE(app.IsCompletedSuccessfully());
    EXPECT_EQ(app.Result(), kit->app);
}

// Runs three failures: two statuses, whose names end the log line, and a check that throws, whose
// line carries no status. In each, a wait begun before the failure and those begun after it must
// all stay pending.
TEST_F(FirebaseKitTest, AFailedStartUpLogsOneLineAndLeavesEveryWaitPending) {
    struct Case {
        DependencyStatus status;
        bool throws;
        const char* line;
    };
    const Case cases[] = {
        {DependencyStatus::UNAVAILABLE_MISSING, false,
         "[error] Could not resolve all Firebase dependencies: UnavailableMissing"},
        {DependencyStatus::UNAVAILABLE_UPDATEREQUIRED, false,
         "[error] Could not resolve all Firebase dependencies: UnavailableUpdaterequired"},
        {DependencyStatus::AVAILABLE, true, "[error] Could not resolve all Firebase dependencies"},
    };
    for (const auto& c : cases) {
        // Each case is a run of its own: the previous kit goes first.
        if (auto* old = FirebaseKit::Instance(); old && !old->IsDestroyed()) {
            // Were the old kit still live, the new one would lose to it as a later copy and not
            // start its own check.
            engine::GameObject::Destroy(&old->GetGameObject());
            Frames(1);
        }
        log.Clear();
        // Takes the place of the answer set by the fixture's held, so each round controls its own
        // check.
        HeldAnswer answer(c.status);
        if (c.throws) answer.Throw();
        auto* kit = MakeKit();
        auto before = kit->WaitInitialization();
        AnalyticsKit::LogEvent("before_failure");
        answer.Release();
        Frames(1);
        auto after = kit->WaitInitialization();
        auto app = kit->GetAppAsync();
        AnalyticsKit::LogEvent("after_failure");
        // Gives a wait that might still end ample frames to do so, and shows that the one failure
        // line is not repeated.
        Frames(30);
        EXPECT_EQ(log.Lines(), (std::vector<std::string>{c.line})) << c.line;
        EXPECT_TRUE(kit->HasFailed());
        EXPECT_EQ(kit->app, nullptr);
        EXPECT_FALSE(before.IsCompleted());
        EXPECT_FALSE(after.IsCompleted());
        EXPECT_FALSE(app.IsCompleted());
        EXPECT_TRUE(SentNames().empty()) << "events of a failed run are never sent";
    }
    // The answer installed last captures a HeldAnswer that ended with its loop round, so it is
    // taken out before a later check could call it.
    DependencyCheck::SetAnswer(nullptr);
}

TEST_F(FirebaseKitTest, ALaterCopyDoesNotStartTheServicesAgain) {
    auto* kit = ReadyKit();
    engine::Handle<FirebaseKit> copy(Make("Copy")->AddComponent<FirebaseKit>());
    Frames(2);
    EXPECT_EQ(FirebaseKit::Instance(), kit);
    EXPECT_FALSE(copy.IsAlive());
    // The fixture's answer counts its runs: still 1 means the copy asked for no second check.
    EXPECT_EQ(held.calls, 1);
    EXPECT_TRUE(kit->IsReady()) << "the copy's going did not shut the services down";
}

TEST_F(FirebaseKitTest, EventsLoggedBeforeStartUpAreSentOnceItSucceeds) {
    // One event even before the kit exists: start-up order alone loses nothing.
    AnalyticsKit::LogEvent("before_kit");
    Frames(2);
    auto* kit = MakeKit();
    AnalyticsKit::LogEvent("during_start_up");
    Frames(2);
    EXPECT_TRUE(SentNames().empty());
    held.Release();
    Frames(1);
    ASSERT_TRUE(kit->IsReady());
    // Becoming ready and sending the queued events may fall in different frames, so one more is
    // allowed before the names are compared.
    Frames(1);
    EXPECT_EQ(SentNames(), (std::vector<std::string>{"before_kit", "during_start_up"}));
    AnalyticsKit::LogEvent("after_start_up");
    EXPECT_EQ(SentNames().back(), "after_start_up") << "sent within the call once the kit is ready";
    Frames(5);
    EXPECT_EQ(SentNames().size(), 3u) << "each event is sent once";
}

TEST_F(FirebaseKitTest, ParametersAreSentInListOrderSkippingEmptyEntriesAndOtherKinds) {
    // A parameter kind the logger does not know. Of the six entries below, this one and the two
    // nulls are left out and three are sent.
    struct Unknown final : AnalyticsParameter {
        Unknown() : AnalyticsParameter("unknown") {}
    };
    ReadyKit();
    AnalyticsKit::LogEvent("test_event_name",
                           {nullptr, std::make_shared<AnalyticsParameter::Long>("test_long_parameter", 1000),
                            std::make_shared<Unknown>(),
                            std::make_shared<AnalyticsParameter::String>("test_string_parameter", "test_value"),
                            nullptr, std::make_shared<AnalyticsParameter::Double>("test_double_parameter", 10.5)});
    const auto records = data.Records(remote_services::Analytics::FILE_NAME);
    ASSERT_EQ(records.size(), 1u);
    // Compared as text, since the order of the keys is part of what is tested.
    EXPECT_EQ(records[0]["parameters"].dump(),
              R"({"test_long_parameter":1000,"test_string_parameter":"test_value","test_double_parameter":10.5})");
}

TEST_F(FirebaseKitTest, TheDebugLineIsWrittenBeforeTheEventIsSent) {
    ReadyKit();
    AnalyticsKit::DebugLogEnabled = true;
    remote_services::RemoteApp::SetLogLevel(remote_services::LogLevel::DEBUG);  // the SDK says when it sends
    log.Clear();
    AnalyticsKit::LogEvent("test_event_name");
    AnalyticsKit::LogEvent("with_parameters", {std::make_shared<AnalyticsParameter::Long>("n", 1)});
    // Two lines per event: the kit's at index 0 and 2, the SDK's own after each. An assertion
    // rather than an expectation, because the indexing below needs the lines to exist.
    ASSERT_EQ(log.Lines().size(), 4u);
    EXPECT_EQ(log.Lines()[0], "[info] Firebase Analytics - Event: test_event_name");
    EXPECT_NE(log.Lines()[1].find("Remote services: analytics.jsonl"), std::string::npos);
    EXPECT_EQ(log.Lines()[2], std::string("[info] Firebase Analytics - Event: with_parameters, Parameters: ") +
                                  AnalyticsKit::PARAMETER_LIST_TEXT);
}

TEST_F(FirebaseKitTest, LevelEventsAreNamedWithTheirIndex) {
    EXPECT_EQ(AnalyticsEvent::LevelCompleted::Build(12).Name(), "level_completed_12");
    EXPECT_EQ(AnalyticsEvent::LevelStarted::Build(0).Name(), "level_started_0");
    EXPECT_EQ(AnalyticsEvent::LevelFailed::Build(7).Name(), "level_failed_7");
    // A negative index is written as it stands, sign included.
    EXPECT_EQ(AnalyticsEvent::LevelFailed::Build(-3).Name(), "level_failed_-3");
    ReadyKit();
    AnalyticsEvent::LevelStarted::Build(4).Log();
    EXPECT_EQ(SentNames(), (std::vector<std::string>{"level_started_4"}));
}

}  // namespace
