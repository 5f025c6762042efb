/*
 * Runs the array and list forms of the collection helpers through one shared set of typed tests,
 * then through tests of where they differ. The shared part gives both forms the same input and
 * checks which element comes back and how often the callbacks ran. The forms part ways when a
 * callback changes the collection being walked: the array walk ends quietly once the vector is
 * emptied, while the list operations throw InvalidOperationError. The parameterised cases at the
 * end repeat the list side with additions and removals at different elements.
 */
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Errors.h"
#include "kit/Core/Extensions/ArrayExtensions.h"
#include "kit/Core/Extensions/ListExtensions.h"

using OrvikGameKit::Extensions::ArrayExtensions;
using OrvikGameKit::Extensions::ListExtensions;

namespace {

using Item = std::shared_ptr<int>;
using Items = std::vector<Item>;

// Each value gets its own allocation, and shared pointers compare by address. An expectation such
// as First(three) == three[0] therefore demands that very element, not another one holding an
// equal number.
Items Make(std::initializer_list<int> values) {
    Items items;
    for (int v : values) items.push_back(std::make_shared<int>(v));
    return items;
}

// Counts calls of a callback that returns a fixed value.
struct Counted {
    int calls = 0;
    // The returned callback keeps a pointer to this counter, so the counter must outlive it. The
    // value is captured by copy, so each call hands back the same pointer.
    auto Returning(Item value) {
        return [this, value] {
            ++calls;
            return value;
        };
    }
};

}  // namespace

// The queries both forms share, run against each.
template <class Ext>
class CollectionQueries : public ::testing::Test {};
using Forms = ::testing::Types<ArrayExtensions, ListExtensions>;
// Each TYPED_TEST below is instantiated once per form, with TypeParam standing for the extension
// class, so a call used there has to compile for both.
TYPED_TEST_SUITE(CollectionQueries, Forms);

TYPED_TEST(CollectionQueries, FirstAndFirstOrElseOnEmptyAndFilled) {
    const Items empty;
    const Items three = Make({1, 2, 3});
    const Item fallback = std::make_shared<int>(9);
    Counted counted;

    EXPECT_EQ(TypeParam::First(empty), nullptr);
    EXPECT_EQ(TypeParam::FirstOrElse(empty, counted.Returning(fallback)), fallback);
    EXPECT_EQ(counted.calls, 1);
    // The same counter is used again without a reset: it stays at 1 because a filled collection
    // answers with its own first element.
    EXPECT_EQ(TypeParam::FirstOrElse(three, counted.Returning(fallback)), three[0]);
    EXPECT_EQ(counted.calls, 1) << "defaultLambda runs only when its result is returned";
    EXPECT_EQ(TypeParam::First(three), three[0]);
}

TYPED_TEST(CollectionQueries, GetAndGetOrElseAtTheEdges) {
    const Items three = Make({1, 2, 3});
    struct Edge {
        int index;
        bool inside;
    };
    // With three elements, -1 and 3 lie just outside on either side, while 2 and 0 are the last
    // and first valid indices.
    for (const Edge edge : {Edge{-1, false}, Edge{3, false}, Edge{2, true}, Edge{0, true}}) {
        Counted counted;
        const Item fallback = std::make_shared<int>(9);
        const Item got = TypeParam::Get(three, edge.index);
        const Item orElse = TypeParam::GetOrElse(three, edge.index, counted.Returning(fallback));
        if (edge.inside) {
            EXPECT_EQ(got, three[edge.index]) << edge.index;
            EXPECT_EQ(orElse, three[edge.index]) << edge.index;
            EXPECT_EQ(counted.calls, 0) << edge.index;
        } else {
            EXPECT_EQ(got, nullptr) << edge.index;
            EXPECT_EQ(orElse, fallback) << edge.index;
            EXPECT_EQ(counted.calls, 1) << edge.index;
        }
    }
}

