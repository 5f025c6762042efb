// The remote-services stand-in: the dependency check answered from a worker thread on the
// main thread, the status chosen by the environment, analytics records and crash reports.
#include <cstdlib>
#include <thread>

#include "common/Recorder.h"
#include "common/SceneFixture.h"
#include "common/TempDataDir.h"
#include "packages/remote_services/Analytics.h"
#include "packages/remote_services/CrashReporter.h"
#include "packages/remote_services/DependencyCheck.h"
#include "packages/remote_services/RemoteApp.h"

namespace {

using remote_services::DependencyCheck;
using remote_services::DependencyStatus;
using remote_services::RemoteApp;

// Runs each test with a scene runtime, whose frames dispatch the answers, and a temporary data
// directory for the records. The answer function, the thread choice, the environment variable and
// the app itself are shared by the whole process, so the destructor puts them back for the next
// test.
class RemoteServicesTest : public testing_support::SceneFixture {
protected:
    ~RemoteServicesTest() override {
        // The workers go before the dispatcher they post to.
        RemoteApp::Shutdown();
        DependencyCheck::SetAnswer(nullptr);
        // Puts back the platform's own choice: answers come on the main thread only where threads
        // are not available.
        DependencyCheck::SetAnswerOnMainThread(!DependencyCheck::THREADS_AVAILABLE);
        ::unsetenv(DependencyCheck::STATUS_VARIABLE);
    }
    testing_support::TempDataDir data;
};

TEST_F(RemoteServicesTest, TheCheckRunsOnAWorkerAndAnswersOnlyAtADispatch) {
    std::thread::id worker;
    // The lambda writes to a local variable from another thread, so the worker must have finished
    // before the variable is read or goes out of scope. WaitForWorkers below sees to both.
    DependencyCheck::SetAnswer([&] {
        worker = std::this_thread::get_id();
        return DependencyStatus::AVAILABLE;
    });
    auto check = RemoteApp::CheckAndFixDependenciesAsync();
    DependencyCheck::WaitForWorkers();
    EXPECT_NE(worker, std::this_thread::get_id());
    EXPECT_FALSE(check.IsCompleted()) << "the answer waits in the dispatcher's queue";
    // The frame runs the dispatcher, and that is what completes the task. A finished worker alone
    // is not enough.
    Frames(1);
    ASSERT_TRUE(check.IsCompletedSuccessfully());
    EXPECT_EQ(check.Result(), DependencyStatus::AVAILABLE);
    EXPECT_EQ(DependencyCheck::PendingCount(), 0u);
}

TEST_F(RemoteServicesTest, WithoutWorkersTheCheckAnswersOnTheMainThreadAtALaterDispatch) {
    DependencyCheck::SetAnswerOnMainThread(true);
    std::thread::id answeredOn;
    int answers = 0;
    // One function serves both checks: the first call returns a status, and the second throws. The
    // count also shows when the function runs.
    DependencyCheck::SetAnswer([&] {
        answeredOn = std::this_thread::get_id();
        ++answers;
        if (answers == 2) throw std::runtime_error("no network stack");
        return DependencyStatus::UNAVAILABLE_MISSING;
    });
    auto first = RemoteApp::CheckAndFixDependenciesAsync();
    EXPECT_EQ(answers, 0) << "the answer waits for the dispatcher, as a worker's would";
    EXPECT_FALSE(first.IsCompleted());
    Frames(1);
    EXPECT_EQ(answeredOn, std::this_thread::get_id());
    ASSERT_TRUE(first.IsCompletedSuccessfully());
    EXPECT_EQ(first.Result(), DependencyStatus::UNAVAILABLE_MISSING);

    auto second = RemoteApp::CheckAndFixDependenciesAsync();
    // The exception thrown during this frame must end up in the task and not escape through
    // Frames.
    Frames(1);
    ASSERT_TRUE(second.IsFaulted());
    EXPECT_EQ(engine::Guard::Describe(second.Exception()), "no network stack");
    // A check that failed must leave the pending count as well, just as an answered one does.
    EXPECT_EQ(DependencyCheck::PendingCount(), 0u);
}

TEST_F(RemoteServicesTest, TheEnvironmentChoosesTheStatusByName) {
    // A value for the environment variable, the status it should give and the number of error
    // lines it should cause.
    struct Case {
        const char* value;
        DependencyStatus expected;
        int errors;
    };
    // Names are matched without regard to case. Text that is no status name, a bare number
    // included, falls back to AVAILABLE and logs one error.
    const Case cases[] = {
        {"", DependencyStatus::AVAILABLE, 0},
        {"Available", DependencyStatus::AVAILABLE, 0},
        {"UnavailableMissing", DependencyStatus::UNAVAILABLE_MISSING, 0},
        {"unavailableupdating", DependencyStatus::UNAVAILABLE_UPDATING, 0},
        {"3", DependencyStatus::AVAILABLE, 1},
        {"rm -rf /", DependencyStatus::AVAILABLE, 1},
    };
    for (const auto& c : cases) {
        // Clears the lines of the case before, so the error count belongs to this value alone.
        log.Clear();
        ::setenv(DependencyCheck::STATUS_VARIABLE, c.value, 1);
        auto check = RemoteApp::CheckAndFixDependenciesAsync();
        DependencyCheck::WaitForWorkers();
        Frames(1);
        ASSERT_TRUE(check.IsCompletedSuccessfully()) << c.value;
        EXPECT_EQ(check.Result(), c.expected) << c.value;
        EXPECT_EQ(log.Errors().size(), static_cast<std::size_t>(c.errors)) << c.value;
    }
}

TEST_F(RemoteServicesTest, ACheckThatThrowsFaultsItsTask) {
    // The return type is spelled out because a body that only throws would be deduced as returning
    // void, which does not fit a function that answers with a status.
    DependencyCheck::SetAnswer([]() -> DependencyStatus { throw std::runtime_error("no network stack"); });
    auto check = RemoteApp::CheckAndFixDependenciesAsync();
    DependencyCheck::WaitForWorkers();
    Frames(1);
    ASSERT_TRUE(check.IsFaulted());
    EXPECT_EQ(engine::Guard::Describe(check.Exception()), "no network stack");
}

TEST_F(RemoteServicesTest, StatusNamesReadBackAsTheirStatus) {
    // Covers the numbers 0 to 7, so a name missing from either direction of the conversion fails
    // with its number.
    for (int value = 0; value <= 7; ++value) {
        const auto status = static_cast<DependencyStatus>(value);
        const auto parsed = remote_services::ParseDependencyStatus(remote_services::DependencyStatusName(status));
        ASSERT_TRUE(parsed) << value;
        EXPECT_EQ(*parsed, status);
    }
    EXPECT_EQ(remote_services::DependencyStatusName(DependencyStatus::UNAVAILABLE_MISSING), "UnavailableMissing");
    // A number outside the known statuses still gets a printable name.
    EXPECT_EQ(remote_services::DependencyStatusName(static_cast<DependencyStatus>(99)), "Unknown");
}

TEST_F(RemoteServicesTest, EventsAreAppendedWithTheirParametersInOrderAndType) {
    using remote_services::Parameter;
    remote_services::Analytics::LogEvent("first");
    // The names are deliberately not in alphabetical order, so a writer that sorted its keys would
    // give d, l, s, whole and fail. The last value is a whole number passed as a real, to check
    // that its type survives being written as text and read back.
    remote_services::Analytics::LogEvent("second", {Parameter::Real("d", 10.5), Parameter::Text("s", "v"),
                                                    Parameter::Integer("l", 1000), Parameter::Real("whole", 2.0)});
    const auto records = data.Records(remote_services::Analytics::FILE_NAME);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0]["name"], "first");
    EXPECT_TRUE(records[0]["parameters"].empty());
    const auto& parameters = records[1]["parameters"];
    std::vector<std::string> names;
    for (const auto& [name, value] : parameters.items()) names.push_back(name);
    EXPECT_EQ(names, (std::vector<std::string>{"d", "s", "l", "whole"}));
    EXPECT_TRUE(parameters["d"].is_number_float());
    EXPECT_TRUE(parameters["l"].is_number_integer());
    EXPECT_TRUE(parameters["whole"].is_number_float()) << "a whole double stays a double";
    EXPECT_EQ(parameters["s"], "v");
}

