// Transforms: local and world values through parents, angle conventions, the hierarchy.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace {

using dovo::Quat;
using dovo::Vec3;

constexpr float kEps = 1e-4f;

::testing::AssertionResult Near(const Vec3& actual, const Vec3& expected, float eps = kEps) {
    // Compares each component by itself; a NaN compares false and so fails.
    if (glm::all(glm::lessThanEqual(glm::abs(actual - expected), Vec3(eps))))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not (" << expected.x
           << ", " << expected.y << ", " << expected.z << ")";
}

// The same rotation (q and -q are one rotation).
::testing::AssertionResult SameRotation(const Quat& a, const Quat& b) {
    // The dot is the cosine of half the angle between the rotations, so the threshold below lets
    // about half a degree through. Normalizing first keeps a quaternion's length out of the
    // result.
    const float dot = std::abs(glm::dot(glm::normalize(a), glm::normalize(b)));
    if (dot > 1 - 1e-5f) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "rotations differ (|dot| = " << dot << ")";
}

// googletest builds a new fixture for each test, so each one starts with its own world and root
// list.
class Transforms : public ::testing::Test {
protected:
    // Without a parent the object becomes a root of the world. The world creates it, so the
    // returned reference must not be used once the object is destroyed.
    dovo::Transform& Make(const char* name, dovo::Transform* parent = nullptr) {
        return world.CreateObject(name, parent).transform();
    }
    dovo::World world;
};

TEST_F(Transforms, LocalAndWorldRoundTripUnderARotatedScaledParent) {
    auto& parent = Make("P");
    parent.SetPosition({1, 2, 3});
    parent.SetEulerAngles({0, 90, 0});
    parent.SetLocalScale({2, 1, 3});
    auto& child = Make("C", &parent);

    struct Case {
        Vec3 local, world;
    };
    // The parent scales first, then turns, then adds its position: local (1, 0, 0) becomes (2, 0,
    // 0), then (0, 0, -2), then (1, 2, 1).
    const Case cases[] = {
        {{0, 0, 0}, {1, 2, 3}},
        {{1, 0, 0}, {1, 2, 1}},  // x scaled by 2, then +x turns to -z
        {{0, 0, 1}, {4, 2, 3}},  // z scaled by 3, then +z turns to +x
        {{0, 5, 0}, {1, 7, 3}},
    };
    for (const auto& c : cases) {
        child.SetLocalPosition(c.local);
        EXPECT_TRUE(Near(child.position(), c.world));
        EXPECT_TRUE(Near(parent.TransformPoint(c.local), c.world));
        // Moves the child away first, so that the local value read below can only come from
        // SetPosition and not from the earlier SetLocalPosition.
        child.SetLocalPosition({9, 9, 9});
        child.SetPosition(c.world);
        EXPECT_TRUE(Near(child.localPosition(), c.local));
        EXPECT_TRUE(Near(parent.InverseTransformPoint(c.world), c.local));
    }

    // The parent's heading of 90 plus the local 90 gives 180.
    child.SetLocalEulerAngles({0, 90, 0});
    EXPECT_NEAR(child.heading(), 180, kEps);
    const Quat target = dovo::QuatFromEuler({10, 250, 30});
    child.SetRotation(target);
    EXPECT_TRUE(SameRotation(child.rotation(), target));
    // The parent's rotation stands on the left: the local rotation applies first, then the
    // parent's.
    EXPECT_TRUE(SameRotation(parent.rotation() * child.localRotation(), target));

    // Scales multiply component by component, (2, 1, 3) by (1, 2, 1), even though the child is
    // turned off the parent's axes by now.
    child.SetLocalScale({1, 2, 1});
    EXPECT_TRUE(Near(child.lossyScale(), {2, 2, 3}));
}

TEST_F(Transforms, HeadingIsTheTurnAboutTheVerticalWhateverThePitchOrRoll) {
    struct Case {
        Vec3 euler;
        float heading;
        Vec3 forward;
    };
    // Headings are read back from 0 up to 360, so a turn of -90 reads as 270.
    const Case cases[] = {
        {{0, 0, 0}, 0, {0, 0, 1}},
        {{0, 90, 0}, 90, {1, 0, 0}},
        {{0, 180, 0}, 180, {0, 0, -1}},
        {{0, -90, 0}, 270, {-1, 0, 0}},
        {{0, 45, 20}, 45, {std::sqrt(0.5f), 0, std::sqrt(0.5f)}},  // roll keeps forward
    };
    auto& t = Make("T");
    for (const auto& c : cases) {
        t.SetEulerAngles(c.euler);
        EXPECT_NEAR(t.heading(), c.heading, kEps) << c.euler.y;
        EXPECT_TRUE(Near(t.forward(), c.forward)) << c.euler.y;
    }
    t.SetEulerAngles({30, 45, 0});  // pitched down: the flattened direction still reads 45
    EXPECT_NEAR(t.heading(), 45, kEps);

    auto& parent = Make("P");
    parent.SetHeading(90);
    auto& child = Make("C", &parent);
    // SetHeading sets the world heading, so under a parent at 90 a heading of 120 leaves a local
    // turn of 30.
    child.SetHeading(120);
    EXPECT_NEAR(child.heading(), 120, kEps);
    EXPECT_NEAR(dovo::HeadingOf(child.localRotation()), 30, kEps);
    // A zero vector points nowhere; its heading is defined as 0 instead of becoming NaN.
    EXPECT_NEAR(dovo::HeadingOfDirection({0, 0, 0}), 0, kEps);
}

TEST(Euler, AnglesApplyZThenXThenY) {
    struct Case {
        Vec3 euler, in, out;
    };
    // The single-axis rows fix the sign of each turn and the last two fix the order. With (90, 90,
    // 0), forward pitches to (0, -1, 0), which the y turn leaves alone; with y first it would end
    // at (1, 0, 0).
    const Case cases[] = {
        {{0, 0, 90}, {1, 0, 0}, {0, 1, 0}},
        {{90, 0, 0}, {0, 0, 1}, {0, -1, 0}},  // positive x pitches forward down
        {{0, 90, 0}, {0, 0, 1}, {1, 0, 0}},
        {{90, 90, 0}, {0, 0, 1}, {0, -1, 0}},  // x before y
        {{90, 0, 90}, {1, 0, 0}, {0, 0, 1}},   // z before x
    };
    for (const auto& c : cases)
        EXPECT_TRUE(Near(dovo::QuatFromEuler(c.euler) * c.in, c.out))
            << c.euler.x << "," << c.euler.y << "," << c.euler.z;
}

TEST(Euler, RoundTripsToTheSameAnglesOrAtTheLockToTheSameRotation) {
    // Outside the lock the angles themselves come back. Pitch here stays within 0 to 80 or 280 to
    // 350, the two ranges on either side of level once negative pitch is read as 360 minus its
    // size.
    const Vec3 exact[] = {{0, 0, 0},   {10, 20, 30},   {350, 200, 5},     {45, 0, 0},
                          {0, 0, 270}, {80, 300, 100}, {280, 10, 359.5f}, {0, 359.99999f, 0}};
    for (const Vec3& e : exact) {
        Vec3 expected = e;
        if (expected.y > 359.999f) expected.y = 0;  // read back as 0, not 359.99999
        EXPECT_TRUE(Near(dovo::EulerFromQuat(dovo::QuatFromEuler(e)), expected, 1e-3f))
            << e.x << "," << e.y << "," << e.z;
    }
    // With pitch straight up or down, y and z turn about the same line, so many pairs give one
    // rotation and only the rotation can be compared.
    const Vec3 locked[] = {{90, 30, 0}, {90, 30, 40}, {270, 10, 20}, {-90, 0, 0}};
    for (const Vec3& e : locked) {
        const Quat q = dovo::QuatFromEuler(e);
        const Vec3 back = dovo::EulerFromQuat(q);
        EXPECT_TRUE(SameRotation(dovo::QuatFromEuler(back), q)) << e.x << "," << e.y << "," << e.z;
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0);
            // The bound is strict because a tiny negative angle plus 360 rounds to exactly 360 in
            // float, which must be read back as 0.
            EXPECT_LT(back[i], 360);
        }
    }
}

