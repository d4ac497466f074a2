/*
 * Runs small hand-built scenes through the physics world and checks falling, freezing,
 * teleporting, waking and ray hits against figures worked out by hand. Most tests share a fixture
 * with a fresh world, a floor, unit crates and a clock that advances in steps of 0.02 s. A test
 * changes a transform, a body or a collider, steps the world where the simulation has to react,
 * and then reads the transform back or casts a ray. The last two tests do without the fixture: one
 * asks the type registry which fields data may set, the other builds a new world for each changed
 * field.
 */
#include "engine/physics/rigidbody.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/cylinder_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/sphere_collider.h"

namespace {

using dovo::Vec3;

// googletest builds a new fixture for each test, so bodies, step counts and the time scale never
// carry over from one test to the next. The log is shared by the whole process, which is why its
// echo is switched off again in every SetUp.
class Bodies : public ::testing::Test {
protected:
    void SetUp() override { dovo::Log::Get().SetEcho(false); }

    // The box is 1 m thick and centred at y = -0.5, so its top lies exactly at y = 0 and heights
    // in the tests can be read as heights above the ground. It has no rigidbody, so it counts as a
    // static collider.
    dovo::GameObject& Ground() {
        auto& go = world.CreateObject("Ground");
        go.transform().SetPosition({0, -0.5f, 0});
        go.AddComponent<dovo::BoxCollider>()->SetSize({200, 1, 200});
        return go;
    }
    // The collider keeps its default size, a cube of 1 m, so a crate at rest on the ground has its
    // centre at y = 0.5. The object belongs to the world; the reference returned is good only
    // while that object lives.
    dovo::Rigidbody& Crate(Vec3 at) {
        auto& go = world.CreateObject("Crate");
        go.transform().SetPosition(at);
        go.AddComponent<dovo::BoxCollider>();
        return *go.AddComponent<dovo::Rigidbody>();
    }
    // Adding 0.5 rounds to the nearest whole step, since a product such as 0.2 * 50 could
    // otherwise land just under 10 and lose a step in the cast. Seconds(0.02) is exactly one step,
    // and anything under 0.01 runs none.
    void Seconds(double s) {
        for (int i = 0; i < static_cast<int>(s * 50 + 0.5); ++i) world.Step(0.02);
    }
    dovo::PhysicsWorld& physics() { return dovo::PhysicsWorld::Of(world); }

    dovo::World world;
};

TEST_F(Bodies, FallsUnderGravityAndRestsOnTheGround) {
    Ground();
    auto& crate = Crate({0, 10, 0});
    Seconds(1);
    // Free fall: 10 - g/2 t^2, within a step's worth of integration error.
    EXPECT_NEAR(crate.transform().position().y, 10 - 0.5 * 9.81, 0.25);
    EXPECT_LT(crate.velocity().y, -9);
    // The drop from 10 to 0.5 takes about 1.4 s, so five seconds in all leave the crate time to
    // land and settle.
    Seconds(4);
    EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.05f);
}

TEST_F(Bodies, KinematicFreezesWhereItStandsUntilReleased) {
    auto& crate = Crate({0, 50, 0});
    // Gravity acts on y alone, so a sideways speed is what would show up in x if the body kept its
    // old motion through the freeze.
    crate.SetVelocity({3, 0, 0});
    Seconds(0.5);
    crate.SetKinematic(true);
    const Vec3 held = crate.transform().position();
    // Read before any further step: SetKinematic itself must clear the velocity, not the
    // simulation later on.
    EXPECT_EQ(crate.velocity(), Vec3(0, 0, 0));
    Seconds(2);
    EXPECT_EQ(crate.transform().position(), held);
    crate.SetKinematic(false);
    Seconds(0.02);
    // Released from rest: one step of gravity, no memory of the old speed.
    EXPECT_NEAR(crate.velocity().x, 0, 1e-4);
    EXPECT_LT(crate.transform().position().y, held.y);
}

TEST_F(Bodies, TheKinematicFieldWrittenDirectlyAlsoFreezes) {
    auto& crate = Crate({0, 50, 0});
    Seconds(0.5);
    // A plain write to the field calls no setter, so the body can only learn of it during a step.
    // That is why the position to hold is read after one more step and not right here.
    crate.isKinematic = true;
    Seconds(0.02);
    const Vec3 held = crate.transform().position();
    Seconds(1);
    EXPECT_EQ(crate.transform().position(), held);
}

