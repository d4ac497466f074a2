#pragma once
// Which trash zones are open to the player's vehicle now, and the nearest of them: what the
// autopilot drives to and what the HUD's edge arrow points at, so both always agree.
//
// Open zones are the active objects tagged "TrashPickupPoint" or "TrashDropoffPoint" with an
// enabled trigger collider (a used pickup point has its collider disabled). While the open
// world's meter is full only dropoff points count: the pickup points would refuse the vehicle.
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace dovo {
class GameObject;
class World;
}  // namespace dovo

namespace game {

struct OpenZone {
    const dovo::GameObject* zone = nullptr;  // null: no open zone; valid until the world changes
    const char* tag = nullptr;               // "TrashPickupPoint" or "TrashDropoffPoint"
    int index = 0;       // among the open zones of that tag, hierarchy order (as `goto` counts)
    float distance = 0;  // m from `from` in the horizontal plane
};

/// The open zone nearest to `from` (height ignored).
OpenZone NearestOpenZone(const dovo::World& world, const dovo::Vec3& from);
/// Every open zone, pickup points first, each in hierarchy order, with its distance from `from`.
std::vector<OpenZone> OpenZones(const dovo::World& world, const dovo::Vec3& from);

}  // namespace game