TEST_F(Transforms, SetParentKeepsTheWorldPlaceOrTheLocalValues) {
    auto& parent = Make("P");
    parent.SetPosition({1, 0, 0});
    parent.SetEulerAngles({0, 90, 0});
    parent.SetLocalScale({2, 2, 2});
    auto& child = Make("C");
    child.SetPosition({5, 0, 0});
    child.SetEulerAngles({0, 30, 0});

    // Keeping the world place rewrites the local values: the offset (4, 0, 0) turns back to (0, 0,
    // 4) and halves to (0, 0, 2), and the local scale becomes 0.5.
    child.SetParent(&parent, true);
    EXPECT_EQ(child.parent(), &parent);
    EXPECT_TRUE(Near(child.position(), {5, 0, 0}));
    EXPECT_NEAR(child.heading(), 30, kEps);
    EXPECT_TRUE(Near(child.lossyScale(), {1, 1, 1})) << "keeps its size in the world too";
    EXPECT_EQ(world.roots().size(), 1u);

    child.SetParent(nullptr, true);
    EXPECT_TRUE(Near(child.position(), {5, 0, 0}));
    EXPECT_TRUE(Near(child.localScale(), {1, 1, 1}));
    EXPECT_EQ(world.roots().size(), 2u);

    // Now the local values stay and the world place changes: (5, 0, 0) doubles to (10, 0, 0),
    // turns to (0, 0, -10) and moves by (1, 0, 0). The heading becomes 90 + 30.
    child.SetParent(&parent, false);
    EXPECT_TRUE(Near(child.localPosition(), {5, 0, 0}));
    EXPECT_TRUE(Near(child.position(), {1, 0, -10}));
    EXPECT_NEAR(child.heading(), 120, kEps);
}