TYPED_TEST(CollectionQueries, FirstWithTestStopsAtTheMatchOrTestsEverything) {
    const Items three = Make({1, 2, 3});
    int tests = 0;
    auto isTwo = [&](const Item& i) {
        ++tests;
        return *i == 2;
    };
    EXPECT_EQ(TypeParam::First(three, isTwo), three[1]);
    EXPECT_EQ(tests, 2);

    tests = 0;
    // The comma expression counts the call and then yields false, so no element matches and the
    // walk has to reach the end: three tests, then null.
    EXPECT_EQ(TypeParam::First(three, [&](const Item&) { return ++tests, false; }), nullptr);
    EXPECT_EQ(tests, 3);

    Counted counted;
    tests = 0;
    // The fallback would give null here, so getting three[1] with no calls counted shows that a
    // match bypasses it.
    EXPECT_EQ(TypeParam::FirstOrElse(three, isTwo, counted.Returning(nullptr)), three[1]);
    EXPECT_EQ(counted.calls, 0);
    EXPECT_EQ(TypeParam::FirstOrElse(three, [](const Item&) { return false; }, counted.Returning(three[0])),
              three[0]);
    EXPECT_EQ(counted.calls, 1);
}

TYPED_TEST(CollectionQueries, FilterMapAndFlatMapKeepOrderAndCount) {
    const std::vector<int> numbers{1, 2, 3, 4};
    EXPECT_EQ(TypeParam::Filter(numbers, [](int v) { return v % 2 == 0; }), (std::vector<int>{2, 4}));
    // The declared vector type pins the result to a real collection, even when nothing passes the
    // filter.
    const std::vector<int> none = TypeParam::Filter(numbers, [](int) { return false; });
    EXPECT_TRUE(none.empty()) << "an empty result, not an absent one";
    EXPECT_EQ(TypeParam::Map(numbers, [](int v) { return v * 10; }), (std::vector<int>{10, 20, 30, 40}));

    const std::vector<int> three{1, 2, 3};
    // The parentheses select the constructor taking a count and a value: 1 gives {1}, 2 gives {2,
    // 2} and 3 gives {3, 3, 3}. Flattening would have produced six elements instead of three.
    const auto nested = TypeParam::FlatMap(three, [](int v) { return std::vector<int>(v, v); });
    ASSERT_EQ(nested.size(), 3u) << "one result per element, nothing flattened";
    EXPECT_EQ(nested[2], (std::vector<int>{3, 3, 3}));
    // The callback need not return a collection; the element type of the result follows whatever
    // it returns.
    EXPECT_EQ(TypeParam::FlatMap(three, [](int v) { return std::to_string(v); }),
              (std::vector<std::string>{"1", "2", "3"}));
}

TYPED_TEST(CollectionQueries, EmptinessAndAbsentCollections) {
    const Items empty;
    const Items one = Make({1});
    // The null-aware checks take a pointer, which lets a missing collection be told apart from an
    // empty one. Both count as null or empty.
    const Items* absent = nullptr;
    EXPECT_TRUE(TypeParam::IsEmpty(empty));
    EXPECT_FALSE(TypeParam::IsNotEmpty(empty));
    EXPECT_TRUE(TypeParam::IsNotEmpty(one));
    EXPECT_TRUE(TypeParam::IsNullOrEmpty(absent));
    EXPECT_TRUE(TypeParam::IsNullOrEmpty(&empty));
    EXPECT_FALSE(TypeParam::IsNullOrEmpty(&one));
    EXPECT_FALSE(TypeParam::IsNotNullAndNotEmpty(absent));
    EXPECT_FALSE(TypeParam::IsNotNullAndNotEmpty(&empty));
    EXPECT_TRUE(TypeParam::IsNotNullAndNotEmpty(&one));
}

TYPED_TEST(CollectionQueries, CallbackErrorsPassToTheCaller) {
    const std::vector<int> numbers{1, 2, 3};
    int calls = 0;
    // Throws at the second of three elements, so a count of 2 proves that the error leaves at once
    // and 3 is not visited.
    auto failOnTwo = [&](int v) {
        ++calls;
        if (v == 2) throw std::runtime_error("bad element");
        return v;
    };
    EXPECT_THROW(TypeParam::Map(numbers, failOnTwo), std::runtime_error);
    EXPECT_EQ(calls, 2) << "the walk ends at the error";
}

