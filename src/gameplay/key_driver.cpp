#include "gameplay/key_driver.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "engine/core/world.h"
#include "engine/nav/road_graph.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/vehicle/vehicle_controller.h"
#include "engine/vehicle/vehicle_input.h"

namespace game {

using dovo::Vec2;
using dovo::Vec3;

namespace {

constexpr float kDecision = 0.1f;        // s a decision holds its keys
constexpr float kFixedStep = 0.02f;      // s: the physics step the vehicle eases its steer in
constexpr float kStuckSpeed = 1 / 3.6f;  // m/s
constexpr float kStuckSeconds = 2;
constexpr float kReverseSeconds = 1.5f;
constexpr float kUndersteer = 1.2f;       // the wheels turn this much more than the path bends
constexpr float kSteerUse = 0.9f;         // of the steering range a route may ask for
constexpr float kCornerSpeed = 3.5f;      // m/s the junctions' arcs are drawn for
constexpr float kCrawl = 2.5f;            // m/s: the slowest a route asks for before its goal
constexpr float kLateral = 2.5f;          // m/s^2 in a curve
constexpr float kPlannedBraking = 3.5f;   // m/s^2 (the brakes give three times as much)
constexpr float kCruiseKmh = 60;          // on a straight, at most
constexpr std::size_t kOrderedGoals = 7;  // more are visited nearest first
constexpr float kStray = 7;               // m off the route before planning again
constexpr float kBodyHeights[] = {0.7f, 1.8f};  // m above the road, where rays look for things

// What the driver reads off the vehicle: its size and how its steering behaves.
struct Handling {
    float wheelbase = 2.7f;
    float rearAxle = -1.35f;  // z of the rear axle in the vehicle's space
    float halfWidth = 0.5f;
    float frontReach = 1;  // from the rear axle to the body's front
    const dovo::VehicleController* v = nullptr;

