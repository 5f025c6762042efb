/*
 * Pins down how subjects deliver values and completion to their observers, and what happens when a
 * callback interferes with the delivery. Submit stores the value and then walks a snapshot of the
 * observers, so disposing, subscribing or submitting from inside it is allowed. The replay inside
 * Subscribe and the walk in Complete are stricter: a change to the list they go over, DisposeAll
 * aside, makes the call throw InvalidOperationError. Tests that use a Journal often clear its
 * lines after subscribing, because a BehaviorSubject has already replayed its current value by
 * then.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Errors.h"
#include "kit/Core/BehaviorSubject.h"
#include "kit/Core/PublishSubject.h"

using OrvikGameKit::Core::BehaviorSubject;
using OrvikGameKit::Core::IBehaviorSubject;
using OrvikGameKit::Core::ISubject;
using OrvikGameKit::Core::Observer;
using OrvikGameKit::Core::PublishSubject;

namespace {

// Records "name:value" and "name:done" in one shared list, so order across observers shows.
struct Journal {
    std::vector<std::string> lines;
    // The returned callback holds a pointer to this Journal and its own copy of the name, so the
    // Journal has to outlive the calls made through it.
    auto Update(std::string name) {
        return [this, name](const int& v) { lines.push_back(name + ":" + std::to_string(v)); };
    }
    auto Done(std::string name) {
        return [this, name] { lines.push_back(name + ":done"); };
    }
};

using Lines = std::vector<std::string>;

}  // namespace

TEST(BehaviorSubject, HandsTheCurrentValueOnceInsideSubscribe) {
    BehaviorSubject<int> subject(5);
    Journal journal;
    auto observer = subject.Subscribe(journal.Update("a"));
    EXPECT_EQ(journal.lines, Lines{"a:5"});
    EXPECT_EQ(subject.Value(), 5);
    ASSERT_NE(observer, nullptr);
}

TEST(BehaviorSubject, SubmitTellsEveryObserverInOrderEvenAnEqualValue) {
    BehaviorSubject<int> subject(0);
    Journal journal;
    auto a = subject.Subscribe(journal.Update("a"));
    auto b = subject.Subscribe(journal.Update("b"));
    journal.lines.clear();
    subject.Submit(3);
    EXPECT_EQ(subject.Value(), 3);
    subject.Submit(3);
    EXPECT_EQ(journal.lines, (Lines{"a:3", "b:3", "a:3", "b:3"}));
}

TEST(BehaviorSubject, WorksThroughTheReadOnlyInterface) {
    BehaviorSubject<int> owned(1);
    IBehaviorSubject<int>& exposed = owned;
    ISubject<int>& plain = owned;
    Journal journal;
    auto a = exposed.Subscribe(journal.Update("a"));
    // The replay comes through the plain interface as well, hence b:1. Only b passes a completion
    // callback, so Complete adds a line for b alone.
    auto b = plain.Subscribe(journal.Update("b"), journal.Done("b"));
    owned.Submit(2);
    EXPECT_EQ(exposed.Value(), 2);
    owned.Complete();
    EXPECT_EQ(journal.lines, (Lines{"a:1", "b:1", "a:2", "b:2", "b:done"}));
}

TEST(BehaviorSubject, PassesRecordsByReferenceAndAcceptsAnAbsentOne) {
    struct Data {
        int Level = 0;
    };
    BehaviorSubject<std::shared_ptr<Data>> subject(nullptr);
    std::vector<std::shared_ptr<Data>> seen;
    auto observer = subject.Subscribe([&](const std::shared_ptr<Data>& d) { seen.push_back(d); });
    auto record = std::make_shared<Data>();
    subject.Submit(record);
    // Two calls: the null given at construction, replayed on subscribing, and then the submitted
    // record. The raw pointers match, so the subject passes on the same object rather than a copy
    // of it.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], nullptr);
    EXPECT_EQ(seen[1].get(), record.get());
    EXPECT_EQ(subject.Value().get(), record.get());
}

struct ReplayCase {
    int replay;
    std::vector<int> submitted;
    std::vector<int> replayed;
};

class PublishSubjectReplay : public ::testing::TestWithParam<ReplayCase> {};

TEST_P(PublishSubjectReplay, NewSubscriberGetsTheLatestStoredValuesOldestFirst) {
    const ReplayCase& c = GetParam();
    PublishSubject<int> subject(c.replay);
    // Nobody listens yet, so these values reach the observer only as far as the subject stores
    // them. With a replay of 3, submitting 1, 2, 3, 4 pushes out the 1 and the newcomer gets 2, 3,
    // 4.
    for (int v : c.submitted) subject.Submit(v);
    std::vector<int> got;
    auto observer = subject.Subscribe([&](int v) { got.push_back(v); });
    EXPECT_EQ(got, c.replayed);
    subject.Submit(99);
    EXPECT_EQ(got.back(), 99) << "later submits reach the new subscriber";
}

INSTANTIATE_TEST_SUITE_P(Cases, PublishSubjectReplay,
                         ::testing::Values(ReplayCase{0, {}, {}}, ReplayCase{0, {1, 2}, {}},
                                           ReplayCase{3, {1, 2, 3, 4}, {2, 3, 4}}, ReplayCase{3, {1}, {1}},
                                           ReplayCase{1, {1, 2}, {2}}));

TEST(PublishSubject, NegativeReplayFailsWithTheFixedMessage) {
    try {
        PublishSubject<int> subject(-1);
        FAIL() << "construction should fail";
    } catch (const engine::KitError& e) {
        EXPECT_STREQ(e.what(), "replay must be a positive int");
    }
    // Zero is the lowest value accepted and makes a subject that keeps no values for newcomers.
    EXPECT_NO_THROW(PublishSubject<int>(0));
}

TEST(Subject, CompleteTellsEachObserverOnceInOrderAndDropsThem) {
    BehaviorSubject<int> subject(1);
    Journal journal;
    auto a = subject.Subscribe(journal.Update("a"), journal.Done("a"));
    auto b = subject.Subscribe(journal.Update("b"), journal.Done("b"));
    journal.lines.clear();

    subject.Complete();
    EXPECT_TRUE(subject.IsCompleted());
    EXPECT_EQ(journal.lines, (Lines{"a:done", "b:done"}));
    EXPECT_EQ(subject.ObserverCount(), 0u);

    subject.Submit(2);
    EXPECT_EQ(subject.Value(), 1) << "a completed subject stores nothing";
    EXPECT_EQ(journal.lines.size(), 2u) << "and tells nobody";

    journal.lines.clear();
    auto late = subject.Subscribe(journal.Update("late"), journal.Done("late"));
    EXPECT_EQ(journal.lines, Lines{"late:1"}) << "replay still works, completion is not replayed";

    journal.lines.clear();
    subject.Complete();
    EXPECT_EQ(journal.lines, Lines{"late:done"}) << "a second Complete reaches only the newcomers";
}

TEST(Subject, ObserverDisposedDuringSubmitStillGetsThatValueOnly) {
    BehaviorSubject<int> subject(0);
    Journal journal;
    // Declared ahead of the first observer because that observer's callback disposes it. The
    // replay of 0 on subscribing does not meet the v == 1 test, so the still empty pointer is not
    // used.
    std::shared_ptr<Observer<int>> later;
    auto first = subject.Subscribe([&](int v) {
        journal.lines.push_back("a:" + std::to_string(v));
        if (v == 1) later->Dispose();
    });
    later = subject.Subscribe(journal.Update("b"));
    journal.lines.clear();
    // The walk took its list of observers before a disposed b, so b still gets 1; the next Submit
    // takes a new list without it.
    subject.Submit(1);
    subject.Submit(2);
    EXPECT_EQ(journal.lines, (Lines{"a:1", "b:1", "a:2"}));
}

TEST(Subject, ObserverAddedDuringSubmitGetsTheValueOnceThroughReplay) {
    BehaviorSubject<int> subject(0);
    Journal journal;
    std::shared_ptr<Observer<int>> added;
    auto first = subject.Subscribe([&](int v) {
        journal.lines.push_back("a:" + std::to_string(v));
        if (v == 1 && !added) added = subject.Subscribe(journal.Update("new"));
    });
    auto second = subject.Subscribe(journal.Update("b"));
    journal.lines.clear();
    // The value is stored before the walk starts, so subscribing from a's callback replays 1 at
    // once. The walk's own list does not hold the newcomer, which keeps it from getting 1 twice;
    // from the next Submit on it comes last, in order of subscription.
    subject.Submit(1);
    EXPECT_EQ(journal.lines, (Lines{"a:1", "new:1", "b:1"}));
    journal.lines.clear();
    subject.Submit(2);
    EXPECT_EQ(journal.lines, (Lines{"a:2", "b:2", "new:2"}));
}

TEST(Subject, NestedSubmitReachesEveryoneBeforeTheOuterWalkGoesOn) {
    BehaviorSubject<int> subject(0);
    Journal journal;
    auto a = subject.Subscribe([&](int v) {
        journal.lines.push_back("a:" + std::to_string(v));
        if (v == 1) subject.Submit(2);
    });
    auto b = subject.Subscribe(journal.Update("b"));
    auto c = subject.Subscribe(journal.Update("c"));
    journal.lines.clear();
    // Submit(1) tells a, whose callback submits 2; that inner walk runs through a, b and c before
    // the outer one resumes. So b and c see 2 and then 1, and the last value an observer saw need
    // not be the current one, which stays 2.
    subject.Submit(1);
    EXPECT_EQ(journal.lines, (Lines{"a:1", "a:2", "b:2", "c:2", "b:1", "c:1"}));
    EXPECT_EQ(subject.Value(), 2);
    // The snapshot storage of both depths is handed back: a plain Submit still reaches everyone.
    journal.lines.clear();
    subject.Submit(5);
    EXPECT_EQ(journal.lines, (Lines{"a:5", "b:5", "c:5"}));
}

TEST(Subject, ValueSeenByAnObserverSurvivesANestedSubmit) {
    BehaviorSubject<std::string> subject("");
    std::vector<std::string> seenAfterNested;
    // The parameter is a reference, and the nested Submit replaces the stored value while this
    // call is still using it, so the subject has to keep the outer value alive until its walk is
    // over.
    auto a = subject.Subscribe([&](const std::string& v) {
        // The nested value is let through without another Submit, or the callback would recurse
        // without end.
        if (!v.empty() && v != std::string(64, 'n')) {
            subject.Submit(std::string(64, 'n'));
            seenAfterNested.push_back(v);  // still the value this call was given
        }
    });
    subject.Submit("first");
    subject.Submit("second");
    EXPECT_EQ(seenAfterNested, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(subject.Value(), std::string(64, 'n'));
}

TEST(Subject, DisposeIsIdempotentAndOutlivesTheSubject) {
    auto subject = std::make_unique<BehaviorSubject<int>>(0);
    auto a = subject->Subscribe([](int) {});
    auto b = subject->Subscribe([](int) {});
    a->Dispose();
    a->Dispose();
    EXPECT_EQ(subject->ObserverCount(), 1u);
    subject->DisposeAll();
    b->Dispose();
    EXPECT_EQ(subject->ObserverCount(), 0u);
    auto c = subject->Subscribe([](int) {});
    subject.reset();
    c->Dispose();  // the subject is gone: nothing happens, nothing dangles
}

TEST(Subject, SameCallbackTwiceMakesTwoIndependentRegistrations) {
    BehaviorSubject<int> subject(0);
    int calls = 0;
    std::function<void(const int&)> update = [&](const int&) { ++calls; };
    auto a = subject.Subscribe(update);
    auto b = subject.Subscribe(update);
    EXPECT_NE(a, b);
    a->Dispose();
    // Each registration replayed 0 on subscribing, so calls is already 2 here.
    calls = 0;
    subject.Submit(1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(subject.ObserverCount(), 1u);
}

TEST(Subject, ThrowingObserverEndsTheSubmitAndLeavesTheSubjectUsable) {
    BehaviorSubject<int> subject(0);
    Journal journal;
    auto a = subject.Subscribe([&](int v) {
        if (v == 1) throw std::runtime_error("boom");
        journal.lines.push_back("a:" + std::to_string(v));
    });
    auto b = subject.Subscribe(journal.Update("b"));
    journal.lines.clear();
    EXPECT_THROW(subject.Submit(1), std::runtime_error);
    EXPECT_TRUE(journal.lines.empty()) << "observers after the thrower are not told";
    // The value was stored before a threw, so it stays 1 even though b was not told about it.
    EXPECT_EQ(subject.Value(), 1);
    subject.Submit(2);
    EXPECT_EQ(journal.lines, (Lines{"a:2", "b:2"}));
}

TEST(Subject, ThrowingReplayKeepsTheObserverRegistered) {
    BehaviorSubject<int> subject(7);
    int later = 0;
    // The observer is registered before the replay, so the throw leaves it in the subject though
    // the caller gets no handle back to dispose it with.
    EXPECT_THROW(subject.Subscribe([&](int v) {
        if (v == 7) throw std::runtime_error("boom");
        later = v;
    }),
                 std::runtime_error);
    EXPECT_EQ(subject.ObserverCount(), 1u);
    subject.Submit(8);
    EXPECT_EQ(later, 8);
}

// A callback that changes the list its own walk goes over makes the call fail.
TEST(Subject, SubmitDuringReplayFailsTheSubscribe) {
    BehaviorSubject<int> subject(1);
    std::vector<int> got;
    // The replay hands over 1, the callback submits 2, and the already registered observer is told
    // 2 by that inner walk. Back in the replay, the stored values have changed under it, so it
    // throws instead of going on.
    EXPECT_THROW(subject.Subscribe([&](int v) {
        got.push_back(v);
        if (v == 1) subject.Submit(2);
    }),
                 engine::InvalidOperationError);
    EXPECT_EQ(got, (std::vector<int>{1, 2})) << "the inner Submit ran, then the walk stopped";
    EXPECT_EQ(subject.Value(), 2);
    EXPECT_EQ(subject.ObserverCount(), 1u);
}

TEST(Subject, SubmitDuringReplayOfASubjectThatStoresNothingIsFine) {
    PublishSubject<int> subject(0);
    std::vector<int> got;
    auto observer = subject.Subscribe([&](int v) { got.push_back(v); });
    EXPECT_NO_THROW(subject.Submit(1));
    EXPECT_EQ(got, std::vector<int>{1});
}

enum class CompletionChange { SUBSCRIBE, DISPOSE_SELF, DISPOSE_OTHER };

struct CompletionCase {
    const char* name;
    CompletionChange change;
    int changerIndex;  // which of the three observers changes the list
    Lines told;
};

class SubjectCompletionChange : public ::testing::TestWithParam<CompletionCase> {};

TEST_P(SubjectCompletionChange, FailsAfterTheChangingCallbackAndKeepsTheObservers) {
    const CompletionCase& c = GetParam();
    BehaviorSubject<int> subject(0);
    Journal journal;
    // Sized up front, because the callbacks index into it by reference when Complete runs, after
    // the loop has filled it.
    std::vector<std::shared_ptr<Observer<int>>> observers(3);
    std::shared_ptr<Observer<int>> extra;
    for (int i = 0; i < 3; ++i) {
        const std::string name(1, static_cast<char>('a' + i));
        observers[i] = subject.Subscribe([](int) {}, [&, i, name] {
            journal.lines.push_back(name + ":done");
            if (i != c.changerIndex) return;
            switch (c.change) {
                case CompletionChange::SUBSCRIBE: extra = subject.Subscribe([](int) {}); break;
                case CompletionChange::DISPOSE_SELF: observers[i]->Dispose(); break;
                case CompletionChange::DISPOSE_OTHER: observers[0]->Dispose(); break;
            }
        });
    }
    const std::size_t before = subject.ObserverCount();
    EXPECT_THROW(subject.Complete(), engine::InvalidOperationError);
    EXPECT_EQ(journal.lines, c.told);
    EXPECT_TRUE(subject.IsCompleted());
    // Complete drops the observers only after a full walk, so the throw leaves the callback's
    // change as the only difference: 3 becomes 4 after a subscribe and 2 after a dispose.
    const std::size_t expected = c.change == CompletionChange::SUBSCRIBE ? before + 1 : before - 1;
    EXPECT_EQ(subject.ObserverCount(), expected) << "the observers are not dropped";
}

// A change in the last callback fails the call just the same, though all three observers have been
// told by then.
INSTANTIATE_TEST_SUITE_P(
    Cases, SubjectCompletionChange,
    ::testing::Values(CompletionCase{"SubscribeInFirst", CompletionChange::SUBSCRIBE, 0, {"a:done"}},
                      CompletionCase{"SubscribeInLast", CompletionChange::SUBSCRIBE, 2, {"a:done", "b:done", "c:done"}},
                      CompletionCase{"DisposeSelfInMiddle", CompletionChange::DISPOSE_SELF, 1, {"a:done", "b:done"}},
                      CompletionCase{"DisposeSelfInLast", CompletionChange::DISPOSE_SELF, 2,
                                     {"a:done", "b:done", "c:done"}},
                      CompletionCase{"DisposeEarlierOne", CompletionChange::DISPOSE_OTHER, 1, {"a:done", "b:done"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Subject, DisposeAllInsideCompletionIsSafe) {
    BehaviorSubject<int> subject(0);
    Journal journal;
    // Unlike a single Dispose, DisposeAll from a completion callback does not fail the call, and
    // b, still registered when the walk began, is told all the same.
    auto a = subject.Subscribe([](int) {}, [&] {
        journal.lines.push_back("a:done");
        subject.DisposeAll();
    });
    auto b = subject.Subscribe([](int) {}, journal.Done("b"));
    EXPECT_NO_THROW(subject.Complete());
    EXPECT_EQ(journal.lines, (Lines{"a:done", "b:done"}));
    EXPECT_EQ(subject.ObserverCount(), 0u);
}