TEST(ArrayExtensions, WorksOnFixedArraysAndVisitsInOrder) {
    const std::array<int, 3> fixed{3, 1, 2};
    const int builtIn[] = {5, 6};
    std::vector<int> seen;
    ArrayExtensions::ForEach(fixed, [&](int v) { seen.push_back(v); });
    ArrayExtensions::ForEach(builtIn, [&](int v) { seen.push_back(v); });
    EXPECT_EQ(seen, (std::vector<int>{3, 1, 2, 5, 6}));
    EXPECT_EQ(ArrayExtensions::ToList(fixed), (std::vector<int>{3, 1, 2}));
    // Index 2 is one past the end of {5, 6}, so the fallback supplies the -1.
    EXPECT_EQ(ArrayExtensions::GetOrElse(builtIn, 2, [] { return -1; }), -1);
}

TEST(ArrayExtensions, AVectorResizedUnderAnArrayWalkIsStillReadSafely) {
    std::vector<int> numbers{1, 2, 3};
    std::vector<int> seen;
    ArrayExtensions::ForEach(numbers, [&](int v) {
        seen.push_back(v);
        // Emptying the vector during the first callback leaves a length of 0, so the next index,
        // 1, fails the comparison and the walk ends with only 1 seen. The element arrives by
        // value, so it does not depend on the vector's storage.
        if (v == 1) numbers.clear();
    });
    EXPECT_EQ(seen, std::vector<int>{1}) << "no check, but the length is read again";
}

// A list callback that adds or removes elements fails the operation, wherever it happens.
enum class ListChange { ADD, REMOVE };

struct ModifiedCase {
    const char* name;
    ListChange change;
    // Counted from 1. It matches the element's value in the list {1, 2, 3} and the call number in
    // the walk over null pointers, so one number serves both.
    int atElement;  // the element whose callback changes the list
};

class ListExtensionsModified : public ::testing::TestWithParam<ModifiedCase> {};

TEST_P(ListExtensionsModified, EveryWalkingOperationFails) {
    const ModifiedCase& c = GetParam();
    std::vector<int> list;
    // Each operation leaves the list altered when it throws, so the three elements are restored
    // before the next one.
    auto reset = [&] { list = {1, 2, 3}; };
    // Acts at the chosen element only, so the walk begins normally and the failure can be tied to
    // that one callback.
    auto change = [&](int v) {
        if (v != c.atElement) return;
        if (c.change == ListChange::ADD) {
            list.push_back(9);
        } else {
            list.pop_back();
        }
    };
    // Rejects each element, so a search cannot end early on a match and skip the check that
    // follows the change.
    auto test = [&](int v) {
        change(v);
        return false;
    };
    auto map = [&](int v) {
        change(v);
        return v;
    };
    auto fallback = [] { return 0; };

    reset();
    EXPECT_THROW(ListExtensions::Filter(list, test), engine::InvalidOperationError);
    reset();
    EXPECT_THROW(ListExtensions::Map(list, map), engine::InvalidOperationError);
    reset();
    EXPECT_THROW(ListExtensions::FlatMap(list, map), engine::InvalidOperationError);
    reset();
    // The fallback must not hide the change: although nothing matches, the call has to throw
    // rather than return 0.
    EXPECT_THROW(ListExtensions::FirstOrElse(list, test, fallback), engine::InvalidOperationError);
    reset();
    // The elements are all null, so the call count, not the value, picks out the element. This
    // walk adds an element in the removal cases too.
    std::vector<int*> pointers{nullptr, nullptr, nullptr};
    int calls = 0;
    EXPECT_THROW(ListExtensions::First(pointers,
                                       [&](int*) {
                                           if (++calls == c.atElement) pointers.push_back(nullptr);
                                           return false;
                                       }),
                 engine::InvalidOperationError);
    EXPECT_EQ(calls, c.atElement) << "no element is visited after the change";
}

// The late changes matter most. Adding at 3 happens when no original element is left to visit, and
// removing at 2 shrinks the list to two, where a plain length comparison would simply stop. Both
// must still throw.
INSTANTIATE_TEST_SUITE_P(Cases, ListExtensionsModified,
                         ::testing::Values(ModifiedCase{"AddAtFirst", ListChange::ADD, 1},
                                           ModifiedCase{"AddAtLast", ListChange::ADD, 3},
                                           ModifiedCase{"RemoveAtFirst", ListChange::REMOVE, 1},
                                           ModifiedCase{"RemoveAtMiddle", ListChange::REMOVE, 2}),
                         [](const auto& info) { return std::string(info.param.name); });
