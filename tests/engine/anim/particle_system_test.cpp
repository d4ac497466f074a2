/*
 * Checks how many particles a ParticleSystem emits, where they start and when they die, by
 * stepping a world in frames of 1/64 s. Make loads the JSON fields into a detached object at (10,
 * 0, 5) and then places it, so the system wakes with its data in force. Tests of timing use Run,
 * while tests of shape and seed call Emit and look at the particles before any frame has moved
 * them. Most share the fixture's world; the seed test makes a fresh one for each sample.
 */
#include "engine/anim/particle_system.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "load_fields.h"

namespace dovo {
namespace {

using nlohmann::json;

constexpr double kFrame = 1.0 / 64;

class ParticleSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::Get().SetEcho(false);
        Log::Get().TakeCaptured();
    }
    // A pickup point at (10, 0, 5) with a particle system filled from data before it wakes.
    ParticleSystem& Make(const json& data, World& world, const char* name = "Point") {
        // The name is more than a label: without a seed field it decides which random particles
        // come out. It also appears in the warnings.
        GameObject& go = world.CreateDetached(name);
        go.transform().SetLocalPosition({10, 0, 5});
        auto* ps = go.AddComponent<ParticleSystem>();
        test::LoadFields(*ps, data);
        world.Place(go, nullptr);
        return *ps;
    }
    ParticleSystem& Make(const json& data) { return Make(data, world_); }
    void Run(double seconds, World& world) {
        for (long i = std::lround(seconds / kFrame); i > 0; --i) world.Step(kFrame);
    }
    void Run(double seconds) { Run(seconds, world_); }

    World world_;
};

TEST_F(ParticleSystemTest, EmitsAtItsRateAndDiesOutAfterStop) {
    ParticleSystem& ps = Make({{"emissionRate", 10}, {"lifetime", 0.5}});
    EXPECT_TRUE(ps.isPlaying());
    Run(1);
    EXPECT_EQ(ps.emittedCount(), 10u);
    // At 10 per second for 1 s, ten are emitted, and a lifetime of 0.5 s leaves the last five.
    EXPECT_EQ(ps.particleCount(), 5);  // the older half has lived its 0.5 s
    for (const Particle& p : ps.particles()) EXPECT_LT(p.age, 0.5f);

    ps.Stop();
    EXPECT_FALSE(ps.isPlaying());
    Run(0.25);
    EXPECT_EQ(ps.emittedCount(), 10u);
    EXPECT_GT(ps.particleCount(), 0);  // the live ones go on
    // Together with the 0.25 s above this makes 0.5 s since Stop, a full lifetime, so even the
    // youngest particle is gone.
    Run(0.25);
    EXPECT_EQ(ps.particleCount(), 0);

    ps.Play();
    Run(1);
    // The count runs on across Stop and Play: 10 from before plus 10 from this second.
    EXPECT_EQ(ps.emittedCount(), 20u);
}

TEST_F(ParticleSystemTest, WaitsForPlayHoldsAtTimeScaleZeroAndKeepsToItsCap) {
    ParticleSystem& ps =
        Make({{"playOnAwake", false}, {"emissionRate", 100}, {"maxParticles", 30}});
    Run(1);
    EXPECT_EQ(ps.emittedCount(), 0u);
    ps.Play();
    world_.time().timeScale = 0;
    Run(1);
    EXPECT_EQ(ps.emittedCount(), 0u);
    world_.time().timeScale = 1;
    // One second at 100 per second would give 100 particles, so it is the cap of 30 that limits
    // the count. An explicit Emit is held to the same cap.
    Run(1);
    EXPECT_EQ(ps.particleCount(), 30);
    ps.Emit(5);
    EXPECT_EQ(ps.particleCount(), 30);
}

TEST_F(ParticleSystemTest, RemovingTheComponentTakesItsParticlesAway) {
    // Empty braces make a null json, which has no items to load, so the fields keep their
    // defaults.
    ParticleSystem& ps = Make({});
    Run(1);
    Ref<ParticleSystem> ref(&ps);
    // Fetched before Destroy, because ps must not be used once the component is gone, while its
    // object lives on.
    GameObject& point = ps.gameObject();
    world_.Destroy(ps);
    Run(kFrame);
    EXPECT_FALSE(ref);
    EXPECT_EQ(point.GetComponent<ParticleSystem>(), nullptr);
    EXPECT_TRUE(point.IsAlive());
    Run(1);  // the frame goes on without it
}