TEST_F(Bodies, NothingMovesAtTimeScaleZeroAndAlmostNothingAtOneThousandth) {
    auto& crate = Crate({0, 50, 0});
    Seconds(0.2);
    const Vec3 before = crate.transform().position();
    // The step count is compared as well as the position, because a body could stay in place even
    // though steps were being run.
    const auto steps = physics().stepCount();
    world.time().timeScale = 0;
    for (int i = 0; i < 300; ++i) world.Step(1.0 / 60);
    EXPECT_EQ(crate.transform().position(), before);
    EXPECT_EQ(physics().stepCount(), steps);
    // The 0.01 s of game time gathered here is half of one 0.02 s physics step, so no step falls
    // due and the crate must not move at all, not even slightly.
    world.time().timeScale = 0.001;
    for (int i = 0; i < 600; ++i) world.Step(1.0 / 60);  // 10 s real = 0.01 s game
    EXPECT_EQ(physics().stepCount(), steps);
    EXPECT_EQ(crate.transform().position(), before);
}

TEST_F(Bodies, MovingTheTransformTeleportsTheBody) {
    auto& crate = Crate({0, 0, 0});
    // Without gravity the set velocity is the only thing that moves the crate, which makes the
    // place after the teleport exact to work out.
    crate.useGravity = false;
    crate.SetVelocity({5, 0, 0});
    Seconds(0.2);
    crate.transform().SetPosition({100, 20, -40});
    // At 5 m/s one step of 0.02 s covers 0.1 m, hence x = 100.1. A body that ignored the new
    // transform would be near x = 1 instead.
    Seconds(0.02);
    // One step on from the new place, at the old speed.
    EXPECT_NEAR(crate.transform().position().x, 100.1f, 1e-3f);
    EXPECT_NEAR(crate.transform().position().z, -40, 1e-3f);
    EXPECT_NEAR(crate.velocity().x, 5, 1e-3f);

    // A kinematic body has to take the pose set by code and keep it: 25 steps must not write an
    // older pose back over it, nor lose the turn.
    crate.SetKinematic(true);
    crate.transform().SetPositionAndRotation({-7, 3, 2}, dovo::QuatFromHeading(90));
    Seconds(0.5);
    EXPECT_EQ(crate.transform().position(), Vec3(-7, 3, 2));
    EXPECT_NEAR(crate.transform().heading(), 90, 1e-3f);
}

TEST_F(Bodies, InactiveBodyIsOutOfTheSimulation) {
    auto& crate = Crate({0, 50, 0});
    Seconds(0.2);
    crate.gameObject().SetActive(false);
    const Vec3 before = crate.transform().position();
    Seconds(1);
    EXPECT_EQ(crate.transform().position(), before);
    // The object still exists here; only its body has left the simulation, and activating the
    // object again must bring the body back.
    EXPECT_EQ(physics().bodyCount(), 0);
    crate.gameObject().SetActive(true);
    Seconds(0.2);
    EXPECT_LT(crate.transform().position().y, before.y);
}

// No step runs anywhere in this test, so the queries have to find colliders that were added or
// moved since the world was made.
TEST_F(Bodies, RaycastHitsSolidCollidersOnly) {
    Ground();
    auto& zone = world.CreateObject("Zone");
    zone.transform().SetPosition({0, 2, 0});
    auto* trigger = zone.AddComponent<dovo::BoxCollider>();
    trigger->SetTrigger(true);
    auto& ball = world.CreateObject("Ball");
    ball.transform().SetPosition({0, 5, 0});
    ball.AddComponent<dovo::SphereCollider>()->SetRadius(1);
    auto* body = ball.AddComponent<dovo::Rigidbody>();
    body->isKinematic = true;

    dovo::RaycastHit hit;
    // The ball's top is at 5 + 1 = 6, so a ray starting at 10 meets it after 4 m.
    ASSERT_TRUE(physics().Raycast({0, 10, 0}, {0, -1, 0}, 100, hit));
    EXPECT_NEAR(hit.distance, 4, 1e-3f);
    EXPECT_EQ(hit.rigidbody, body);
    EXPECT_EQ(hit.collider, ball.GetComponent<dovo::SphereCollider>());

    // The direction has length 2, yet the distance expected is 10 m and not 5: distances are in
    // metres whatever the length of the direction. The last argument leaves out the ball's body,
    // so the ray goes on down.
    ASSERT_TRUE(physics().Raycast({0, 10, 0}, {0, -2, 0}, 100, hit, body));
    EXPECT_NEAR(hit.distance, 10, 1e-3f);  // through the trigger to the ground's top
    EXPECT_EQ(hit.collider, world.FindByPath("Ground")->GetComponent<dovo::BoxCollider>());
    EXPECT_EQ(hit.rigidbody, nullptr);
    EXPECT_NEAR(hit.normal.y, 1, 1e-4f);

    // A reach of 3 m ends at y = 7, one metre short of the ball.
    EXPECT_FALSE(physics().Raycast({0, 10, 0}, {0, -1, 0}, 3, hit));
    // Moves by code are seen without a step.
    ball.transform().SetPosition({50, 5, 0});
    ASSERT_TRUE(physics().Raycast({0, 10, 0}, {0, -1, 0}, 100, hit));
    EXPECT_EQ(hit.rigidbody, nullptr);
}

