/*
 * Checks that Catch and CatchToNull take the failure out of a task. One table of endings runs
 * against both methods: MakeTask builds the task, Frames lets the engine run it, and then the
 * captured log or the returned task is inspected. The single tests after the tables cover absent
 * tasks, tasks without a result, and the report that a dropped failure causes when Catch is not
 * used.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "common/SceneFixture.h"
#include "engine/core/Task.h"
#include "kit/Core/Extensions/TaskExtensions.h"

using OrvikGameKit::Extensions::TaskExtensions;

namespace {

using Result = std::shared_ptr<int>;

// How the task under test ends, and when: at once, or after a few frames (a real wait).
enum class Ending { COMPLETE, FAIL, CANCEL, NEVER };

struct EndingCase {
    const char* name;
    Ending ending;
    bool later;
};

// The three yields put the ending a few frames away. The tests run six frames, so a late ending
// has landed before they check it.
engine::Task<Result> FinishAfterFrames(Ending ending) {
    for (int i = 0; i < 3; ++i) co_await engine::Yield();
    if (ending == Ending::FAIL) throw std::runtime_error("lost connection");
    if (ending == Ending::CANCEL) throw engine::TaskCanceledError();
    co_return std::make_shared<int>(7);
}

// NEVER must be tested first: its table row has later set to false, so the switch would otherwise
// reach the default and return a finished task. Its task comes from the caller's source, which no
// test completes, so it stays pending.
engine::Task<Result> MakeTask(const EndingCase& c, engine::TaskSource<Result>& never) {
    if (c.ending == Ending::NEVER) return never.GetTask();
    if (c.later) return FinishAfterFrames(c.ending);
    switch (c.ending) {
        case Ending::FAIL: return engine::Task<Result>::FromException(std::make_exception_ptr(std::runtime_error("x")));
        case Ending::CANCEL: return engine::Task<Result>::FromCanceled();
        default: return engine::FromResult(std::make_shared<int>(7));
    }
}

std::string CaseName(const ::testing::TestParamInfo<EndingCase>& info) { return info.param.name; }

// Both suites share this table, and the names become part of the test names, so each must be
// unique and made of letters, digits or underscores.
const auto ENDINGS = ::testing::Values(EndingCase{"CompletesAtOnce", Ending::COMPLETE, false},
                                       EndingCase{"CompletesLater", Ending::COMPLETE, true},
                                       EndingCase{"FailsAtOnce", Ending::FAIL, false},
                                       EndingCase{"FailsLater", Ending::FAIL, true},
                                       EndingCase{"CancelledAtOnce", Ending::CANCEL, false},
                                       EndingCase{"CancelledLater", Ending::CANCEL, true},
                                       EndingCase{"NeverEnds", Ending::NEVER, false});

}  // namespace

class TaskCatch : public testing_support::SceneFixture, public ::testing::WithParamInterface<EndingCase> {};

TEST_P(TaskCatch, ReturnsAtOnceAndLogsNothing) {
    engine::TaskSource<Result> never;
    {
        auto task = MakeTask(GetParam(), never);
        TaskExtensions::Catch(task);
    }  // the caller keeps no handle: the failure arrives with nobody watching
    Frames(6);
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

INSTANTIATE_TEST_SUITE_P(Endings, TaskCatch, ENDINGS, CaseName);

class TaskCatchToNull : public testing_support::SceneFixture, public ::testing::WithParamInterface<EndingCase> {};

TEST_P(TaskCatchToNull, GivesTheResultOrAnAbsentOneAndNeverFails) {
    const EndingCase& c = GetParam();
    engine::TaskSource<Result> never;
    auto caught = TaskExtensions::CatchToNull(MakeTask(c, never));
    Frames(6);
    // A pending task must stay pending: null would wrongly say that it had ended. The test leaves
    // here because the checks below need a completed task.
    if (c.ending == Ending::NEVER) {
        EXPECT_FALSE(caught.IsCompleted());
        return;
    }
    ASSERT_TRUE(caught.IsCompletedSuccessfully());
    if (c.ending == Ending::COMPLETE) {
        ASSERT_NE(caught.Result(), nullptr);
        EXPECT_EQ(*caught.Result(), 7);
    } else {
        // Failure and cancellation both end as a successful task holding null, so a caller cannot
        // tell them apart by the result.
        EXPECT_EQ(caught.Result(), nullptr);
    }
    EXPECT_TRUE(log.Errors().empty());
}

INSTANTIATE_TEST_SUITE_P(Endings, TaskCatchToNull, ENDINGS, CaseName);

class TaskExtensionsEdges : public testing_support::SceneFixture {};

// The control case: without Catch the engine does report the dropped failure, so the table
// above proves Catch is what keeps the log quiet.
TEST_F(TaskExtensionsEdges, AnUncaughtDroppedFailureIsReported) {
    { auto task = FinishAfterFrames(Ending::FAIL); }
    Frames(6);
    EXPECT_EQ(log.Count("Unhandled exception"), 1);
}

TEST_F(TaskExtensionsEdges, AbsentTasksAreDroppedOrGiveAbsent) {
    TaskExtensions::Catch(engine::Task<>());
    auto caught = TaskExtensions::CatchToNull(engine::Task<Result>());
    // No frame has run since the call, so an absent task has to give its null result at once.
    ASSERT_TRUE(caught.IsCompletedSuccessfully());
    EXPECT_EQ(caught.Result(), nullptr);
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(TaskExtensionsEdges, CatchAcceptsTasksWithoutResult) {
    engine::TaskSource<> source;
    TaskExtensions::Catch(source.GetTask());
    // The failure is set after Catch has been attached, so Catch has to handle an ending that
    // comes later.
    source.TrySetException(std::make_exception_ptr(std::runtime_error("late")));
    Frames(1);
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(TaskExtensionsEdges, CatchToNullLeavesTheOriginalResultReadable) {
    auto original = engine::FromResult(std::make_shared<int>(3));
    auto caught = TaskExtensions::CatchToNull(original);
    ASSERT_NE(caught.Result(), nullptr);
    ASSERT_NE(original.Result(), nullptr) << "awaiting a task must not take its result away";
    // Both tasks hold the same pointer: the result is shared, not moved out or cloned.
    EXPECT_EQ(original.Result(), caught.Result());
}