// One emitter shape with its data, a test for whether a point relative to the emitter lies inside,
// and a minimum spread along x.
struct ShapeCase {
    const char* name;
    json data;
    bool (*inside)(const Vec3& local);
    float spreadX;  // how far from the centre along x some particle must start
};

class ParticleShapeTest : public ParticleSystemTest,
                          public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(ParticleShapeTest, EmitsFromInsideItsShapeInWorldSpace) {
    json data = GetParam().data;
    data["playOnAwake"] = false;
    // The cap matches the number emitted below so that none are dropped, and playOnAwake is off so
    // that none are added.
    data["maxParticles"] = 200;
    ParticleSystem& ps = Make(data);
    ps.Emit(200);
    ASSERT_EQ(ps.particleCount(), 200);
    Vec3 spread{0, 0, 0};
    for (const Particle& p : ps.particles()) {
        // The object is neither rotated nor scaled, so subtracting its position is enough to get
        // back to local space.
        const Vec3 local = p.position - Vec3(10, 0, 5);
        EXPECT_TRUE(GetParam().inside(local)) << local.x << " " << local.y << " " << local.z;
        EXPECT_NEAR(glm::length(p.velocity), 1.0f, 1e-4f);
        spread = glm::max(spread, glm::abs(local));
    }
    // A shape that put every particle at its centre would pass the inside check, so at least one
    // must start far out. The box is 4 wide, reaching 2 each way, and one of 200 must get to 1.5.
    EXPECT_GE(spread.x, GetParam().spreadX);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, ParticleShapeTest,
    ::testing::Values(ShapeCase{"Point", json::object(),
                                [](const Vec3& p) { return glm::length(p) < 1e-4f; }, 0},
                      ShapeCase{"Sphere",
                                {{"shape", "Sphere"}, {"radius", 2}},
                                [](const Vec3& p) { return glm::length(p) <= 2.0001f; },
                                1},
                      ShapeCase{"Box",
                                {{"shape", "Box"}, {"boxSize", {4, 0.5, 1}}},
                                [](const Vec3& p) {
                                    return std::abs(p.x) <= 2 && std::abs(p.y) <= 0.25f &&
                                           std::abs(p.z) <= 0.5f;
                                },
                                1.5f}),
    [](const auto& c) { return std::string(c.param.name); });

TEST_F(ParticleSystemTest, TheSameNameOrSeedGivesTheSameParticles) {
    const json data = {{"shape", "Sphere"}, {"playOnAwake", false}};
    // Each call builds its own world, so equal results can't come from state shared between the
    // two systems.
    const auto positions = [&](const json& d, const char* name) {
        World world;
        ParticleSystem& ps = Make(d, world, name);
        ps.Emit(20);
        std::vector<Vec3> out;
        for (const Particle& p : ps.particles()) out.push_back(p.position);
        return out;
    };
    json seeded = data;
    seeded["seed"] = 7;
    EXPECT_EQ(positions(data, "Point"), positions(data, "Point"));
    EXPECT_NE(positions(data, "Point"), positions(data, "Other"));
    // An explicit seed takes the place of the name, so differently named objects give the same
    // positions.
    EXPECT_EQ(positions(seeded, "Point"), positions(seeded, "Other"));
}

TEST_F(ParticleSystemTest, BadNumbersAreClampedWithAWarning) {
    ParticleSystem& ps = Make({{"emissionRate", -5}, {"maxParticles", 1000000}});
    EXPECT_EQ(ps.emissionRate, 0);
    EXPECT_EQ(ps.maxParticles, ParticleSystem::kMaxParticles);
    const auto lines = Log::Get().TakeCaptured();
    // Stops the test here if the count is wrong, since the lines are indexed below.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "particles: [Point] emissionRate -5 is below 0; 0 is used");
    EXPECT_THAT(lines[1],
                ::testing::StartsWith("particles: [Point] maxParticles 1000000 is above 10000"));
    Run(1);
    EXPECT_EQ(ps.emittedCount(), 0u);
}

}  // namespace
}  // namespace dovo