// A city's statics arrive in one frame and settle into the broadphase's fixed tree, which is
// then built again; rays must still find each box, after more come and some go.
// Rays meet an upright cylinder on its curve and its ends, and miss it where its box would
// be: past the curve by a corner. A non-uniform scale widens it by its larger side.
TEST_F(Bodies, RaysMeetACylinderOnItsCurveAndItsEnds) {
    auto& post = world.CreateObject("Post");
    post.transform().SetPosition({0, 1, 0});  // 1 across, 2 high: from the ground to 2 m
    post.AddComponent<dovo::CylinderCollider>();
    // Each component of a unit normal at 45 degrees. The slanting ray starts 5 * sqrt(2), about
    // 7.07 m, from the axis and stops a radius of 0.5 before it. The ray past the corner runs 0.9
    // / sqrt(2), about 0.64 m, from the axis: outside the radius, but inside the 0.71 m reach of
    // the corner of a box of the same width. A ray starting inside reports distance 0 and a normal
    // against its own direction.
    const float r = std::sqrt(0.5f);
    const struct {
        const char* what;
        Vec3 from, dir;
        float distance;  // < 0: a miss
        Vec3 normal;
    } rays[] = {
        {"side", {-5, 1, 0}, {1, 0, 0}, 4.5f, {-1, 0, 0}},
        {"slanting side", {-5, 1, -5}, {1, 0, 1}, 5 * std::sqrt(2.0f) - 0.5f, {-r, 0, -r}},
        {"top", {0.2f, 5, 0}, {0, -1, 0}, 3, {0, 1, 0}},
        {"bottom", {0, -3, 0.3f}, {0, 1, 0}, 3, {0, -1, 0}},
        {"past the curve by a corner", {-5, 1, -4.1f}, {1, 0, 1}, -1, {}},
        {"over it", {-5, 2.2f, 0}, {1, 0, 0}, -1, {}},
        {"from inside", {0, 1, 0}, {1, 0, 0}, 0, {-1, 0, 0}},
    };
    for (const auto& ray : rays) {
        SCOPED_TRACE(ray.what);
        dovo::RaycastHit hit;
        const bool got = physics().Raycast(ray.from, ray.dir, 20, hit);
        ASSERT_EQ(got, ray.distance >= 0);
        if (!got) continue;
        EXPECT_NEAR(hit.distance, ray.distance, 1e-3f);
        EXPECT_LT(glm::length(hit.normal - ray.normal), 1e-3f);
    }
    post.transform().SetLocalScale({2, 1, 1});
    dovo::RaycastHit hit;
    // This ray runs along z, where the scale is still 1. Scaling each axis for itself would give a
    // hit at 4.5 m; taking the larger side makes the radius 1 m and the distance 5 - 1 = 4.
    ASSERT_TRUE(physics().Raycast({0, 1, -5}, {0, 0, 1}, 20, hit));
    EXPECT_NEAR(hit.distance, 4, 1e-3f) << "1 m round, by the wider x";
}

