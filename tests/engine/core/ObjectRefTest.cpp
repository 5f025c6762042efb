/*
 * Checks a typed object reference both directly and through its untyped base, which accepts an
 * object only if it has the reference's own type. Assignments made through either side show on the
 * other, while a copy goes its own way. When the target is destroyed, every reference to it reads
 * null after the frame ends.
 */
#include <gtest/gtest.h>

#include "common/SceneFixture.h"
#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"

namespace {

// A class may hold a reference to a type it only forward-declares (the service locator holds
// one per manager); merely declaring it must compile on every compiler we build with.
class Later;
// Constructor and destructor are only declared, so nothing here needs the complete type.
struct HoldsAReferenceToALaterType {
    HoldsAReferenceToALaterType();
    ~HoldsAReferenceToALaterType();
    engine::Ref<Later> later;
};

class Target : public engine::Component {
    JETLINE_COMPONENT("RefTarget")
};
class Other : public engine::Component {
    JETLINE_COMPONENT("RefOther")
};

class ObjectRefTest : public testing_support::SceneFixture {};

TEST_F(ObjectRefTest, TakesOnlyItsOwnTypeThroughTheUntypedSideAndReadsNullOnceFreed) {
    engine::GameObject* object = Make("holder");
    auto* target = object->AddComponent<Target>();
    auto* other = object->AddComponent<Other>();

    engine::Ref<Target> ref;
    engine::ObjectRefBase& untyped = ref;
    EXPECT_EQ(untyped.GetObject(), nullptr);
    // The text of a type name differs between compilers, so it is compared with typeid and not
    // with a literal.
    EXPECT_STREQ(untyped.TypeLabel(), typeid(Target).name());

    EXPECT_TRUE(untyped.SetObject(target));
    EXPECT_EQ(ref.Get(), target);
    EXPECT_EQ(untyped.GetObject(), static_cast<engine::Object*>(target));

    EXPECT_FALSE(untyped.SetObject(other)) << "another component type is refused";
    EXPECT_EQ(ref.Get(), target) << "and a refusal changes nothing";

    engine::Ref<Target> copy = ref;
    EXPECT_TRUE(untyped.SetObject(nullptr));
    EXPECT_FALSE(ref);
    EXPECT_EQ(copy.Get(), target) << "copies are independent";
    EXPECT_FALSE(static_cast<engine::ObjectRefBase&>(copy).SetObject(other)) << "a copy keeps its type";

    // Pointed at the target again so that both references are set when it dies; otherwise the null
    // check on this one would prove nothing.
    ref = target;
    engine::GameObject::Destroy(object);
    Frames(1);
    EXPECT_EQ(ref.Get(), nullptr);
    EXPECT_EQ(copy.Get(), nullptr);
    EXPECT_EQ(untyped.GetObject(), nullptr);
}

}  // namespace