    explicit Handling(const dovo::VehicleController& vehicle) : v(&vehicle) {
        float front = 0, rear = 0;
        int nf = 0, nr = 0;
        for (const dovo::VehicleWheel& w : vehicle.wheels) {
            (w.steer ? front : rear) += w.position.z;
            (w.steer ? nf : nr) += 1;
        }
        if (nf > 0 && nr > 0) {
            rearAxle = rear / static_cast<float>(nr);
            wheelbase = std::max(front / static_cast<float>(nf) - rearAxle, 0.5f);
        }
        // The body's footprint: what its boxes cover together.
        for (const auto* box : vehicle.gameObject().GetComponents<dovo::BoxCollider>()) {
            if (box->isTrigger()) continue;
            halfWidth = std::max(halfWidth, std::abs(box->center().x) + box->size().x / 2);
            frontReach = std::max(frontReach, box->center().z + box->size().z / 2 - rearAxle);
        }
    }
    /// The steer (-1..1) that follows a path of this curvature at this speed (m/s).
    float SteerFor(float curvature, float speed) const {
        const float angle = glm::degrees(std::atan(wheelbase * curvature)) * kUndersteer;
        return std::clamp(angle / std::max(v->SteerRange(speed * 3.6f), 1.0f), -1.0f, 1.0f);
    }
    float CurveSpeed(float curvature) const {
        const float cruise = Cruise();
        for (float s = cruise; s > kCrawl; s -= 0.25f)
            if (s * s * curvature <= kLateral && std::abs(SteerFor(curvature, s)) <= kSteerUse)
                return s;
        return kCrawl;
    }
    float Cruise() const { return std::min(v->topSpeed * 0.85f, kCruiseKmh) / 3.6f; }
    float TurnRadius() const {
        const float angle = kSteerUse * v->SteerRange(kCornerSpeed * 3.6f) / kUndersteer;
        return std::max(wheelbase / std::tan(glm::radians(angle)), 6.0f);
    }
    /// With `key` held (-1 left, 0 none, +1 right) for `seconds`, from `steer` now: the mean gap
    /// between the keyboard's eased steer and `want` on the way.
    float KeyGap(float steer, int key, float speed, float want, float seconds) const {
        float gap = 0;
        const int steps = std::max(1, static_cast<int>(std::lround(seconds / kFixedStep)));
        for (int i = 0; i < steps; ++i) {
            steer = v->EaseKeySteer(steer, static_cast<float>(key), speed * 3.6f, kFixedStep);
            gap += std::abs(steer - want);
        }
        return gap / static_cast<float>(steps);
    }
};

Vec2 Flat(const Vec3& v) { return {v.x, v.z}; }

}  // namespace

void KeyDriver::Press(const Keys& keys) {
    controls_.SetKey(dovo::DriveKey::Accelerate, keys.up);
    controls_.SetKey(dovo::DriveKey::Reverse, keys.down);
    controls_.SetKey(dovo::DriveKey::Left, keys.left);
    controls_.SetKey(dovo::DriveKey::Right, keys.right);
    controls_.SetKey(dovo::DriveKey::Brake, keys.space);
    held_ = keys;
}

void KeyDriver::Hold(bool brake) {
    Keys keys;
    keys.space = brake;
    Press(keys);
    stuckFor_ = 0;
    reversing_ = 0;
    replan_ = true;
}

void KeyDriver::Reset() {
    Press({});
    path_ = {};
    replan_ = true;
    stuckFor_ = 0;
    reversing_ = 0;
    stuck_ = 0;
}

struct KeyDriver::Survey {
    Survey(dovo::World& world, dovo::VehicleController& vehicle)
        : handling(vehicle),
          physics(dovo::PhysicsWorld::Of(world)),
          own(vehicle.gameObject().GetComponent<dovo::Rigidbody>()) {
        clear = [this](const Vec2& a, const Vec2& b) {
            const Vec2 d = b - a;
            const float length = glm::length(d);
            if (length < 1e-3f) return true;
            for (const float y : kBodyHeights) {
                dovo::RaycastHit hit;
                if (physics.Raycast({a.x, y, a.y}, {d.x, 0, d.y}, length, hit, own)) return false;
            }
            return true;
        };
        // The scene's streets, when it has them; without, every goal is driven at straight.
        if (const auto* graph = world.FindObjectOfType<dovo::RoadGraph>()) {
            map.emplace(*graph, Route(handling));
            map->Survey(clear);
        }
        const dovo::Transform& t = vehicle.transform();
        rear = Flat(t.TransformPoint({0, 0, handling.rearAxle}));
        forward = glm::normalize(Flat(t.forward()) + Vec2(1e-6f, 0));
    }
    static RouteVehicle Route(const Handling& h) {
        RouteVehicle rv;
        rv.halfWidth = h.halfWidth;
        rv.frontReach = h.frontReach;
        rv.turnRadius = h.TurnRadius();
        rv.cruise = h.Cruise();
        rv.arrive = kCrawl;
        rv.decel = kPlannedBraking;
        rv.curveSpeed = [h](float curvature) { return h.CurveSpeed(curvature); };
        return rv;
    }
    /// The route from `from` facing `facing`; straight at the goal when the streets have none
    /// (something unforeseen shut them, or there are no streets).
    StreetPath Plan(const Vec2& from, const Vec2& facing, const Vec2& goal) const {
        StreetPath path;
        if (map) path = map->Plan(from, facing, goal);
        return path.empty() ? StreetMap::Direct(from, goal, Route(handling)) : path;
    }