TEST_F(Bodies, RaysFindEveryOneOfThousandsOfStaticsLoadedAtOnce) {
    constexpr int kSide = 50;
    std::vector<dovo::GameObject*> boxes;
    // Boxes 2 m wide stand 4 m apart, fifty to a row, which leaves gaps of 2 m. Index 53, for
    // example, is at x = 12, z = 4, and index 2500 opens a new row at z = 200.
    const auto centre = [](int i) { return Vec3((i % kSide) * 4.0f, 0, (i / kSide) * 4.0f); };
    for (int i = 0; i < kSide * kSide; ++i) {
        auto& go = world.CreateObject("Box");
        go.transform().SetPosition(centre(i));
        go.AddComponent<dovo::BoxCollider>()->SetSize({2, 2, 2});
        boxes.push_back(&go);
    }
    const auto expectRays = [&](int first, int last, const char* when) {
        SCOPED_TRACE(when);
        // Going by sevens keeps the number of rays down and still reaches every column, as 7 and
        // 50 share no factor.
        for (int i = first; i < last; i += 7) {
            dovo::RaycastHit hit;
            const bool present = boxes[static_cast<std::size_t>(i)] != nullptr;
            ASSERT_EQ(physics().Raycast(centre(i) + Vec3(0, 10, 0), {0, -1, 0}, 20, hit), present)
                << "box " << i;
            if (present) {
                EXPECT_EQ(&hit.collider->gameObject(), boxes[static_cast<std::size_t>(i)]);
            }
            // Two metres to the side is the middle of the gap, 1 m from the nearest box, so a hit
            // here would mean a box is found where it does not stand.
            EXPECT_FALSE(physics().Raycast(centre(i) + Vec3(2, 10, 0), {0, -1, 0}, 20, hit));
        }
    };
    Seconds(0.2);
    expectRays(0, kSide * kSide, "loaded");
    for (int i = 0; i < kSide; ++i) {  // the first row goes, ten more come past the end
        world.Destroy(*boxes[static_cast<std::size_t>(i)]);
        // The null marks the box as gone: expectRays then wants a miss at its place and does not
        // touch the destroyed object.
        boxes[static_cast<std::size_t>(i)] = nullptr;
    }
    for (int i = 0; i < 10; ++i) {
        auto& go = world.CreateObject("Box");
        go.transform().SetPosition(centre(kSide * kSide + i));
        go.AddComponent<dovo::BoxCollider>()->SetSize({2, 2, 2});
        boxes.push_back(&go);
    }
    Seconds(0.2);
    expectRays(0, kSide * kSide + 10, "changed");
}

// Bodies in contact share an island: a resting crate wakes when another slides into it, and
// when a kinematic body pushes it.
TEST_F(Bodies, ACrateAtRestIsWokenByWhatRunsIntoIt) {
    Ground();
    // The two pairs run in lanes 10 m apart, so each crate can be woken only by its own partner.
    auto& hitBySlider = Crate({0, 0.5f, 0});
    auto& hitByPusher = Crate({0, 0.5f, 10});
    Seconds(4);  // long enough to fall asleep
    auto& slider = Crate({-6, 0.5f, 0});
    slider.SetVelocity({8, 0, 0});
    auto& pusher = Crate({-6, 0.5f, 10});
    pusher.SetKinematic(true);
    for (int i = 0; i < 100; ++i) {
        // Moves 0.08 m per step, which is 4 m/s. The pusher touches the crate once its centre
        // passes x = -1, at i = 63, and ends at x = 1.92, well past the crate's first place. The
        // same 100 steps give the slider its 2 s to arrive.
        pusher.transform().SetPosition({-6 + static_cast<float>(i) * 0.08f, 0.5f, 10});
        world.Step(0.02);
    }
    EXPECT_GT(hitBySlider.transform().position().x, 0.3f);
    EXPECT_GT(hitByPusher.transform().position().x, 0.3f);
}

