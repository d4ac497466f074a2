#pragma once
// The way to the next pickup or dropoff point, drawn on the road: chevrons along the streets
// from the player's vehicle to the nearest open point (the one the autopilot and the edge
// arrow pick), pointing the way to go. It follows the scene's street graph, so it turns at the
// junctions and never cuts through a block, and it drives round what stands across a street
// (a barrier on the centre line), reaching a point beyond it from the street's other end.
//
// The way is found again only when it must be: when the point changes (a point is used, the
// open world's meter fills), and only then are the streets probed for what stands across
// them; or when the vehicle strays from it by more than `leaveDistance`. Between those it is
// shortened from the vehicle's end as the vehicle drives along it. One flat piece a straight
// stretch, kept from frame to frame.
//
// It hides while there is nowhere to drive to: no open point, no vehicle, the vehicle frozen
// (at a point, in a sequence, in a cutscene), or the game stopped or slowed behind a panel.
//
// Scene shape: this component on an object of its own; `roads` the street graph; the pieces
// are made as its children, each with `stripe` as its material.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/registry.h"
#include "engine/graphics/material.h"
#include "engine/nav/road_graph.h"

namespace dovo {
class MeshRenderer;
class Rigidbody;
}  // namespace dovo

namespace game {

class NextPointRoute final : public dovo::Behaviour {
    DOVO_COMPONENT(NextPointRoute)

    dovo::Ref<dovo::RoadGraph> roads;
    dovo::Material stripe;    // the pieces' look; their tiling and offset are set here
    float width = 3.5f;       // m across
    float spacing = 4;        // m from one chevron to the next
    float lift = 0.07f;       // m above the road: clear of its markings, no depth fighting
    float leaveDistance = 8;  // m from the way at which the vehicle has left it

    /// The whole way last found, vehicle's end first; the vehicle's place alone when there
    /// was none, empty before the first.
    const std::vector<dovo::Vec3>& route() const { return route_; }
    /// Whether the way shows now.
    bool shown() const { return shown_; }
    /// How often the way was found since the scene started.
    int recomputes() const { return recomputes_; }

protected:
    void LateUpdate() override;
    void OnDisable() override;

private:
    void Recompute(const dovo::Vec3& from, const dovo::Vec3& to);
    std::vector<dovo::RoadClosure> Closures(const dovo::RoadGraph& graph,
                                            const dovo::Rigidbody* vehicle);
    void Draw(std::size_t segment, const dovo::Vec3& start);
    void Lay(std::size_t index, const dovo::Vec3& from, const dovo::Vec3& to);
    void Hide(std::size_t fromPiece = 0);

    std::vector<dovo::Vec3> route_;
    std::vector<dovo::RoadClosure> closures_;  // found when the point last changed
    dovo::Vec3 target_{0, 0, 0};               // the point the way leads to
    float slack_ = 0;  // m the vehicle stood off the roads when the way was found
    bool shown_ = false;
    int recomputes_ = 0;
    std::vector<dovo::Ref<dovo::MeshRenderer>> pieces_;  // made on demand, reused
};

}  // namespace game
