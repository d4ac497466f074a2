/*
 * Steps a world frame by frame and checks what scale, shake and punch tweens do to an object's
 * transform. The shared fixture supplies a world with the Tweens subsystem and one button; a test
 * starts tweens on it through chained calls that return a handle, advances time with Run or
 * world_.Step, then reads the transform, the handle or DescribeTweens. Tweens move only while the
 * world steps, apart from a completing Kill, which takes effect at once. Two tests build further
 * worlds, one to repeat a run from scratch and one to leave the subsystem out.
 */
#include "engine/tween/tween.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace dovo {
namespace {

// 1/64 is exact in binary, so 32 steps add up to exactly 0.5 s and a cycle end falls on a frame.
// With a step such as 0.01 the checks at cycle ends would depend on rounding.
constexpr double kFrame = 1.0 / 64;

class TweenTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::Get().SetEcho(false);
        // The log is shared by the whole process, so lines captured earlier are dropped here; the
        // last test compares the captured list exactly.
        Log::Get().TakeCaptured();
        Tweens::Install(world_);
        button_ = &world_.CreateObject("Button");
        // A start other than zero tells a tween that adds to the position from one that overwrites
        // it.
        button_->transform().SetLocalPosition({5, 0, 0});
    }
    // Rounds to whole frames: 0.05 s is 3.2 frames and runs 3, 0.1 s is 6.4 and runs 6. Durations
    // that are multiples of 1/64 run exactly.
    void Run(double seconds) {
        for (long i = std::lround(seconds / kFrame); i > 0; --i) world_.Step(kFrame);
    }
    Transform& t() { return button_->transform(); }

    World world_;
    GameObject* button_ = nullptr;
};

class TweenClockTest : public TweenTest, public ::testing::WithParamInterface<bool> {};

// With the time scale at 0 only the tweens set to real time may move. Once it is back at 1 the
// punch must have moved under either clock, which shows that the game-time one was held and not
// lost.
TEST_P(TweenClockTest, RealTimeTweensMoveAtTimeScaleZeroGameTimeOnesHold) {
    const bool real = GetParam();
    PunchPosition(t(), {10, 0, 0}, 0.8f).SetLoops(-1).SetUpdate(real);
    ScaleTo(t(), Vec3(2), 1).SetUpdate(real);
    world_.time().timeScale = 0;
    Run(0.05);
    EXPECT_EQ(t().localPosition().x != 5, real);
    EXPECT_EQ(t().localScale().x > 1, real);
    world_.time().timeScale = 1;
    Run(0.05);
    EXPECT_NE(t().localPosition().x, 5);
}

INSTANTIATE_TEST_SUITE_P(Clocks, TweenClockTest, ::testing::Values(false, true),
                         [](const auto& c) { return c.param ? "Real" : "Game"; });

// One row per kind of shake: how to start it and which transform value it moves. The lambdas
// capture nothing, so they convert to plain function pointers.
struct ShakeCase {
    const char* name;
    Tween (*start)(Transform&);
    Vec3 (*read)(const Transform&);
};

class ShakeTest : public TweenTest, public ::testing::WithParamInterface<ShakeCase> {};

TEST_P(ShakeTest, FadesBackToTheOriginalValueAtTheEndOfEveryCycle) {
    const Vec3 original = GetParam().read(t());
    GetParam().start(t()).SetLoops(-1, LoopType::Restart).SetUpdate(true);
    constexpr int kCycle = 32;  // 0.5 s
    std::vector<Vec3> offsets;
    for (int i = 0; i < 3 * kCycle; ++i) {
        world_.Step(kFrame);
        // Stored after the step, so index i holds the state after i + 1 frames and a cycle's end
        // sits at index 31, 63 or 95.
        offsets.push_back(GetParam().read(t()) - original);
    }
    float early = 0, late = 0;
    for (int i = 0; i < kCycle; ++i) {
        const float size = glm::length(offsets[i]);
        // The shakes are started with strength 0.1, which bounds the length of the whole offset,
        // not each axis; the small extra allows for float rounding.
        EXPECT_LE(size, 0.1f + 1e-5f) << "frame " << i;
        // The peaks of the first and last 8 frames of cycle 1 are compared, because a single frame
        // may pass near zero while the shake is still strong.
        if (i < kCycle / 4) early = std::max(early, size);
        if (i >= 3 * kCycle / 4) late = std::max(late, size);
        EXPECT_THAT(offsets[i + kCycle], ::testing::Truly([&](const Vec3& v) {
                        return glm::length(v - offsets[i]) < 1e-5f;
                    }))
            << "cycle 2 repeats cycle 1 at frame " << i;
    }
    EXPECT_GT(early, 0.05f);
    EXPECT_LT(late, early / 2);
    for (int end : {kCycle - 1, 2 * kCycle - 1, 3 * kCycle - 1})
        EXPECT_LT(glm::length(offsets[static_cast<std::size_t>(end)]), 1e-6f) << "frame " << end;
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, ShakeTest,
    ::testing::Values(ShakeCase{"Scale",
                                [](Transform& tr) { return ShakeScale(tr, 0.5f, 0.1f, 10, 90); },
                                [](const Transform& tr) { return tr.localScale(); }},
                      ShakeCase{"Position",
                                [](Transform& tr) { return ShakePosition(tr, 0.5f, 0.1f, 10, 90); },
                                [](const Transform& tr) { return tr.localPosition(); }}),
    [](const auto& c) { return std::string(c.param.name); });

