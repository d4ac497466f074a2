/*
 * Drives an Animator with JSON data and checks where it leaves one child object, Arm. Make builds
 * Truck/Holder/Arm outside the world, loads the data and then places the tree, so the animator
 * wakes with its fields already filled. Tests set bool parameters and step the world with Run in
 * frames of 1/64 s, then compare the arm's local position or facing with a hand-computed pose. The
 * tests cover blending, resets, enabling, the two clocks, interrupts and bad data. Log lines are
 * captured process-wide, so SetUp empties them before each test.
 */
#include "engine/anim/animator.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "load_fields.h"

namespace dovo {
namespace {

using nlohmann::json;
using ::testing::ElementsAre;

constexpr double kFrame = 1.0 / 64;  // exact in binary, so blend fractions come out exact

// A basket holder: the arm swings up and out while ReverseHolder is false.
const json kHolder = json::parse(R"({
  "initialState": "Down",
  "parameters": [{"name": "ReverseHolder", "default": true}],
  "states": [
    {"name": "Down", "pose": [{"path": "Arm", "rotation": [0, 0, 0]}]},
    {"name": "Up", "pose": [{"path": "Arm", "rotation": [-80, 0, 0], "position": [0, 3, 0]}]}],
  "transitions": [
    {"from": "Down", "to": "Up", "when": [{"param": "ReverseHolder", "value": false}],
     "duration": 1, "blend": "Linear"},
    {"from": "Up", "to": "Down", "when": [{"param": "ReverseHolder", "value": true}],
     "duration": 1}]})");

// Where a rotation sends the forward axis; compares rotations without Euler wrap-around.
Vec3 Facing(const Quat& q) { return q * kForward; }

// The tolerance is a distance, so one number covers the three axes. It leaves room for float
// rounding in blends and quaternions, yet a blend that is a single frame off in these tests still
// misses by more.
MATCHER_P(Near, expected, "") { return glm::length(arg - expected) < 1e-4f; }

class AnimatorTest : public ::testing::Test {
protected:
    // Lines captured during an earlier test would otherwise show up in the exact log list that the
    // unknown-names test compares against.
    void SetUp() override {
        Log::Get().SetEcho(false);
        Log::Get().TakeCaptured();
    }

    // Truck/Holder/Arm with the animator on Holder, filled from data before it wakes, as the
    // scene loader does it. The arm rests at (0, 1, 0).
    Animator& Make(const json& data) {
        // The truck starts detached so that nothing below it wakes while the tree is being built
        // and the fields are loaded. Place, at the end, brings the whole tree in.
        truck_ = &world_.CreateDetached("Truck");
        holder_ = &world_.CreateObject("Holder", &truck_->transform());
        arm_ = &world_.CreateObject("Arm", &holder_->transform());
        // This has to come before Place: a pose that lists no position sends the arm back to where
        // it was when the animator woke.
        arm_->transform().SetLocalPosition({0, 1, 0});
        auto* animator = holder_->AddComponent<Animator>();
        // A failed load marks the test as failed but returns from LoadFields alone, so Make still
        // places the tree and returns the animator.
        test::LoadFields(*animator, data);
        world_.Place(*truck_, nullptr);
        return *animator;
    }
    // Converts seconds to whole frames, so Run(0.25) is 16 steps and Run(kFrame) is exactly one.
    // Use multiples of 1/64 s, as other lengths are rounded to the nearest frame.
    void Run(double seconds) {
        for (long i = std::lround(seconds / kFrame); i > 0; --i) world_.Step(kFrame);
    }
    Transform& arm() { return arm_->transform(); }