    Handling handling;
    dovo::PhysicsWorld& physics;
    const dovo::Rigidbody* own;
    std::optional<StreetMap> map;
    ClearLine clear;
    Vec2 rear{0, 0}, forward{0, 1};
};

void KeyDriver::Plan(dovo::World& world, dovo::VehicleController& vehicle, const Vec2& goal) {
    const Survey survey(world, vehicle);
    path_ = survey.Plan(survey.rear, survey.forward, goal);
    goal_ = goal;
    at_ = 0;
    replan_ = false;
}

std::size_t KeyDriver::Choose(dovo::World& world, dovo::VehicleController& vehicle,
                              const std::vector<Goal>& goals) {
    const Survey survey(world, vehicle);
    const std::size_t n = goals.size();
    std::vector<StreetPath> first(n);
    std::vector<float> start(n);
    for (std::size_t i = 0; i < n; ++i) {
        first[i] = survey.Plan(survey.rear, survey.forward, goals[i].at);
        start[i] = first[i].Duration();
    }
    std::size_t best =
        static_cast<std::size_t>(std::min_element(start.begin(), start.end()) - start.begin());
    if (n > 1 && n <= kOrderedGoals) {
        // Every order of them, each leg from the last goal as the vehicle leaves it.
        std::vector<float> leg(n * n, 0);
        for (std::size_t i = 0; i < n; ++i)
            for (std::size_t j = 0; j < n; ++j)
                if (i != j)
                    leg[i * n + j] =
                        survey.Plan(goals[i].at, goals[i].facing, goals[j].at).Duration();
        std::vector<std::size_t> order(n);
        for (std::size_t i = 0; i < n; ++i) order[i] = i;
        float fastest = std::numeric_limits<float>::infinity();
        do {
            float total = start[order[0]];
            for (std::size_t k = 1; k < n && total < fastest; ++k)
                total += leg[order[k - 1] * n + order[k]];
            if (total < fastest) {
                fastest = total;
                best = order[0];
            }
        } while (std::next_permutation(order.begin(), order.end()));
    }
    path_ = std::move(first[best]);
    goal_ = goals[best].at;
    at_ = 0;
    replan_ = false;
    return best;
}

void KeyDriver::Decide(dovo::World& world, dovo::VehicleController& vehicle, const Vec2& goal,
                       float elapsed) {
    const Handling h(vehicle);
    const float speed = vehicle.speed();
    // Stuck: asking to move and standing.
    if ((held_.up || held_.down) && std::abs(speed) < kStuckSpeed)
        stuckFor_ += elapsed;
    else
        stuckFor_ = 0;
    if (stuckFor_ >= kStuckSeconds - 1e-4f) {
        ++stuck_;
        stuckFor_ = 0;
        reversing_ = kReverseSeconds;
        reverseLeft_ = !held_.left;
    }
    if (reversing_ > 0) {
        reversing_ -= elapsed;
        Keys back;
        back.down = true;
        (reverseLeft_ ? back.left : back.right) = true;
        Press(back);
        replan_ = true;
        return;
    }
    const dovo::Transform& t = vehicle.transform();
    const Vec2 rear = Flat(t.TransformPoint({0, 0, h.rearAxle}));
    if (replan_ || path_.empty() || glm::length(goal - goal_) > 1) Plan(world, vehicle, goal);
    if (!path_.empty()) at_ = path_.Nearest(rear, at_ > 4 ? at_ - 4 : 0, 60);
    if (path_.empty() || glm::length(path_.points[at_].at - rear) > kStray ||
        at_ + 1 >= path_.points.size()) {
        Plan(world, vehicle, goal);
        if (path_.empty()) return Hold(true);  // nowhere to go from here (a broken pose)
        at_ = path_.Nearest(rear, 0, 60);
    }

    // Steering: pure pursuit of a point ahead on the route, from the rear axle.
    const float lookahead =
        std::clamp(2.5f + 0.45f * std::abs(speed), std::max(4.0f, 0.9f * h.wheelbase), 14.0f);
    const Vec2 aim = path_.points[path_.Ahead(at_, lookahead)].at - rear;
    const Vec2 forward = glm::normalize(Flat(t.forward()) + Vec2(1e-6f, 0));
    const Vec2 right(forward.y, -forward.x);
    const float distance = std::max(glm::length(aim), 0.5f);
    const float sideways = glm::dot(aim, right) / distance;  // sin of the angle to the aim
    const float want = h.SteerFor(2 * sideways / distance, speed);
    const float steer = vehicle.inputs().steer;
    int key = 0;
    float best = h.KeyGap(steer, 0, speed, want, kDecision);
    for (const int k : {-1, 1}) {
        const float gap = h.KeyGap(steer, k, speed, want, kDecision);
        if (gap < best - 1e-4f) {
            best = gap;
            key = k;
        }
    }

    // Speed: the slowest the route asks for on the stretch just ahead.
    float target = path_.points[at_].speed;
    for (std::size_t i = at_, end = path_.Ahead(at_, 1 + std::abs(speed) * 0.4f); i <= end; ++i)
        target = std::min(target, path_.points[i].speed);
    Keys keys;
    keys.left = key < 0;
    keys.right = key > 0;
    if (speed < target - 0.3f)
        keys.up = true;
    else if (speed > target + 0.7f || (target <= 0 && std::abs(speed) < 0.5f))
        keys.space = true;
    Press(keys);
}

}  // namespace game