// Zero randomness keeps the offsets on one line through the origin, while 90 leaves that line. Two
// runs with equal settings in separate worlds must match exactly, so the random directions may not
// depend on state carried over from an earlier run.
TEST_F(TweenTest, ShakesWithoutRandomnessStayOnOneLineAndRepeatAcrossRuns) {
    const auto sample = [](float randomness) {
        World world;
        Tweens::Install(world);
        Transform& tr = world.CreateObject("B").transform();
        ShakePosition(tr, 0.5f, 1, 10, randomness);
        std::vector<Vec3> out;
        // The shake lasts 32 frames; stopping at 31 samples it while it is still running.
        for (int i = 0; i < 31; ++i) {
            world.Step(kFrame);
            out.push_back(tr.localPosition());
        }
        return out;
    };
    const auto straight = sample(0);
    const Vec3 longest = *std::max_element(straight.begin(), straight.end(), [](auto& a, auto& b) {
        return glm::length(a) < glm::length(b);
    });
    // Guards the next check: the cross product of parallel vectors is zero, but so is that of zero
    // vectors, so a shake that barely moved would pass as straight.
    ASSERT_GT(glm::length(longest), 0.5f);
    for (const Vec3& p : straight) EXPECT_LT(glm::length(glm::cross(p, longest)), 1e-4f);
    EXPECT_EQ(sample(90), sample(90));
    EXPECT_NE(sample(90), straight);
}

class PunchTest : public TweenTest, public ::testing::WithParamInterface<float> {};

// The punch of 10 starts from x = 5, so x should peak near 15. Elasticity 1 must carry it more
// than 5 below the start, under x = 0, while elasticity 0 may not go below the start beyond
// rounding.
TEST_P(PunchTest, SwingsOutByThePunchAndBackPastTheStartByTheElasticity) {
    const float elasticity = GetParam();
    PunchPosition(t(), {10, 0, 0}, 0.75f, 10, elasticity).SetLoops(-1).SetUpdate(true);
    // Both begin outside the reachable range, so the first frame replaces them.
    float most = -100, least = 100;
    for (int i = 0; i < 47; ++i) {  // one 0.75 s cycle, less its last frame
        world_.Step(kFrame);
        const Vec3 p = t().localPosition();
        EXPECT_EQ(p.y, 0);
        EXPECT_EQ(p.z, 0);
        most = std::max(most, p.x - 5);
        least = std::min(least, p.x - 5);
    }
    EXPECT_GT(most, 9.5f);
    EXPECT_LE(most, 10);
    if (elasticity > 0)
        EXPECT_LT(least, -5);
    else
        EXPECT_GE(least, -1e-4f);
    // Frame 48 completes the 0.75 s cycle, where the offset must be back to zero.
    world_.Step(kFrame);
    EXPECT_FLOAT_EQ(t().localPosition().x, 5);
}

INSTANTIATE_TEST_SUITE_P(Elasticity, PunchTest, ::testing::Values(1.0f, 0.0f),
                         [](const auto& c) { return c.param > 0 ? "Full" : "None"; });

// Three cycles of 16 frames: 8 frames reach mid-cycle, 24 are 8 into the second, and 48 are the
// end. The last cycle leaves the scale at its target instead of returning to the start, and the
// callback fires once for the whole tween, not per cycle.
TEST_F(TweenTest, LoopsRestartFromTheStartAndCompleteOnce) {
    int completions = 0;
    Tween tween = ScaleTo(t(), Vec3(2), 0.25f).SetLoops(3).OnComplete([&] { ++completions; });
    Run(0.125);
    const float mid = t().localScale().x;
    EXPECT_GT(mid, 1.5f);  // eased out: past half-way at half-time
    EXPECT_LT(mid, 2);
    Run(0.25);  // into the second cycle by the same 0.125 s
    EXPECT_FLOAT_EQ(t().localScale().x, mid);
    EXPECT_TRUE(tween.IsActive());
    Run(0.375);
    EXPECT_EQ(t().localScale(), Vec3(2));
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(tween.IsActive());
    Run(1);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(DescribeTweens(*button_), "none");
}

