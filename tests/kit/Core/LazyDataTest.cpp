/*
 * Checks what a snapshot reports about itself and what awaiting its data gives in each state. A
 * table covers the states built by the four factories, including absent data and an absent error.
 * Further tests follow a loading wait through the dispatcher, and without an engine, where it must
 * return to its caller still incomplete.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "common/SceneFixture.h"
#include "kit/Core/LazyData.h"

using OrvikGameKit::Core::LazyData;

namespace {

struct Payload {
    int id = 0;
};
using Lazy = LazyData<Payload>;

// The static pointer makes each call return the same object, so the tests can compare by address
// and notice a copied payload.
const std::shared_ptr<Payload>& SharedPayload() {
    static const auto payload = std::make_shared<Payload>(Payload{42});
    return payload;
}

struct StateCase {
    const char* name;
    // A function and not a ready snapshot, so the snapshot is built while the test runs, not while
    // the suite is registered.
    std::function<Lazy()> make;
    // True also for Data and Error when they are given null: with no payload, no error and no
    // loading, nothing tells them apart from Empty.
    bool isEmpty;
    bool completesAtOnce;
    bool yieldsPayload;  // else an absent pointer
};

}  // namespace

class LazyDataStates : public testing_support::SceneFixture, public ::testing::WithParamInterface<StateCase> {};

TEST_P(LazyDataStates, AwaitDataOrNullFollowsTheState) {
    const StateCase& c = GetParam();
    const Lazy data = c.make();
    EXPECT_EQ(data.isEmpty(), c.isEmpty);

    auto task = data.AwaitDataOrNull();
    EXPECT_EQ(task.IsCompleted(), c.completesAtOnce);
    Frames(5);
    // Compared again after five frames, because a loading wait could have ended in the meantime.
    // This must hold before the result is read below.
    ASSERT_EQ(task.IsCompleted(), c.completesAtOnce) << "a loading snapshot never completes";
    if (!c.completesAtOnce) return;
    ASSERT_TRUE(task.IsCompletedSuccessfully()) << "an error is not raised";
    // An error gives null just as empty data does, so the awaited result alone does not show that
    // something failed.
    EXPECT_EQ(task.Result(), c.yieldsPayload ? SharedPayload() : nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    States, LazyDataStates,
    ::testing::Values(StateCase{"Loading", [] { return Lazy::Loading(); }, false, false, false},
                      StateCase{"Data", [] { return Lazy::Data(SharedPayload()); }, false, true, true},
                      StateCase{"DataOfAbsent", [] { return Lazy::Data(nullptr); }, true, true, false},
                      StateCase{"Error",
                                [] { return Lazy::Error(std::make_exception_ptr(std::runtime_error("offline"))); },
                                false, true, false},
                      StateCase{"ErrorOfAbsent", [] { return Lazy::Error(nullptr); }, true, true, false},
                      StateCase{"Empty", [] { return Lazy::Empty(); }, true, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

class LazyDataWait : public testing_support::SceneFixture {};

TEST_F(LazyDataWait, LoadingChecksOncePerDispatchAndOutlivesItsSnapshot) {
    auto snapshot = std::make_unique<Lazy>(Lazy::Loading());
    auto task = snapshot->AwaitDataOrNull();
    snapshot.reset();  // the wait holds its own copy
    for (int frame = 0; frame < 3; ++frame) {
        // One pending entry before each frame means the wait queues itself again once per
        // dispatch, neither dropping out nor piling up.
        EXPECT_EQ(runtime.GetDispatcher().PendingCount(), 1u);
        Frames(1);
    }
    EXPECT_FALSE(task.IsCompleted());
    EXPECT_EQ(runtime.GetDispatcher().LiveFrameCount(), 1u);
    // The fixture's teardown destroys the waiting frame (ASan checks it is not leaked).
}

TEST(LazyDataWithoutEngine, LoadingStaysIncompleteInsteadOfSpinning) {
    // The snapshot is a temporary that is gone after this statement. With no engine to resume it,
    // a wait that looped without suspending would hang the test here.
    auto task = Lazy::Loading().AwaitDataOrNull();
    EXPECT_FALSE(task.IsCompleted());
}

TEST(LazyData, FactoriesSetOneFieldEach) {
    const auto error = std::make_exception_ptr(std::runtime_error("offline"));
    EXPECT_TRUE(Lazy::Loading().IsLoading());
    // Exception pointers compare equal when they refer to the same exception object, so this shows
    // that the error is passed on and not rebuilt.
    EXPECT_EQ(Lazy::Error(error).Exception(), error);
    EXPECT_FALSE(Lazy::Error(error).IsLoading());
    EXPECT_EQ(Lazy::Error(error).Value(), nullptr);
    EXPECT_EQ(Lazy::Data(SharedPayload()).Value(), SharedPayload());
    EXPECT_EQ(Lazy::Data(SharedPayload()).Exception(), nullptr);
    EXPECT_FALSE(Lazy::Empty().IsLoading());
}