    World world_;
    // These stay null until Make has run, and arm() dereferences its pointer without a check, so a
    // test calls Make first.
    GameObject* truck_ = nullptr;
    GameObject* holder_ = nullptr;
    GameObject* arm_ = nullptr;
};

TEST_F(AnimatorTest, TransitionsBlendChildrenToTheNextPoseOverTheirDuration) {
    Animator& a = Make(kHolder);
    const Vec3 up = Facing(QuatFromEuler({-80, 0, 0}));
    Run(0.5);
    EXPECT_EQ(a.currentState(), "Down");
    EXPECT_THAT(arm().localPosition(), Near(Vec3(0, 1, 0)));

    a.SetBool("ReverseHolder", false);
    Run(0.25);  // linear: a quarter of the way
    EXPECT_TRUE(a.inTransition());
    // The current state is already the target while the blend is still running; inTransition is
    // what tells the two phases apart.
    EXPECT_EQ(a.currentState(), "Up");
    // The arm goes from its resting y of 1 to 3, so a quarter of the way is 1 + 2 * 0.25 = 1.5.
    EXPECT_THAT(arm().localPosition(), Near(Vec3(0, 1.5f, 0)));
    Run(0.75);
    EXPECT_FALSE(a.inTransition());
    EXPECT_THAT(arm().localPosition(), Near(Vec3(0, 3, 0)));
    EXPECT_THAT(Facing(arm().localRotation()), Near(up));

    // Back down on the smooth curve: a quarter of the time is 15.625% of the way. Down does
    // not list a position, so the arm returns to where it rested when the animator woke.
    a.SetBool("ReverseHolder", true);
    // This transition names no blend and so gets the default smooth curve, 3t^2 - 2t^3. At t =
    // 0.25 that is 0.1875 - 0.03125 = 0.15625, which puts the arm at y = 3 - 0.3125 = 2.6875.
    Run(0.25);
    EXPECT_THAT(arm().localPosition(), Near(Vec3(0, 3 - 2 * 0.15625f, 0)));
    Run(0.75);
    EXPECT_EQ(a.currentState(), "Down");
    EXPECT_THAT(arm().localPosition(), Near(Vec3(0, 1, 0)));
    EXPECT_THAT(Facing(arm().localRotation()), Near(kForward));
}

// One way to switch an animator off and on again. Both functions receive the animator and the
// truck, because the cases act at different levels of the tree; the lambdas capture nothing, so
// they convert to plain function pointers.
struct ResetCase {
    const char* name;
    void (*stop)(Animator&, GameObject& truck);
    void (*resume)(Animator&, GameObject& truck);
};

class AnimatorResetTest : public AnimatorTest, public ::testing::WithParamInterface<ResetCase> {};

TEST_P(AnimatorResetTest, ReturnsToTheInitialPoseWithDefaultParameters) {
    Animator& a = Make(kHolder);
    a.SetBool("ReverseHolder", false);
    Run(0.5);  // mid-blend
    // Half of the linear blend puts the arm at y = 2. The check makes sure there is a moved pose
    // to undo, or the reset below would pass without doing anything.
    ASSERT_GT(arm().localPosition().y, 1.5f);

    GetParam().stop(a, *truck_);
    // No frame runs between stopping and the checks, so the reset must happen inside the call
    // itself. An animator that is off gets no later update in which to do it.
    EXPECT_EQ(a.currentState(), "Down");
    EXPECT_TRUE(a.GetBool("ReverseHolder"));
    EXPECT_FALSE(a.inTransition());
    EXPECT_THAT(arm().localPosition(), Near(Vec3(0, 1, 0)));
    EXPECT_THAT(Facing(arm().localRotation()), Near(kForward));

    // Back on, it plays from the initial state: at rest until told to lift again.
    GetParam().resume(a, *truck_);
    // Had the false value survived the stop, this second would be long enough to lift the arm all
    // the way to y = 3.
    Run(1);
    EXPECT_THAT(arm().localPosition(), Near(Vec3(0, 1, 0)));
    a.SetBool("ReverseHolder", false);
    Run(1);
    EXPECT_THAT(arm().localPosition(), Near(Vec3(0, 3, 0)));
}

INSTANTIATE_TEST_SUITE_P(
    Stops, AnimatorResetTest,
    ::testing::Values(ResetCase{"DisableTheAnimator",
                                [](Animator& a, GameObject&) { a.SetEnabled(false); },
                                [](Animator& a, GameObject&) { a.SetEnabled(true); }},
                      ResetCase{"HideItsObject",
                                [](Animator& a, GameObject&) { a.gameObject().SetActive(false); },
                                [](Animator& a, GameObject&) { a.gameObject().SetActive(true); }},
                      ResetCase{"HideAParent",
                                [](Animator&, GameObject& truck) { truck.SetActive(false); },
                                [](Animator&, GameObject& truck) { truck.SetActive(true); }}),
    [](const auto& c) { return std::string(c.param.name); });

// Parameters without a default start false, and a condition without a value waits for true. That
// keeps the cap open until CloseBasket is set, while the transition that has no conditions needs
// nothing but a running animator.
TEST_F(AnimatorTest, EnablingPlaysFromTheInitialStateAndUnconditionalTransitionsFireAtOnce) {
    // A basket cap: opens as soon as its animator is switched on, shuts on CloseBasket.
    Animator& cap = Make(json::parse(R"({
      "enabled": false,
      "parameters": [{"name": "CloseBasket"}],
      "states": [{"name": "Closed", "pose": [{"path": "Arm", "rotation": [0, 0, 0]}]},
                 {"name": "Open", "pose": [{"path": "Arm", "rotation": [100, 0, 0]}]},
                 {"name": "Shut", "pose": [{"path": "Arm", "rotation": [0, 0, 0]}]}],
      "transitions": [
        {"from": "Closed", "to": "Open", "duration": 0.5},
        {"from": "Open", "to": "Shut", "when": [{"param": "CloseBasket"}], "duration": 0.5}]})"));
    const Vec3 open = Facing(QuatFromEuler({100, 0, 0}));
    Run(1);
    EXPECT_EQ(cap.currentState(), "Closed");
    EXPECT_THAT(Facing(arm().localRotation()), Near(kForward));

    cap.SetEnabled(true);
    // The 32 frames add up to exactly the 0.5 s blend, so the first frame after enabling must
    // already count towards it. Starting one frame late would leave the cap visibly short of open.
    Run(0.5);
    EXPECT_EQ(cap.currentState(), "Open");
    EXPECT_THAT(Facing(arm().localRotation()), Near(open));
    cap.SetBool("CloseBasket", true);
    Run(0.5);
    EXPECT_EQ(cap.currentState(), "Shut");
    EXPECT_THAT(Facing(arm().localRotation()), Near(kForward));

    // Disabling must clear CloseBasket as well as the state. If it stayed true, the cap would be
    // told to shut again as soon as it had reopened.
    cap.SetEnabled(false);
    EXPECT_FALSE(cap.GetBool("CloseBasket"));
    EXPECT_EQ(cap.currentState(), "Closed");
    cap.SetEnabled(true);
    Run(0.5);
    EXPECT_THAT(Facing(arm().localRotation()), Near(open));
}

class AnimatorClockTest : public AnimatorTest, public ::testing::WithParamInterface<bool> {};

TEST_P(AnimatorClockTest, GameTimeAnimatorsHoldAtTimeScaleZeroRealTimeOnesGoOn) {
    const bool unscaled = GetParam();
    json data = kHolder;
    data["unscaledTime"] = unscaled;
    Animator& a = Make(data);
    world_.time().timeScale = 0;
    a.SetBool("ReverseHolder", false);
    Run(2);
    // On real time the 2 s are more than the 1 s blend needs, so the arm is at 3. On game time no
    // blend progress is made and it still rests at 1.
    EXPECT_THAT(arm().localPosition(), Near(Vec3(0, unscaled ? 3.0f : 1.0f, 0)));
    world_.time().timeScale = 1;
    // The game-time animator now plays its whole blend, since the parameter set during the pause
    // was kept. The real-time one is already up and stays there.
    Run(1);
    EXPECT_THAT(arm().localPosition(), Near(Vec3(0, 3, 0)));
}

INSTANTIATE_TEST_SUITE_P(Clocks, AnimatorClockTest, ::testing::Values(false, true),
                         [](const auto& c) { return c.param ? "Real" : "Game"; });

TEST_F(AnimatorTest, StateTransitionsWaitForTheBlendAnyStateOnesInterrupt) {
    // A gate that slides open along x; "Slam" shuts it from anywhere at once.
    Animator& gate = Make(json::parse(R"({
      "parameters": [{"name": "OpenGate"}, {"name": "Slam"}],
      "states": [{"name": "Closed", "pose": [{"path": "Arm", "position": [0, 1, 0]}]},
                 {"name": "Open", "pose": [{"path": "Arm", "position": [2, 1, 0]}]}],
      "transitions": [
        {"from": "Closed", "to": "Open", "when": [{"param": "OpenGate", "value": true}],
         "duration": 1, "blend": "Linear"},
        {"from": "Open", "to": "Closed", "when": [{"param": "OpenGate", "value": false}],
         "duration": 1, "blend": "Linear"},
        {"from": "*", "to": "Closed", "when": [{"param": "Slam", "value": true}]}]})"));
    gate.SetBool("OpenGate", true);
    Run(0.5);
    gate.SetBool("OpenGate", false);  // left the zone half-way: it finishes opening first
    // The opening goes on from x = 1 to x = 2 although its condition no longer holds, because a
    // transition out of a named state is not considered during a blend.
    Run(0.5);
    EXPECT_THAT(arm().localPosition(), Near(Vec3(2, 1, 0)));
    Run(0.25);
    // Closing began right after the opening ended: 2 - 2 * 0.25 = 1.5. A frame lost between the
    // two blends would show up here.
    EXPECT_THAT(arm().localPosition(), Near(Vec3(1.5f, 1, 0)));

    Run(0.75);
    gate.SetBool("OpenGate", true);
    Run(0.5);
    ASSERT_THAT(arm().localPosition(), Near(Vec3(1, 1, 0)));
    // Slam is last in the list and still wins, as a "*" transition does not wait for the blend. It
    // gives no duration, so a single frame takes the arm from x = 1 to 0.
    gate.SetBool("Slam", true);  // from any state, in mid-blend
    Run(kFrame);
    EXPECT_EQ(gate.currentState(), "Closed");
    EXPECT_THAT(arm().localPosition(), Near(Vec3(0, 1, 0)));
}

TEST_F(AnimatorTest, UnknownNamesAreLoggedOnceAndChangeNothing) {
    json data = kHolder;
    // This one has no conditions, so if it were kept it would try to leave Down straight away
    // instead of waiting for ReverseHolder.
    data["transitions"].push_back({{"from", "Down"}, {"to", "Nowhere"}});
    data["transitions"].push_back(
        {{"from", "Up"}, {"to", "Down"}, {"when", {{{"param", "Ghost"}, {"value", true}}}}});
    data["states"][1]["pose"].push_back({{"path", "Missing"}, {"position", {1, 1, 1}}});
    Animator& a = Make(data);
    // Two calls with the same unknown name must give one log line, so that a script calling this
    // every frame does not flood the log.
    a.SetBool("Nope", true);
    a.SetBool("Nope", false);
    // The first three lines are reported before any frame has run. Taking the captured lines also
    // empties the log, which lets the last check of this test see new lines alone.
    EXPECT_THAT(
        Log::Get().TakeCaptured(),
        ElementsAre("animator: [Truck/Holder] transition \"Down\" -> \"Nowhere\" names an "
                    "unknown state (skipped)",
                    "animator: [Truck/Holder] transition \"Up\" -> \"Down\" tests unknown "
                    "parameter \"Ghost\" (skipped)",
                    "animator: [Truck/Holder] no descendant \"Missing\" to pose",
                    "animator: [Truck/Holder] unknown parameter \"Nope\" (nothing changed)"));
    EXPECT_FALSE(a.HasParameter("Nope"));
    EXPECT_TRUE(a.GetBool("ReverseHolder"));

    // The sound parts still run.
    a.SetBool("ReverseHolder", false);
    Run(1);
    EXPECT_EQ(a.currentState(), "Up");
    EXPECT_THAT(arm().localPosition(), Near(Vec3(0, 3, 0)));
    EXPECT_TRUE(Log::Get().TakeCaptured().empty());
}

TEST_F(AnimatorTest, BadDataIsReportedByTheLoader) {
    auto* a = world_.CreateObject("X").AddComponent<Animator>();
    const FieldInfo* states = a->Type().FindField("states");
    ASSERT_NE(states, nullptr);
    test::NoReferences context;
    // Returns the error text, or "loaded" when nothing was thrown, so that bad data being accepted
    // shows up as a mismatch instead of passing unnoticed.
    const auto message = [&](const char* text) {
        try {
            states->load(static_cast<Component*>(a), json::parse(text), context);
        } catch (const FieldError& e) {
            return e.message;
        }
        return std::string("loaded");
    };
    // The message is a path built from the outside in: state 0, its pose list, entry 0 of that,
    // then the field whose list is one number short.
    EXPECT_EQ(message(R"([{"name": "A", "pose": [{"path": "Arm", "rotation": [1, 2]}]}])"),
              "[0]: pose: [0]: rotation: expected a list of 3 numbers, got a list of 2");
    EXPECT_EQ(message(R"([{"name": "A", "poses": []}])"), "[0]: unknown field \"poses\"");
}

}  // namespace
}  // namespace dovo
