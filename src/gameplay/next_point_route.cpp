#include "gameplay/next_point_route.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/reflect.h"
#include "engine/core/world.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/nav/road_graph.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/vehicle/vehicle_controller.h"
#include "gameplay/open_zones.h"

namespace game {
namespace {

constexpr float kSameTarget = 0.5f;  // m: a point that moved less is the same point
constexpr float kShortest = 0.5f;    // m: shorter pieces are not drawn
// Height of the rays that test a street for something solid across it: above kerbs and the
// road's own surface, below any barrier's top.
constexpr float kProbeHeight = 0.5f;

struct OnRoute {
    std::size_t segment = 0;  // from route[segment] to route[segment + 1]
    dovo::Vec3 point{0, 0, 0};
    float distance = INFINITY;
};

// Where on `route` the point `p` is nearest; a route of one point is that point.
OnRoute Closest(const std::vector<dovo::Vec3>& route, const dovo::Vec3& p) {
    OnRoute best;
    if (route.size() == 1) return {0, route[0], dovo::FlatDistance(p, route[0])};
    for (std::size_t i = 0; i + 1 < route.size(); ++i) {
        float t = 0;
        const float d = dovo::DistanceToSegment(p, route[i], route[i + 1], &t);
        if (d < best.distance) best = {i, route[i] + (route[i + 1] - route[i]) * t, d};
    }
    return best;
}

}  // namespace

void NextPointRoute::LateUpdate() {
    dovo::World& w = world();
    const dovo::VehicleController* vehicle = dovo::VehicleController::Player(w);
    if (!roads || !vehicle) return Hide();
    const auto* body = vehicle->gameObject().GetComponent<dovo::Rigidbody>();
    // A frozen vehicle is at a point, in a sequence or a cutscene: nowhere to drive to now.
    if (body && body->isKinematic) return Hide();
    // Behind a panel the game stands still, or all but: the way waits with it.
    if (w.time().timeScale < 1) return Hide();
    const dovo::Vec3 at = vehicle->transform().position();
    const OpenZone next = NearestOpenZone(w, at);
    if (!next.zone) return Hide();

    const dovo::Vec3 point = next.zone->transform().position();
    if (recomputes_ == 0 || dovo::FlatDistance(point, target_) > kSameTarget) {
        // A new point: what stands across the streets is looked at again on the way there.
        closures_ = Closures(*roads, body);
        Recompute(at, point);
    }
    OnRoute on = Closest(route_, at);
    if (on.distance > leaveDistance + slack_) {
        Recompute(at, point);
        on = Closest(route_, at);
    }
    if (route_.size() < 2) return Hide();
    Draw(on.segment, on.point);
}

void NextPointRoute::OnDisable() { Hide(); }

void NextPointRoute::Recompute(const dovo::Vec3& from, const dovo::Vec3& to) {
    ++recomputes_;
    target_ = to;
    const dovo::RoadGraph& graph = *roads;
    route_ = graph.FindRoute(from, to, closures_);
    if (route_.empty()) {
        // No way there now: the vehicle's own place stands for the way, so that it is looked
        // for again once the vehicle has moved on, not every frame.
        route_ = {from};
        slack_ = 0;
        return;
    }
    // A point off the roads (across a yard) is reached straight from the nearest road.
    if (dovo::FlatDistance(route_.back(), to) > graph.roadWidth / 2) route_.push_back(to);
    // A vehicle found off the roads (in the depot's yard) has not left the way for being there.
    slack_ = std::max(0.0f, dovo::FlatDistance(from, route_.front()) - graph.roadWidth / 2);
}

std::vector<dovo::RoadClosure> NextPointRoute::Closures(const dovo::RoadGraph& graph,
                                                        const dovo::Rigidbody* vehicle) {
    // A ray along each street from either end: what it meets first from each side bounds the
    // stretch that cannot be driven through.
    dovo::PhysicsWorld& physics = dovo::PhysicsWorld::Of(world());
    std::vector<dovo::RoadClosure> closures;
    const dovo::Vec3 up(0, kProbeHeight, 0);
    for (std::size_t i = 0; i < graph.edges.size(); ++i) {
        const dovo::Vec3 a = graph.nodes[static_cast<std::size_t>(graph.edges[i].from)] + up;
        const dovo::Vec3 b = graph.nodes[static_cast<std::size_t>(graph.edges[i].to)] + up;
        const float length = glm::length(b - a);
        dovo::RaycastHit forth, back;
        const bool fromA = physics.Raycast(a, b - a, length, forth, vehicle);
        const bool fromB = physics.Raycast(b, a - b, length, back, vehicle);
        if (fromA || fromB)
            closures.push_back({static_cast<int>(i), fromA ? forth.distance : 0,
                                fromB ? length - back.distance : length});
    }
    return closures;
}

void NextPointRoute::Draw(std::size_t segment, const dovo::Vec3& start) {
    // The points between the two ends are turns. Each piece stops half its width short of a
    // turn, so two pieces never lie over each other at a corner.
    const float half = width / 2;
    std::size_t piece = 0;
    for (std::size_t i = segment; i + 1 < route_.size(); ++i) {
        const dovo::Vec3 a = i == segment ? start : route_[i];
        const dovo::Vec3 b = route_[i + 1];
        const float length = dovo::FlatDistance(a, b);
        if (length < 1e-3f) continue;
        const dovo::Vec3 along = (b - a) / length;
        const float in = i > 0 ? std::max(0.0f, half - dovo::FlatDistance(route_[i], a)) : 0.0f;
        const float out = i + 2 < route_.size() ? half : 0.0f;
        if (length - in - out < kShortest) continue;
        Lay(piece++, a + along * in, b - along * out);
    }
    Hide(piece);
    shown_ = piece > 0;
}

void NextPointRoute::Lay(std::size_t index, const dovo::Vec3& from, const dovo::Vec3& to) {
    if (index >= pieces_.size() || !pieces_[index]) {
        dovo::GameObject& object =
            world().CreateObject("Piece" + std::to_string(index + 1), &transform());
        auto* renderer = object.AddComponent<dovo::MeshRenderer>();
        renderer->mesh = dovo::PrimitiveMesh::Plane;
        renderer->castShadows = false;
        renderer->receiveShadows = false;
        renderer->material() = stripe;
        if (index >= pieces_.size()) pieces_.resize(index + 1);
        pieces_[index] = renderer;
    }
    dovo::MeshRenderer& renderer = *pieces_[index];
    dovo::Transform& t = renderer.transform();
    const float length = dovo::FlatDistance(from, to);
    t.SetPosition((from + to) * 0.5f + dovo::Vec3(0, lift, 0));
    t.SetHeading(dovo::HeadingOfDirection(to - from));
    // The plane is 10 m square; its texture's v runs along the way.
    t.SetLocalScale({width / 10, 1, length / 10});
    // One chevron every `spacing` metres, counted from the piece's far end: that end stays
    // put while the vehicle eats into the near one, so the chevrons stand still on the road.
    const float repeats = length / std::max(spacing, 0.1f);
    renderer.material().tiling = {1, repeats};
    renderer.material().offset = {0, std::ceil(repeats) - repeats};
    if (!renderer.gameObject().activeSelf()) renderer.gameObject().SetActive(true);
}

void NextPointRoute::Hide(std::size_t fromPiece) {
    for (std::size_t i = fromPiece; i < pieces_.size(); ++i)
        if (dovo::MeshRenderer* p = pieces_[i].Get(); p && p->gameObject().activeSelf())
            p->gameObject().SetActive(false);
    if (fromPiece == 0) shown_ = false;
}

DOVO_REFLECT(NextPointRoute, type) {
    type.Base<dovo::Behaviour>()
        .Field("roads", &NextPointRoute::roads)
        .Field("stripe", &NextPointRoute::stripe)
        .Field("width", &NextPointRoute::width)
        .Field("spacing", &NextPointRoute::spacing)
        .Field("lift", &NextPointRoute::lift)
        .Field("leaveDistance", &NextPointRoute::leaveDistance)
        .State("route", &NextPointRoute::route_)
        .State("shown", &NextPointRoute::shown_)
        .State("recomputes", &NextPointRoute::recomputes_);
}

}  // namespace game