// One way takes 16 frames, with samples at 4, 12, 20, 28 and 32. Frame 20 must equal frame 12 and
// frame 28 must equal frame 4, so the way back retraces the same eased curve in reverse rather
// than easing afresh from the far end.
TEST_F(TweenTest, YoyoLoopsPlayEverySecondCycleBackwards) {
    ScaleTo(t(), Vec3(3), 0.25f).SetLoops(2, LoopType::Yoyo);
    Run(0.0625);
    const float outQuarter = t().localScale().x;
    Run(0.125);
    const float outThreeQuarters = t().localScale().x;
    EXPECT_GT(outThreeQuarters, outQuarter);
    Run(0.125);  // a quarter into the way back
    EXPECT_FLOAT_EQ(t().localScale().x, outThreeQuarters);
    Run(0.125);
    EXPECT_FLOAT_EQ(t().localScale().x, outQuarter);
    Run(0.0625);
    EXPECT_EQ(t().localScale(), Vec3(1));
}

TEST_F(TweenTest, KillStopsWhereItIsOrCompletesAndDestroyingTheTargetKills) {
    int completions = 0;
    Tween left = ScaleTo(t(), Vec3(2), 1);
    Run(0.5);
    const Vec3 halfway = t().localScale();
    left.Kill();
    Run(0.5);
    EXPECT_EQ(t().localScale(), halfway);
    EXPECT_FALSE(left.IsActive());

    // A completing kill writes the end value and runs the callback before it returns, with no step
    // in between.
    ScaleTo(t(), Vec3(4), 1).OnComplete([&] { ++completions; }).Kill(true);
    EXPECT_EQ(t().localScale(), Vec3(4));
    EXPECT_EQ(completions, 1);

    Tween shake = ShakeScale(t(), 0.5f, 0.1f).SetLoops(-1).OnComplete([&] { ++completions; });
    PunchPosition(t(), {1, 0, 0}, 1).SetLoops(-1);
    Run(0.1);
    // Losing the target ends endless tweens without completing them, so the count of completions
    // stays at 1.
    world_.Destroy(*button_);
    Run(kFrame);
    EXPECT_FALSE(shake.IsActive());
    EXPECT_EQ(world_.GetSubsystem<Tweens>()->count(), 0u);
    EXPECT_EQ(completions, 1);
    shake.Kill(true);  // a dead handle ignores calls
    shake.SetLoops(2).SetUpdate(true);
    Run(0.5);
}

// Entries follow the order in which the tweens were started and cover only the object asked about.
// No frame has run yet, so a tween is listed from the moment it is created. Kill on a transform
// returns how many it ended.
TEST_F(TweenTest, DescribeListsTheRunningTweensOfAnObject) {
    GameObject& other = world_.CreateObject("Other");
    EXPECT_EQ(DescribeTweens(*button_), "none");
    ShakeScale(t(), 0.5f, 0.1f).SetLoops(-1, LoopType::Restart).SetUpdate(true);
    PunchPosition(t(), {10, 0, 0}, 1).SetLoops(-1).SetUpdate(true);
    ScaleTo(other.transform(), Vec3(1.01f), 0.1f);
    EXPECT_EQ(DescribeTweens(*button_),
              "shake-scale 0.5s loops=-1 real; punch-position 1s loops=-1 real");
    EXPECT_EQ(DescribeTweens(other), "scale-to 0.1s loops=1 game");
    EXPECT_EQ(world_.GetSubsystem<Tweens>()->Kill(t()), 2);
    EXPECT_EQ(DescribeTweens(*button_), "none");
}

TEST_F(TweenTest, AWorldWithoutTweensSaysSoAndGivesAnEmptyHandle) {
    World bare;
    GameObject& go = bare.CreateObject("Lonely");
    // The chained setters also run on the empty handle and must add no log lines of their own,
    // since exactly one line is expected below.
    Tween tween = ShakeScale(go.transform(), 1, 1).SetLoops(-1).SetUpdate(true);
    EXPECT_FALSE(tween.IsActive());
    EXPECT_THAT(
        Log::Get().TakeCaptured(),
        ::testing::ElementsAre("tween: [Lonely] the world has no Tweens subsystem; nothing moves"));
    EXPECT_EQ(DescribeTweens(go), "none");
}

}  // namespace
}  // namespace dovo
