/*
 * Checks the optional value type and its helpers for maps, sequences and plain values. A table of
 * small functions covers equality between Some, the typed and untyped None, options and bare
 * values. The later tests follow a value through mapping, fallback and type filtering, then
 * through the lookup and sequence helpers. Call and read counters show what is evaluated and when.
 * Throughout, a Some holding a null pointer is a present value and not the same as None.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "kit/Core/Option.h"
#include "kit/Core/OptionDictionaryExtensions.h"
#include "kit/Core/OptionEnumerableExtensions.h"
#include "kit/Core/OptionObjectExtensions.h"

using namespace OrvikGameKit::Core;

namespace {

// The virtual destructor makes the hierarchy polymorphic, so the real class of an object can be
// found at run time through a Base pointer.
struct Base {
    virtual ~Base() = default;
};
struct Derived : Base {};
// A sibling of Derived, used as the object that a cast from Base to Derived has to reject.
struct Other : Base {};

using BasePtr = std::shared_ptr<Base>;
using DerivedPtr = std::shared_ptr<Derived>;

// The numbers first..last-1, counting every element read, to show how far a reader goes.
struct CountedNumbers {
    struct Iterator {
        using value_type = int;
        using difference_type = std::ptrdiff_t;
        // Only dereferencing counts as a read, not advancing or comparing, and reading the same
        // position twice counts twice.
        int operator*() const {
            ++*reads;
            return value;
        }
        Iterator& operator++() {
            ++value;
            return *this;
        }
        Iterator operator++(int) {
            Iterator before = *this;
            ++value;
            return before;
        }
        // Compares the position only. The end iterator is therefore reached when value equals
        // last, which itself is not part of the sequence.
        bool operator==(const Iterator& other) const { return value == other.value; }
        int* reads;
        int value;
    };
    Iterator begin() const { return {reads, first}; }
    Iterator end() const { return {reads, last}; }
    // A pointer to the test's own counter, so reads through a const sequence and through copied
    // iterators add up in one place.
    int* reads;
    int first, last;
};

struct BoolCase {
    const char* name;
    // Wrapping each comparison in a function lets operands of many different types share one
    // table.
    std::function<bool()> evaluate;
    bool expected;
};

std::string CaseName(const ::testing::TestParamInfo<BoolCase>& info) { return info.param.name; }

}  // namespace

class OptionEquality : public ::testing::TestWithParam<BoolCase> {};

// The typed and the untyped comparison differ on purpose. Some(5).Equals(Some(5)) is true, but
// EqualsObject compares the argument with the content: it accepts 5 and refuses Some(5), and it
// refuses 5L because the type differs. None<int> refuses a None of another type as an object,
// while the untyped None accepts a None of either type tried here.
TEST_P(OptionEquality, MatchesTheMatrix) { EXPECT_EQ(GetParam().evaluate(), GetParam().expected); }

// Typed equality (Equals), equality with any object (EqualsObject) and the operators.
INSTANTIATE_TEST_SUITE_P(
    Matrix, OptionEquality,
    ::testing::Values(
        BoolCase{"SomeEqualsSomeTyped", [] { return Some(5).Equals(Some(5)); }, true},
        BoolCase{"SomeEqualsOtherSomeTyped", [] { return Some(5).Equals(Some(6)); }, false},
        BoolCase{"SomeOperatorSome", [] { return Some(5) == Some(5); }, true},
        BoolCase{"SomeOperatorNotSome", [] { return Some(5) != Some(6); }, true},
        BoolCase{"SomeObjectEqualsSome", [] { return Some(5).EqualsObject(Some(5)); }, false},
        BoolCase{"SomeObjectEqualsContent", [] { return Some(5).EqualsObject(5); }, true},
        BoolCase{"SomeObjectEqualsOtherType", [] { return Some(5).EqualsObject(5L); }, false},
        BoolCase{"SomeObjectEqualsNull", [] { return Some(5).EqualsObject(nullptr); }, false},
        BoolCase{"OptionEqualsValue", [] { return Option<int>(5) == 5; }, true},
        BoolCase{"ValueEqualsOption", [] { return 5 == Option<int>(5); }, true},
        BoolCase{"OptionNotEqualsOtherValue", [] { return Option<int>(5) != 6; }, true},
        BoolCase{"NoneEqualsNoValue", [] { return Option<int>(None<>::Value) == 0; }, false},
        BoolCase{"SomeOfAbsentEqualsAbsent", [] { return Some(BasePtr()) == nullptr; }, true},
        BoolCase{"SomeOfObjectEqualsSameObject",
                 [] {
                     // Pointers are compared by identity: the same object matches, while the next
                     // row's two separately made objects do not.
                     auto shared = std::make_shared<Base>();
                     return Some(shared) == shared;
                 },
                 true},
        BoolCase{"SomeOfObjectEqualsAnotherObject",
                 [] { return Some(std::make_shared<Base>()) == std::make_shared<Base>(); }, false},
        BoolCase{"NoneTEqualsNoneTTyped", [] { return None<int>().Equals(None<int>()); }, true},
        BoolCase{"NoneTOperatorNoneT", [] { return None<int>() == None<int>(); }, true},
        BoolCase{"NoneTEqualsNoneTyped", [] { return None<int>().Equals(None<>::Value); }, true},
        BoolCase{"NoneTObjectEqualsNone", [] { return None<int>().EqualsObject(None<>::Value); }, true},
        BoolCase{"NoneTObjectEqualsNoneT", [] { return None<int>().EqualsObject(None<int>()); }, true},
        BoolCase{"NoneTObjectEqualsOptionHoldingNone",
                 [] { return None<int>().EqualsObject(Option<int>(None<>::Value)); }, true},
        BoolCase{"NoneTObjectEqualsNoneOfOtherType", [] { return None<int>().EqualsObject(None<std::string>()); },
                 false},
        BoolCase{"NoneTObjectEqualsSome", [] { return None<int>().EqualsObject(Some(0)); }, false},
        BoolCase{"NoneTObjectEqualsNull", [] { return None<int>().EqualsObject(nullptr); }, false},
        BoolCase{"NoneEqualsNoneTyped", [] { return None<>::Value.Equals(None<>::Value); }, true},
        BoolCase{"NoneObjectEqualsNone", [] { return None<>::Value.EqualsObject(None<>::Value); }, true},
        BoolCase{"NoneObjectEqualsNoneOfInts", [] { return None<>::Value.EqualsObject(None<int>()); }, true},
        BoolCase{"NoneObjectEqualsNoneOfTexts", [] { return None<>::Value.EqualsObject(None<std::string>()); },
                 true},
        BoolCase{"NoneObjectEqualsOptionHoldingNone",
                 [] { return None<>::Value.EqualsObject(Option<int>(None<>::Value)); }, true},
        BoolCase{"NoneObjectEqualsOptionHoldingValue", [] { return None<>::Value.EqualsObject(Option<int>(1)); },
                 false},
        BoolCase{"NoneObjectEqualsSome", [] { return None<>::Value.EqualsObject(Some(0)); }, false},
        BoolCase{"NoneObjectEqualsNull", [] { return None<>::Value.EqualsObject(nullptr); }, false},
        BoolCase{"NoneObjectEqualsPlainValue", [] { return None<>::Value.EqualsObject(0); }, false}),
    CaseName);

TEST(Option, ConvertsFromValuesAndFromNone) {
    Option<int> some = 5;
    Option<int> none = None<>::Value;
    // Only None means no value. A null pointer passed in is stored as the content, so IsNone stays
    // false.
    Option<BasePtr> absent(nullptr);
    EXPECT_FALSE(some.IsNone());
    EXPECT_TRUE(none.IsNone());
    EXPECT_FALSE(absent.IsNone()) << "an absent reference is a value";
    // A typed None has to turn into an empty option and not into a Some of a default value.
    EXPECT_TRUE(Option<int>(None<int>()).IsNone());
    EXPECT_EQ(static_cast<int>(Some(5)), 5);
}

TEST(Option, TextAndHashCode) {
    EXPECT_EQ(Some(5).ToString(), "Some(5)");
    // Null content has its own text, and the next line shows that a non-null pointer prints the
    // value it points to, not an address.
    EXPECT_EQ(Some(BasePtr()).ToString(), "Some(<null>)");
    EXPECT_EQ(Some(std::make_shared<int>(7)).ToString(), "Some(7)");
    EXPECT_EQ(Some(std::string("abc")).ToString(), "Some(abc)");
    EXPECT_EQ(None<int>().ToString(), "None");
    EXPECT_EQ(Option<int>(None<>::Value).ToString(), "None");
    EXPECT_EQ(None<>::Value.ToString(), "None");

    EXPECT_EQ(None<>::Value.HashCode(), 0u);
    EXPECT_EQ(None<std::string>().HashCode(), 0u);
    // A Some of null hashes to 0 just like None, so equal hash codes do not prove that two options
    // are equal.
    EXPECT_EQ(Some(BasePtr()).HashCode(), 0u);
    EXPECT_EQ(Some(5).HashCode(), std::hash<int>{}(5));
}

TEST(Option, MapCallsTheFunctionOnlyForSomeAndKeepsAbsentResults) {
    int calls = 0;
    auto addOne = [&](int v) {
        ++calls;
        return v + 1;
    };
    // Mapping a Some gives a Some directly, so the content can be read without first asking for
    // None.
    Some<int> mapped = Some(5).Map(addOne);
    EXPECT_EQ(mapped.Content(), 6);
    EXPECT_TRUE(None<int>().Map(addOne).IsNone());
    EXPECT_TRUE(Option<int>(None<>::Value).Map(addOne).IsNone());
    // Three maps ran but only the Some had content, so the function was called once.
    EXPECT_EQ(calls, 1);

    Option<BasePtr> toAbsent = Some(std::make_shared<Base>()).Map([](const BasePtr&) { return BasePtr(); });
    // Must hold before the next line dereferences the content pointer.
    ASSERT_FALSE(toAbsent.IsNone()) << "an absent result stays inside the Some";
    EXPECT_EQ(*toAbsent.TryGetContent(), nullptr);
}

TEST(Option, MapOptionalReturnsTheFunctionsOption) {
    // Gives None for odd input: 5 becomes None, while 4 becomes an option holding 2.
    auto half = [](int v) -> Option<int> {
        if (v % 2 != 0) return None<>::Value;
        return v / 2;
    };
    EXPECT_TRUE(Some(5).MapOptional(half).IsNone());
    // The function's option is returned as it is and not wrapped in a second one, so it compares
    // directly with 2.
    EXPECT_EQ(Some(4).MapOptional(half), 2);
    int calls = 0;
    EXPECT_TRUE(None<int>()
                    .MapOptional([&](int) {
                        // Must stay unreached: there is no content to pass in, and the count is
                        // checked to be 0 below.
                        ++calls;
                        return Some(1);
                    })
                    .IsNone());
    EXPECT_TRUE(Option<int>(None<>::Value).MapOptional(half).IsNone());
    EXPECT_EQ(calls, 0);
}

TEST(Option, ReduceGivesTheContentOrTheFallback) {
    int calls = 0;
    // A fallback can be a function as well as a value. The counter shows that it runs only when
    // there is no content.
    auto fallback = [&] {
        ++calls;
        return 7;
    };
    EXPECT_EQ(Some(5).Reduce(7), 5);
    EXPECT_EQ(None<int>().Reduce(7), 7);
    EXPECT_EQ(Option<int>(5).Reduce(fallback), 5);
    EXPECT_EQ(Some(5).Reduce(fallback), 5);
    // Both calls above had content, so the fallback has not run yet.
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(Option<int>(None<>::Value).Reduce(fallback), 7);
    EXPECT_EQ(calls, 1);
}

TEST(Option, OfTypeFollowsTheClassHierarchy) {
    auto derived = std::make_shared<Derived>();

    // The template argument names the class, not the pointer type, and the result holds a shared
    // pointer to that class.
    Option<DerivedPtr> down = Some(BasePtr(derived)).OfType<Derived>();
    ASSERT_FALSE(down.IsNone());
    // The same address shows that the cast shares the object and does not copy it.
    EXPECT_EQ(down.TryGetContent()->get(), derived.get());

    Option<DerivedPtr> wrongKind = Some(BasePtr(std::make_shared<Other>())).OfType<Derived>();
    // A wrong kind is not None here. Callers have to test the content for null as well, or they
    // would dereference a null pointer.
    ASSERT_FALSE(wrongKind.IsNone()) << "another subclass gives a Some of the absent reference";
    EXPECT_EQ(*wrongKind.TryGetContent(), nullptr);

    // The answer follows the declared types, not the object: going from Derived to Base gives
    // None, although a Derived object is also a Base.
    EXPECT_TRUE(Some(derived).OfType<Base>().IsNone()) << "Base does not derive from Derived";
    Option<BasePtr> same = Some(BasePtr(derived)).OfType<Base>();
    ASSERT_FALSE(same.IsNone());
    EXPECT_EQ(same.TryGetContent()->get(), derived.get());
    EXPECT_TRUE(None<BasePtr>().OfType<Derived>().IsNone());
    // Content that is no pointer to a class gives None as well.
    EXPECT_TRUE(Some(5).OfType<Base>().IsNone());
}

TEST(OptionDictionaryExtensions, TryGetValueFindsStoredValuesIncludingAbsentOnes) {
    std::map<std::string, BasePtr> table{{"set", std::make_shared<Base>()}, {"empty", nullptr}};
    EXPECT_EQ(OptionDictionaryExtensions::TryGetValue(table, "set"), table["set"]);
    Option<BasePtr> empty = OptionDictionaryExtensions::TryGetValue(table, std::string("empty"));
    // A key stored with a null value is found. Only a missing key gives None, which the last check
    // shows.
    ASSERT_FALSE(empty.IsNone());
    EXPECT_EQ(*empty.TryGetContent(), nullptr);
    EXPECT_TRUE(OptionDictionaryExtensions::TryGetValue(table, std::string("missing")).IsNone());
}

TEST(OptionEnumerableExtensions, FirstAndLastReadOnlyWhatTheyNeed) {
    const std::vector<int> none;
    EXPECT_TRUE(OptionEnumerableExtensions::FirstOrNone(none).IsNone());
    EXPECT_TRUE(OptionEnumerableExtensions::LastOrNone(none).IsNone());

    const std::vector<BasePtr> firstAbsent{nullptr, std::make_shared<Base>()};
    Option<BasePtr> first = OptionEnumerableExtensions::FirstOrNone(firstAbsent);
    ASSERT_FALSE(first.IsNone());
    EXPECT_EQ(*first.TryGetContent(), nullptr);

    int reads = 0;
    // Holds 1 to 5, since the upper bound 6 is left out.
    const CountedNumbers counted{&reads, 1, 6};
    EXPECT_EQ(OptionEnumerableExtensions::FirstOrNone(counted), 1);
    // Taking the first element must not read ahead, which matters for sequences that are costly to
    // read.
    EXPECT_EQ(reads, 1);

    int tests = 0;
    EXPECT_EQ(OptionEnumerableExtensions::FirstOrNone(counted,
                                                      [&](int v) {
                                                          // Called for 1, 2 and 3. The test v > 2 first holds
                                                          // at 3, so 4 and 5 are not tried.
                                                          ++tests;
                                                          return v > 2;
                                                      }),
              3);
    EXPECT_EQ(tests, 3) << "stops at the first match";
    EXPECT_TRUE(OptionEnumerableExtensions::FirstOrNone(counted, [](int v) { return v > 9; }).IsNone());

    // The searches above also read through this counter, so it has to start again from 0.
    reads = 0;
    EXPECT_EQ(OptionEnumerableExtensions::LastOrNone(counted), 5);
    // The last element is found by reading through from the front, so all five elements are read
    // once.
    EXPECT_EQ(reads, 5);
}

TEST(OptionEnumerableExtensions, SelectOptionalIsLazyAndRunsOncePerElementPerReading) {
    const std::vector<int> numbers{1, 2, 3, 4};
    int calls = 0;
    // Keeps even numbers times ten: 1 and 3 give None and are left out, while 2 and 4 give 20 and
    // 40.
    auto tenTimesEven = [&](int v) -> Option<int> {
        ++calls;
        if (v % 2 != 0) return None<>::Value;
        return v * 10;
    };
    auto selected = OptionEnumerableExtensions::SelectOptional(numbers, tenTimesEven);
    // Only the recipe exists so far, so side effects in the function have not happened yet.
    EXPECT_EQ(calls, 0) << "nothing runs before the result is read";

    std::vector<int> read;
    for (int v : selected) read.push_back(v);
    EXPECT_EQ(read, (std::vector<int>{20, 40}));
    // One call for each of the four elements, including the two that are left out.
    EXPECT_EQ(calls, 4);

    read.clear();
    for (int v : selected) read.push_back(v);
    EXPECT_EQ(read, (std::vector<int>{20, 40}));
    // Results are not kept between readings, so a function that is slow or has side effects runs
    // again for each loop.
    EXPECT_EQ(calls, 8) << "a second reading maps again";

    calls = 0;
    auto it = selected.begin();
    // Read twice on purpose: the iterator has to keep its current result and not map the element
    // again.
    EXPECT_EQ(*it, 20);
    EXPECT_EQ(*it, 20);
    // The function ran for 1, which gave None, and for 2, which gave 20. 3 and 4 have not been
    // touched.
    EXPECT_EQ(calls, 2) << "reading the first result maps only up to it, once";
}

TEST(OptionObjectExtensions, WhenAndNoneIfNull) {
    EXPECT_EQ(OptionObjectExtensions::When(3, true), 3);
    EXPECT_TRUE(OptionObjectExtensions::When(3, false).IsNone());
    // The condition can also be a function, which is given the value itself.
    EXPECT_EQ(OptionObjectExtensions::When(4, [](int v) { return v % 2 == 0; }), 4);
    EXPECT_TRUE(OptionObjectExtensions::When(3, [](int v) { return v % 2 == 0; }).IsNone());

    EXPECT_TRUE(OptionObjectExtensions::NoneIfNull(BasePtr()).IsNone());
    EXPECT_FALSE(OptionObjectExtensions::NoneIfNull(std::make_shared<Base>()).IsNone());
    // Zero is an ordinary value here and is not taken for null.
    EXPECT_EQ(OptionObjectExtensions::NoneIfNull(0), 0) << "a value type is always present";
}