// A bundle of parallel rays answers each ray as a ray of its own does: the nearest solid hit,
// through triggers, past the ignored body, from inside a box, or nothing.
TEST_F(Bodies, ParallelRaysAnswerAsSingleRays) {
    Ground();
    for (int i = 0; i < 6; ++i) {
        auto& post = world.CreateObject("Post");
        post.transform().SetPosition(
            {static_cast<float>(i) * 1.5f - 4, 1, 6 + static_cast<float>(i)});
        // Boxes and spheres take turns, so the bundle is compared on both shapes.
        if (i % 2)
            post.AddComponent<dovo::SphereCollider>()->SetRadius(0.6f);
        else
            post.AddComponent<dovo::BoxCollider>()->SetSize({1, 2, 1});
    }
    auto& zone = world.CreateObject("Zone");
    zone.transform().SetPosition({0, 1, 3});
    zone.AddComponent<dovo::BoxCollider>()->SetTrigger(true);
    auto& cart = world.CreateObject("Cart");
    cart.transform().SetPosition({2, 1, 2});
    cart.AddComponent<dovo::BoxCollider>();
    auto* cartBody = cart.AddComponent<dovo::Rigidbody>();
    cartBody->isKinematic = true;
    Seconds(0.1);

    std::vector<Vec3> origins;
    // Thirteen columns at three heights make 39 rays, and the one inside a post makes 40. Straight
    // rays at y = 3 pass above every post, whose tops are at 2 m or lower, so misses are compared
    // too.
    for (int x = -6; x <= 6; ++x)
        for (float y : {0.5f, 1.5f, 3.0f}) origins.push_back({static_cast<float>(x) * 0.7f, y, -1});
    origins.push_back({-4, 1, 6});  // inside the first post
    for (const dovo::Rigidbody* ignore : {static_cast<dovo::Rigidbody*>(nullptr), cartBody}) {
        for (const Vec3 direction : {Vec3(0, 0, 1), Vec3(0.3f, -0.2f, 1)}) {
            std::vector<std::optional<dovo::RaycastHit>> bundle;
            // The result holds one entry per origin in the same order, and an entry without a
            // value is a miss.
            physics().RaycastParallel(origins, direction, 12, bundle, ignore);
            ASSERT_EQ(bundle.size(), origins.size());
            int hits = 0;
            for (std::size_t i = 0; i < origins.size(); ++i) {
                SCOPED_TRACE("ray " + std::to_string(i));
                dovo::RaycastHit single;
                const bool hit = physics().Raycast(origins[i], direction, 12, single, ignore);
                ASSERT_EQ(bundle[i].has_value(), hit);
                if (!hit) continue;
                ++hits;
                EXPECT_EQ(bundle[i]->collider, single.collider);
                EXPECT_EQ(bundle[i]->rigidbody, single.rigidbody);
                EXPECT_FLOAT_EQ(bundle[i]->distance, single.distance);
                EXPECT_EQ(bundle[i]->normal, single.normal);
            }
            // Guards against an empty success: if both kinds of query missed everything, or hit
            // with every ray, the comparisons above would agree and prove little.
            EXPECT_GT(hits, 5);
            EXPECT_LT(hits, static_cast<int>(origins.size()));
        }
    }
}

TEST_F(Bodies, CollidersOnChildrenFormOneStaticCompoundOrOneBody) {
    auto& block = world.CreateObject("Block");
    for (int i = 0; i < 3; ++i) {
        auto& part = world.CreateObject("Part", &block.transform());
        part.transform().SetLocalPosition({static_cast<float>(i) * 10, 0, 0});
        part.AddComponent<dovo::BoxCollider>();
    }
    // Static colliders are counted one by one, so three parts under one parent give 3, and the
    // count must fall to 0 once a body above them takes them over.
    world.Step(0.02);
    EXPECT_EQ(physics().staticColliderCount(), 3);
    // Adding a body takes the colliders below it into the body.
    block.AddComponent<dovo::Rigidbody>()->useGravity = false;
    world.Step(0.02);
    EXPECT_EQ(physics().staticColliderCount(), 0);
    EXPECT_EQ(physics().bodyCount(), 1);
    dovo::RaycastHit hit;
    // x = 20 is the third part. The hit names the collider of that child, although the body sits
    // on the parent.
    ASSERT_TRUE(physics().Raycast({20, 10, 0}, {0, -1, 0}, 100, hit));
    EXPECT_EQ(hit.collider,
              block.transform().GetChild(2)->gameObject().GetComponent<dovo::BoxCollider>());
}

TEST_F(Bodies, ObjectsThatSurviveSceneLoadsKeepTheirBodies) {
    auto& kept = Crate({0, 50, 0});
    // Only this crate is carried over the unload; the second one is there to show that bodies of
    // the old scene do go, taking the count from 2 to 1.
    world.DontDestroyOnLoad(kept.gameObject());
    Crate({10, 50, 0});
    Seconds(0.2);
    EXPECT_EQ(physics().bodyCount(), 2);
    world.UnloadScene();
    Seconds(0.2);
    EXPECT_EQ(physics().bodyCount(), 1);
    const float y = kept.transform().position().y;
    Seconds(0.2);
    EXPECT_LT(kept.transform().position().y, y);  // still simulated
}

TEST_F(Bodies, NonPositiveMassIsRaisedWithAWarning) {
    auto& crate = Crate({0, 0, 0});
    crate.mass = 0;
    // Throws away what was logged so far, so that the lines counted below come from the steps
    // alone. Ten steps must give one warning, not one each.
    dovo::Log::Get().TakeCaptured();
    Seconds(0.2);
    const auto lines = dovo::Log::Get().TakeCaptured();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("physics: [Crate] mass"), std::string::npos);
    EXPECT_LT(crate.transform().position().y, 0);  // still a dynamic body
}

