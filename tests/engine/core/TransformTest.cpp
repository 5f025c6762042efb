#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/string_cast.hpp>

#include "common/SceneFixture.h"

namespace {

class TransformTest : public testing_support::SceneFixture {};

const glm::quat TILT{0.8f, 0.0f, 0.0f, 0.6f};

void ExpectNear(const glm::vec3& actual, const glm::vec3& expected) {
    EXPECT_LT(glm::length(actual - expected), 1e-4f) << glm::to_string(actual) << " vs " << glm::to_string(expected);
}

TEST_F(TransformTest, WorldValuesComposeThroughTheParentChain) {
    auto& parent = Make("Parent")->GetTransform();
    auto& child = Make("Child", &parent.GetGameObject())->GetTransform();
    parent.SetLocalPosition({10, 0, 0});
    parent.SetLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    parent.SetLocalScale({2, 2, 2});
    child.SetLocalPosition({0, 0, 1});

    // (0,0,1) scaled by 2 is (0,0,2); a quarter turn about y takes +z to +x.
    ExpectNear(child.Position(), {12, 0, 0});
    ExpectNear(child.Forward(), {1, 0, 0});
    ExpectNear(child.LossyScale(), {2, 2, 2});
    ExpectNear(child.InverseTransformPoint(child.Position()), {0, 0, 0});

    child.SetPosition({10, 0, 4});
    ExpectNear(child.LocalPosition(), {-2, 0, 0});
}

TEST_F(TransformTest, ReparentingKeepsTheWorldPoseUnlessAskedNotTo) {
    auto& a = Make("A")->GetTransform();
    auto& b = Make("B")->GetTransform();
    auto& item = Make("Item")->GetTransform();
    a.SetLocalPosition({5, 0, 0});
    b.SetLocalPosition({0, 3, 0});
    item.SetLocalPosition({1, 1, 1});

    item.SetParent(&a);
    ExpectNear(item.Position(), {1, 1, 1});
    ExpectNear(item.LocalPosition(), {-4, 1, 1});
    item.SetParent(&b, false);
    ExpectNear(item.LocalPosition(), {-4, 1, 1});
    ExpectNear(item.Position(), {-4, 4, 1});
    EXPECT_EQ(a.ChildCount(), 0u);
    EXPECT_EQ(b.GetChild(0), &item);
}

TEST_F(TransformTest, RefusesToMakeACycle) {
    auto& a = Make("A")->GetTransform();
    auto& b = Make("B", &a.GetGameObject())->GetTransform();
    a.SetParent(&b);
    EXPECT_EQ(a.Parent(), nullptr);
    EXPECT_EQ(b.Parent(), &a);
}

TEST_F(TransformTest, ChangedFlagFollowsChangesOfTheObjectAndItsAncestors) {
    auto& parent = Make("P")->GetTransform();
    auto& child = Make("C", &parent.GetGameObject())->GetTransform();
    parent.SetHasChanged(false);
    child.SetHasChanged(false);
    parent.SetLocalPosition({0, 1, 0});
    EXPECT_TRUE(child.HasChanged());
    child.SetHasChanged(false);
    child.Position();  // reading changes nothing
    EXPECT_FALSE(child.HasChanged());
}

// World values read after every kind of change higher up the chain, each read once before the
// change so a stale cache would show: the grandchild must always match the chain's product.
// The pose and the matrix are cached apart, so the reads before the change are varied too.
TEST_F(TransformTest, WorldReadsFollowEveryChangeOfAnAncestor) {
    struct Case {
        const char* what;
        std::function<void(engine::Transform& root, engine::Transform& middle, engine::Transform& other)> change;
    };
    const std::vector<Case> cases = {
        {"root moved", [](auto& root, auto&, auto&) { root.SetLocalPosition({3, 0, 7}); }},
        {"root turned", [](auto& root, auto&, auto&) { root.SetLocalEulerAngles({0, 90, 0}); }},
        {"middle scaled", [](auto&, auto& middle, auto&) { middle.SetLocalScale({2, 3, 4}); }},
        {"middle placed in world", [](auto&, auto& middle, auto&) { middle.SetPosition({-5, 1, 2}); }},
        {"middle rotated in world",
         [](auto&, auto& middle, auto&) { middle.SetRotation(glm::angleAxis(1.0f, glm::vec3(1, 0, 0))); }},
        {"middle moved under another parent, local pose kept",
         [](auto&, auto& middle, auto& other) { middle.SetParent(&other, false); }},
        {"middle given a whole local pose", [](auto&, auto& m, auto&) { m.SetLocalPose({2, -1, 0}, TILT, {1, 1, 2}); }},
    };
    enum Read { POSE, MATRIX, ALL };
    const char* const readNames[] = {", pose read before", ", matrix read before", ", all read before"};
    for (const Case& c : cases) {
        for (Read read : {POSE, MATRIX, ALL}) {
            SCOPED_TRACE(std::string(c.what) + readNames[read]);
            auto& root = Make("Root")->GetTransform();
            auto& middle = Make("Middle", &root.GetGameObject())->GetTransform();
            auto& leaf = Make("Leaf", &middle.GetGameObject())->GetTransform();
            auto& other = Make("Other")->GetTransform();
            root.SetLocalPosition({1, 2, 3});
            middle.SetLocalRotation(glm::angleAxis(0.5f, glm::vec3(0, 1, 0)));
            leaf.SetLocalPosition({0, 0, 2});
            other.SetLocalPosition({0, 10, 0});
            if (read != MATRIX) (void)leaf.Position(), (void)leaf.Rotation(), (void)leaf.LossyScale();
            if (read != POSE) (void)leaf.WorldToLocalMatrix();

            c.change(root, middle, other);

            const engine::Transform* parent = leaf.Parent();
            const glm::mat4 chain =
                parent->Parent()->LocalToWorldMatrix() * glm::translate(glm::mat4(1.0f), parent->LocalPosition()) *
                glm::mat4_cast(parent->LocalRotation()) * glm::scale(glm::mat4(1.0f), parent->LocalScale());
            const glm::vec3 expected = glm::vec3(chain * glm::vec4(leaf.LocalPosition(), 1.0f));
            ExpectNear(leaf.Position(), expected);
            ExpectNear(glm::vec3(leaf.LocalToWorldMatrix()[3]), expected);
            ExpectNear(leaf.InverseTransformPoint(expected), {0, 0, 0});
            ExpectNear(leaf.Forward(), glm::normalize(glm::vec3(chain * glm::vec4(0, 0, 1, 0))));
            ExpectNear(leaf.LossyScale(), parent->Parent()->LossyScale() * parent->LocalScale());
        }
    }
}

// The hose sets all three local values of each segment every frame in one call: it must leave
// exactly what the three setters leave, and flag the change down the subtree the same way.
TEST_F(TransformTest, ALocalPoseSetAtOnceIsTheThreeSettersInOne) {
    auto& byThree = Make("ByThree")->GetTransform();
    auto& atOnce = Make("AtOnce")->GetTransform();
    auto& child = Make("Child", &atOnce.GetGameObject())->GetTransform();
    (void)child.Position();
    const std::uint32_t version = child.WorldVersion();
    child.SetHasChanged(false);
    const glm::vec3 position{1.5f, -2, 0.25f};
    const glm::quat turn{0.9f, 0.1f, -0.3f, 0.2f};  // not unit length: both normalise it
    const glm::vec3 scale{0.1f, 0.85f, 0.1f};
    byThree.SetLocalEulerAngles({0, 45, 0});
    atOnce.SetLocalEulerAngles({0, 45, 0});
    byThree.SetLocalPosition(position);
    byThree.SetLocalRotation(turn);
    byThree.SetLocalScale(scale);
    atOnce.SetLocalPose(position, turn, scale);
    EXPECT_EQ(atOnce.LocalPosition(), byThree.LocalPosition());
    EXPECT_EQ(atOnce.LocalRotation(), byThree.LocalRotation());
    EXPECT_EQ(atOnce.LocalScale(), byThree.LocalScale());
    EXPECT_EQ(atOnce.LocalEulerAngles(), byThree.LocalEulerAngles());
    EXPECT_EQ(atOnce.LocalToWorldMatrix(), byThree.LocalToWorldMatrix());
    EXPECT_TRUE(child.HasChanged());
    EXPECT_NE(child.WorldVersion(), version);
    ExpectNear(child.Position(), position);
}


// The uncached answer: the chain's product, walked up from the transform.
glm::mat4 ChainMatrix(const engine::Transform& t) {
    glm::mat4 m(1.0f);
    for (const engine::Transform* at = &t; at; at = at->Parent()) {
        m = glm::translate(glm::mat4(1.0f), at->LocalPosition()) * glm::mat4_cast(at->LocalRotation()) *
            glm::scale(glm::mat4(1.0f), at->LocalScale()) * m;
    }
    return m;
}

// Changes come one after another, most of them with nothing read in between (a runner moves
// every frame; nobody reads its model's parts headless), and a read of one part at one depth
// comes between some: every later read, of any part at any depth, must still give the chain's
// product, and the changed flag and the change count must still say so where they were reset.
// A turn is the setter with the product renormalised, to the bit, whether the transform turned
// just before stood and turned alike (its result is kept for the next) or not; and the change
// reaches the children as a turn does.
TEST_F(TransformTest, TurningByIsSettingTheRenormalisedProductBitForBit) {
    const glm::quat step = glm::angleAxis(glm::radians(0.7f), glm::vec3(0, 1, 0));
    const glm::quat other = glm::angleAxis(glm::radians(1.3f), glm::vec3(0, 1, 0));
    const std::vector<std::pair<float, glm::quat>> turns = {
        {0.0f, step}, {0.0f, step}, {40.0f, step}, {0.0f, step}, {0.0f, other}, {40.0f, step}};
    auto& parent = Make("Parent")->GetTransform();
    auto& child = Make("Child", &parent.GetGameObject())->GetTransform();
    child.SetLocalPosition({1, 0, 0});
    auto& byHand = Make("ByHand")->GetTransform();
    for (int frame = 0; frame < 3; ++frame) {
        for (const auto& [start, turn] : turns) {
            SCOPED_TRACE(start);
            parent.SetLocalEulerAngles({0, start + 10.0f * frame, 0});
            byHand.SetLocalRotation(glm::normalize(parent.LocalRotation() * turn));
            (void)child.Position();
            parent.TurnLocalBy(turn);
            EXPECT_EQ(std::memcmp(&parent.LocalRotation(), &byHand.LocalRotation(), sizeof(glm::quat)), 0)
                << glm::to_string(parent.LocalRotation()) << " vs " << glm::to_string(byHand.LocalRotation());
            const glm::vec3 expected = byHand.LocalRotation() * glm::vec3(1, 0, 0);
            EXPECT_NEAR(glm::distance(child.Position(), expected), 0.0f, 1e-6f) << "the child turns with it";
        }
    }
}

TEST_F(TransformTest, ChangesInARowWithPartialReadsBetweenLeaveNoStaleValueBehind) {
    auto& root = Make("Root")->GetTransform();
    auto& middle = Make("Middle", &root.GetGameObject())->GetTransform();
    auto& leaf = Make("Leaf", &middle.GetGameObject())->GetTransform();
    auto& twig = Make("Twig", &leaf.GetGameObject())->GetTransform();
    leaf.SetLocalPosition({0, 0, 2});
    twig.SetLocalPosition({1, 0, 0});
    engine::Transform* const all[] = {&root, &middle, &leaf, &twig};
    using Step = std::function<void()>;
    const std::vector<std::pair<const char*, Step>> steps = {
        {"root moved", [&] { root.SetLocalPosition({3, 0, 7}); }},
        {"root moved again", [&] { root.SetLocalPosition({3, 0, 8}); }},
        {"middle's matrix read", [&] { (void)middle.LocalToWorldMatrix(); }},
        {"root moved a third time", [&] { root.SetLocalPosition({3, 1, 8}); }},
        {"twig's rotation read", [&] { (void)twig.Rotation(); }},
        {"root moved once more", [&] { root.SetLocalPosition({2, 1, 8}); }},
        {"root turned", [&] { root.SetLocalEulerAngles({0, 90, 0}); }},
        {"leaf's scale read", [&] { (void)leaf.LossyScale(); }},
        {"middle scaled", [&] { middle.SetLocalScale({2, 1, 3}); }},
        {"root moved after the scale", [&] { root.SetLocalPosition({0, 0, 1}); }},
        {"leaf's flag cleared", [&] { leaf.SetHasChanged(false); }},
        {"root moved with the flag cleared below", [&] { root.SetLocalPosition({0, 0, 2}); }},
        {"middle turned in world", [&] { middle.SetRotation(TILT); }},
        {"root given a whole pose", [&] { root.SetLocalPose({5, 5, 5}, TILT, {1, 2, 1}); }},
    };
    for (const auto& [what, step] : steps) {
        SCOPED_TRACE(what);
        step();
        if (std::string_view(what) == "leaf's flag cleared") {
            EXPECT_FALSE(leaf.HasChanged());
            continue;
        }
        if (std::string_view(what) == "root moved with the flag cleared below") {
            EXPECT_TRUE(leaf.HasChanged());
            EXPECT_TRUE(twig.HasChanged());
        }
    }
    // The twig's count is read with its pose, as a volume's bounds are: moves after that show.
    for (int reread = 0; reread < 2; ++reread) {
        for (const engine::Transform* t : all) {
            SCOPED_TRACE(t->GetGameObject().Name());
            const glm::mat4 chain = ChainMatrix(*t);
            ExpectNear(glm::vec3(t->LocalToWorldMatrix()[3]), glm::vec3(chain[3]));
            ExpectNear(t->Position(), glm::vec3(chain[3]));
            ExpectNear(t->Forward(), glm::normalize(glm::vec3(chain * glm::vec4(0, 0, 1, 0))));
            ExpectNear(t->InverseTransformPoint(glm::vec3(chain[3])), {0, 0, 0});
        }
        const std::uint32_t seen = twig.WorldVersion();
        root.SetLocalPosition({1, 2, 3 + reread});
        root.SetLocalPosition({1, 2, 4 + reread});
        EXPECT_NE(twig.WorldVersion(), seen);
    }
}

// What the world matrix was always made of: translate * rotate * scale, under the parent's,
// and the world position the parent's matrix times the local one.
// The game's saves and states depend on every bit of it, so the cache's faster product must
// give exactly glm's, signed zeros, tiny and huge values, infinities and NaNs included.
TEST_F(TransformTest, WorldMatrixAndPositionAreGlmsProductsBitForBit) {
    struct Pose {
        glm::vec3 position;
        glm::quat rotation;
        glm::vec3 scale;
    };
    constexpr float INF = std::numeric_limits<float>::infinity();
    constexpr float TINY = 1e-40f;  // below the normal range
    const std::vector<std::pair<const char*, Pose>> poses = {
        {"identity", {{0, 0, 0}, {1, 0, 0, 0}, {1, 1, 1}}},
        {"negative zeros", {{-0.0f, 0.0f, -0.0f}, {1, -0.0f, 0.0f, -0.0f}, {-0.0f, 1, -1}}},
        {"turned and mirrored", {{10, -2.5f, 7}, TILT, {-2, 0.5f, 3}}},
        {"a quarter turn", {{0.1f, 0.2f, 0.3f}, glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)), {1, 1, 1}}},
        {"odd turn", {{1e6f, -3e-7f, 12345.678f}, glm::quat(0.3f, -0.5f, 0.7f, 0.1f), {0.001f, 1000, 7}}},
        {"tiny values", {{TINY, -TINY, 0}, glm::quat(1, TINY, 0, -TINY), {TINY, 1, 1}}},
        {"infinite position", {{INF, 0, -1}, {1, 0, 0, 0}, {1, 2, 3}}},
        {"no number in the scale", {{1, 2, 3}, TILT, {std::nanf(""), 1, 1}}},
    };
    auto localOf = [](const engine::Transform& t) {
        return glm::translate(glm::mat4(1.0f), t.LocalPosition()) * glm::mat4_cast(t.LocalRotation()) *
               glm::scale(glm::mat4(1.0f), t.LocalScale());
    };
    for (const auto& [parentName, parentPose] : poses) {
        for (const auto& [childName, childPose] : poses) {
            SCOPED_TRACE(std::string(childName) + " under " + parentName);
            auto& parent = Make("Parent")->GetTransform();
            auto& child = Make("Child", &parent.GetGameObject())->GetTransform();
            parent.SetLocalPose(parentPose.position, parentPose.rotation, parentPose.scale);
            child.SetLocalPose(childPose.position, childPose.rotation, childPose.scale);
            // Read, then the parent moves (the child's own part is kept), then the child turns.
            const std::vector<std::pair<const char*, std::function<void()>>> changes = {
                {"as set", [] {}},
                {"parent moved", [&] { parent.SetLocalPosition(parent.LocalPosition() + glm::vec3(0.5f, -2, 3)); }},
                {"child turned", [&] { child.SetLocalRotation(child.LocalRotation() * TILT); }},
            };
            for (const auto& [change, apply] : changes) {
                SCOPED_TRACE(change);
                apply();
                const glm::mat4 parentWorld = localOf(parent);
                const glm::mat4 childWorld = parentWorld * localOf(child);
                EXPECT_EQ(std::memcmp(&parent.LocalToWorldMatrix(), &parentWorld, sizeof(glm::mat4)), 0)
                    << glm::to_string(parent.LocalToWorldMatrix()) << " vs " << glm::to_string(parentWorld);
                EXPECT_EQ(std::memcmp(&child.LocalToWorldMatrix(), &childWorld, sizeof(glm::mat4)), 0)
                    << glm::to_string(child.LocalToWorldMatrix()) << " vs " << glm::to_string(childWorld);
                const glm::vec3 position = glm::vec3(parentWorld * glm::vec4(child.LocalPosition(), 1.0f));
                EXPECT_EQ(std::memcmp(&child.Position(), &position, sizeof(glm::vec3)), 0)
                    << glm::to_string(child.Position()) << " vs " << glm::to_string(position);
            }
        }
    }
}

}  // namespace