TEST_F(Transforms, SetParentRefusesACycle) {
    dovo::Log::Get().SetEcho(false);
    // Empties the log first, so that the count at the end covers only this test's lines.
    dovo::Log::Get().TakeCaptured();
    auto& a = Make("A");
    auto& b = Make("B", &a);
    auto& c = Make("C", &b);
    // C is already below A through B, so this would close a loop, as would making A its own
    // parent. Both calls must leave the hierarchy unchanged, or walks up to the root would not
    // end.
    a.SetParent(&c);
    a.SetParent(&a);
    EXPECT_EQ(a.parent(), nullptr);
    EXPECT_EQ(c.parent(), &b);
    EXPECT_EQ(b.parent(), &a);
    EXPECT_EQ(a.root().Path(), "A");
    EXPECT_EQ(dovo::Log::Get().TakeCaptured().size(), 2u) << "each refusal is reported";
}

TEST_F(Transforms, FindFollowsPathsOfDirectChildren) {
    auto& root = Make("Root");
    auto& a = Make("A", &root);
    auto& b = Make("B", &a);
    auto& twin = Make("B", &a);
    EXPECT_EQ(root.Find("A"), &a);
    EXPECT_EQ(root.Find("A/B"), &b) << "the first of two with one name";
    // An empty path means the object itself, but an empty step inside a path, as in "A//B",
    // matches no child.
    EXPECT_EQ(root.Find(""), &root);
    EXPECT_EQ(root.Find("B"), nullptr) << "only direct children, step by step";
    EXPECT_EQ(root.Find("A/C"), nullptr);
    EXPECT_EQ(root.Find("A//B"), nullptr);
    // FindByPath takes its first step among the world's roots, while Find starts among the
    // children of the object it is called on.
    EXPECT_EQ(world.FindByPath("Root/A/B"), &b.gameObject());
    EXPECT_EQ(world.FindByPath("Root"), &root.gameObject());
    EXPECT_EQ(world.FindByPath("Nope/A"), nullptr);
    EXPECT_EQ(b.Path(), "Root/A/B");
    EXPECT_EQ(a.childCount(), 2);
    EXPECT_EQ(a.GetChild(1), &twin);
    EXPECT_EQ(a.GetChild(2), nullptr);
    EXPECT_EQ(twin.GetSiblingIndex(), 1);
    EXPECT_EQ(root.GetSiblingIndex(), 0);
    EXPECT_TRUE(b.IsChildOf(root));
    EXPECT_FALSE(root.IsChildOf(b));

    // Immediate destruction takes the child out of its parent's list without waiting for a Step,
    // so the second B is now the first match.
    world.DestroyImmediate(b.gameObject());
    EXPECT_EQ(root.Find("A/B"), &twin);
}

// The version covers whatever can change the child's world values: its own setters and those of
// its parents. Only growth is checked, so nothing may rely on the size of a step.
TEST_F(Transforms, VersionMovesWithTheTransformAndItsParents) {
    auto& parent = Make("P");
    auto& child = Make("C", &parent);
    auto& sibling = Make("S", &parent);
    const auto childBefore = child.version();
    sibling.SetLocalPosition({1, 0, 0});
    EXPECT_EQ(child.version(), childBefore) << "a sibling's move is not ours";
    parent.SetLocalPosition({0, 1, 0});
    EXPECT_GT(child.version(), childBefore);
    const auto afterParent = child.version();
    child.SetLocalEulerAngles({0, 10, 0});
    EXPECT_GT(child.version(), afterParent);
}

TEST_F(Transforms, MovingUnderAnInactiveParentDeactivates) {
    auto& off = Make("Off");
    off.gameObject().SetActive(false);
    auto& mover = Make("M");
    mover.SetParent(&off);
    // activeSelf is the object's own flag and activeInHierarchy also needs its parents to be
    // active. Reparenting therefore changes the second without touching the first, and leaving the
    // parent restores it.
    EXPECT_FALSE(mover.gameObject().activeInHierarchy());
    EXPECT_TRUE(mover.gameObject().activeSelf());
    mover.SetParent(nullptr);
    EXPECT_TRUE(mover.gameObject().activeInHierarchy());
}

}  // namespace