// Data names types and fields by these strings, so renaming one breaks this test. A further field
// does not, as only the listed ones are looked up.
TEST(PhysicsRegistry, ComponentsAreConfigurableFromData) {
    const struct {
        const char* type;
        std::vector<const char*> fields;
    } expected[] = {
        {"Rigidbody",
         {"mass", "isKinematic", "useGravity", "drag", "angularDrag", "friction", "centerOfMass"}},
        {"BoxCollider", {"enabled", "isTrigger", "center", "size"}},
        {"SphereCollider", {"enabled", "isTrigger", "center", "radius"}},
        {"CylinderCollider", {"enabled", "isTrigger", "center", "radius", "height"}},
    };
    for (const auto& e : expected) {
        const dovo::TypeInfo* type = dovo::Registry::Get().Find(e.type);
        ASSERT_NE(type, nullptr) << e.type;
        EXPECT_TRUE(type->create) << e.type;
        for (const char* f : e.fields) {
            const dovo::FieldInfo* field = type->FindField(f);
            ASSERT_NE(field, nullptr) << e.type << "." << f;
            EXPECT_TRUE(field->fromData) << e.type << "." << f;
        }
    }
}

}  // namespace

// Physics hears of field changes from the setters and of a part's scale from its body: the
// next step sees each, for a static collider and for a part of a body alike.
TEST(ColliderChanges, TheNextStepSeesEveryChangedFieldAndScale) {
    dovo::Log::Get().SetEcho(false);
    // The change is a plain function pointer, so the lambdas below cannot capture anything and
    // work only on the box handed to them.
    struct Case {
        const char* name;
        bool onBody;
        void (*change)(dovo::BoxCollider&);
        bool hitAfter;
    };
    // The ray comes down at x = 3, and a box of 1 m reaches only to 0.5. A size or scale of 8
    // stretches it to 4, and a centre of 3 puts it at 2.5 to 3.5, so each is then hit. The trigger
    // case widens the box first, so that being a trigger is the only reason left for a miss.
    const Case cases[] = {
        {"static size", false,
         [](dovo::BoxCollider& b) {
             b.SetSize({8, 1, 8});
         },
         true},
        {"static centre", false,
         [](dovo::BoxCollider& b) {
             b.SetCenter({3, 0, 0});
         },
         true},
        {"static trigger", false,
         [](dovo::BoxCollider& b) {
             b.SetSize({8, 1, 8});
             b.SetTrigger(true);
         },
         false},
        {"part size", true,
         [](dovo::BoxCollider& b) {
             b.SetSize({8, 1, 8});
         },
         true},
        {"part centre", true,
         [](dovo::BoxCollider& b) {
             b.SetCenter({3, 0, 0});
         },
         true},
        {"part scale", true,
         [](dovo::BoxCollider& b) {
             b.transform().SetLocalScale({8, 1, 8});
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dovo::World world;
        auto& cart = world.CreateObject("Cart");
        // Both objects exist in every case, and the one not under test stands 50 m away in z,
        // where it cannot catch the ray.
        cart.transform().SetPosition({0, 0, c.onBody ? 0.0f : 50.0f});
        cart.AddComponent<dovo::Rigidbody>()->isKinematic = true;
        auto& part = world.CreateObject("Part", &cart.transform());
        auto* partBox = part.AddComponent<dovo::BoxCollider>();
        auto& wall = world.CreateObject("Wall");
        wall.transform().SetPosition({0, 0, c.onBody ? 50.0f : 0.0f});
        auto* wallBox = wall.AddComponent<dovo::BoxCollider>();
        // Lets physics take in the box with its old values first. The miss that follows proves the
        // starting state, and the change then has to arrive as an update to a known collider.
        world.Step(0.02);
        dovo::PhysicsWorld& physics = dovo::PhysicsWorld::Of(world);
        dovo::RaycastHit hit;
        ASSERT_FALSE(physics.Raycast({3, 10, 0}, {0, -1, 0}, 20, hit));
        c.change(c.onBody ? *partBox : *wallBox);
        world.Step(0.02);
        EXPECT_EQ(physics.Raycast({3, 10, 0}, {0, -1, 0}, 20, hit), c.hitAfter);
    }
}