TEST_F(RemoteServicesTest, AnEventWithoutANameIsRefusedWithOneLine) {
    remote_services::Analytics::LogEvent("");
    EXPECT_TRUE(data.Records(remote_services::Analytics::FILE_NAME).empty());
    EXPECT_EQ(log.Errors().size(), 1u);
}

TEST_F(RemoteServicesTest, CaughtExceptionsAreReportedWhileTheDefaultAppLives) {
    // Asking for the default app creates it, and with it the crash reporter is installed; the
    // returned instance is not needed here.
    RemoteApp::DefaultInstance();
    ASSERT_TRUE(remote_services::CrashReporter::IsInstalled());
    // The component throws from its Update. The engine catches this and logs it, and the reporter
    // writes its record from the same exception.
    Make("Faulty")->AddComponent<testing_support::Thrower>();
    Frames(1);
    auto reports = data.Records(remote_services::CrashReporter::FILE_NAME);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0]["message"], "boom in Update");
    EXPECT_EQ(reports[0]["type"], "std::runtime_error");
    EXPECT_TRUE(reports[0]["where"].is_string());
    EXPECT_EQ(log.Errors().size(), 1u) << "the engine's own line, nothing more";

    // Shutting the app down ends the reporting. The faulty object is still in the scene for the
    // next frame, yet the file must keep its single record.
    RemoteApp::Shutdown();
    Frames(1);
    EXPECT_EQ(data.Records(remote_services::CrashReporter::FILE_NAME).size(), 1u);
}

TEST_F(RemoteServicesTest, AtDebugLevelEachRecordIsAlsoLogged) {
    RemoteApp::SetLogLevel(remote_services::LogLevel::DEBUG);
    remote_services::Analytics::LogEvent("seen");
    EXPECT_TRUE(log.Contains("Remote services: analytics.jsonl"));
    // Going back to INFO sets up the second half of the test and also keeps the shared level from
    // leaking into later tests.
    RemoteApp::SetLogLevel(remote_services::LogLevel::INFO);
    // Drops the line logged for the first event, so an empty log afterwards means the second one
    // was recorded without a word.
    log.Clear();
    remote_services::Analytics::LogEvent("quiet");
    EXPECT_TRUE(log.Lines().empty());
}

}  // namespace
