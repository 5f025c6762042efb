/*
 * Checks the boolean and null-check helpers by recording which of their callbacks ran. A table of
 * cases calls one helper each with a fresh Branch, whose two callbacks leave a letter in a string
 * that is compared with the expected one. A last test uses the engine fixture to show that a
 * destroyed engine object still counts as present while a shared pointer holds it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "common/SceneFixture.h"
#include "kit/Core/Extensions/BooleanExtensions.h"
#include "kit/Core/Extensions/ObjectExtensions.h"

using OrvikGameKit::Extensions::BooleanExtensions;
using OrvikGameKit::Extensions::ObjectExtensions;

namespace {

// Which callback ran: "t", "f" or "" (none).
struct Branch {
    // Letters are appended, not assigned, so a callback run twice reads "tt" and both branches
    // running reads "tf" or "ft"; either fails the comparison.
    std::string taken;
    auto True() {
        return [this] { taken += "t"; };
    }
    auto False() {
        return [this] { taken += "f"; };
    }
};

struct BranchCase {
    const char* name;
    // A plain function pointer, which a lambda converts to only if it captures nothing; the Branch
    // is therefore passed in as an argument.
    void (*run)(Branch&);
    const char* taken;
};

}  // namespace

class BranchExtensions : public ::testing::TestWithParam<BranchCase> {};

TEST_P(BranchExtensions, RunsExactlyTheChosenCallback) {
    Branch branch;
    GetParam().run(branch);
    EXPECT_EQ(branch.taken, GetParam().taken);
}

// The present cases point to an int of value 0, so it is the pointer that decides, not what it
// points to. The last argument names each case, and those names must be unique within the suite.
INSTANTIATE_TEST_SUITE_P(
    Cases, BranchExtensions,
    ::testing::Values(
        BranchCase{"IfTrue", [](Branch& b) { BooleanExtensions::If(true, b.True()); }, "t"},
        BranchCase{"IfFalse", [](Branch& b) { BooleanExtensions::If(false, b.True()); }, ""},
        BranchCase{"IfNotTrue", [](Branch& b) { BooleanExtensions::IfNot(true, b.True()); }, ""},
        BranchCase{"IfNotFalse", [](Branch& b) { BooleanExtensions::IfNot(false, b.True()); }, "t"},
        BranchCase{"IfOrElseTrue", [](Branch& b) { BooleanExtensions::IfOrElse(true, b.True(), b.False()); }, "t"},
        BranchCase{"IfOrElseFalse", [](Branch& b) { BooleanExtensions::IfOrElse(false, b.True(), b.False()); }, "f"},
        BranchCase{"IfNotOrElseFalse", [](Branch& b) { BooleanExtensions::IfNotOrElse(false, b.True(), b.False()); },
                   "t"},
        BranchCase{"IfNotOrElseTrue", [](Branch& b) { BooleanExtensions::IfNotOrElse(true, b.True(), b.False()); },
                   "f"},
        BranchCase{"NotNullPresent", [](Branch& b) { ObjectExtensions::NotNull(std::make_shared<int>(), b.True()); },
                   "t"},
        BranchCase{"NotNullAbsent", [](Branch& b) { ObjectExtensions::NotNull(std::shared_ptr<int>(), b.True()); },
                   ""},
        BranchCase{"NotNullOrElseAbsent",
                   [](Branch& b) { ObjectExtensions::NotNullOrElse(static_cast<int*>(nullptr), b.True(), b.False()); },
                   "f"},
        BranchCase{"NullAbsent", [](Branch& b) { ObjectExtensions::Null(std::shared_ptr<int>(), b.True()); }, "t"},
        BranchCase{"NullPresent", [](Branch& b) { ObjectExtensions::Null(std::make_shared<int>(), b.True()); }, ""},
        BranchCase{"NullOrElseAbsent",
                   [](Branch& b) { ObjectExtensions::NullOrElse(std::shared_ptr<int>(), b.True(), b.False()); }, "t"},
        BranchCase{"NullOrElsePresent",
                   [](Branch& b) { ObjectExtensions::NullOrElse(std::make_shared<int>(), b.True(), b.False()); },
                   "f"}),
    [](const auto& info) { return std::string(info.param.name); });

class ObjectExtensionsInEngine : public testing_support::SceneFixture {};

TEST_F(ObjectExtensionsInEngine, ADestroyedButHeldEngineObjectCountsAsPresent) {
    engine::GameObject* object = Make("Doomed");
    // Shared ownership keeps the object's memory alive past its destruction, so IsDestroyed can
    // still be read after the frame.
    std::shared_ptr<engine::Object> held = object->shared_from_this();
    engine::GameObject::Destroy(object);
    Frames(1);
    ASSERT_TRUE(held->IsDestroyed());
    Branch branch;
    // The pointer is not null although the object is destroyed, so the first callback runs. Code
    // that needs a live object has to test IsDestroyed itself.
    ObjectExtensions::NotNullOrElse(held, branch.True(), branch.False());
    EXPECT_EQ(branch.taken, "t");
}
