/*
 * Scans the world afresh on each call for tagged zones with a live trigger and measures their
 * horizontal distance from a point. The nearest search runs over that same list, so one rule
 * decides what is open. No result is kept between calls.
 */
#include "gameplay/open_zones.h"

#include <cmath>
#include <string_view>

#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "gameplay/trash_vehicle.h"

namespace game {
namespace {

bool HasEnabledTrigger(const dovo::GameObject& object) {
    for (const dovo::Collider* c : object.GetComponents<dovo::Collider>())
        if (c->isTrigger() && c->isActiveAndEnabled()) return true;
    return false;
}

}  // namespace

std::vector<OpenZone> OpenZones(const dovo::World& world, const dovo::Vec3& from) {
    const OpenWorldModeManager* openWorld = trash_vehicle::OpenWorld();
    const bool full = openWorld && trash_vehicle::IsFull(*openWorld);
    std::vector<OpenZone> zones;
    for (const char* tag : {"TrashPickupPoint", "TrashDropoffPoint"}) {
        if (full && std::string_view(tag) == "TrashPickupPoint") continue;
        int index = 0;
        for (const dovo::GameObject* zone : world.FindGameObjectsWithTag(tag)) {
            // Skipped before index++ runs, so with the first of three pickup points used, the
            // second gets index 0.
            if (!HasEnabledTrigger(*zone)) continue;
            const dovo::Vec3 at = zone->transform().position();
            zones.push_back({zone, tag, index++, std::hypot(at.x - from.x, at.z - from.z)});
        }
    }
    return zones;
}

OpenZone NearestOpenZone(const dovo::World& world, const dovo::Vec3& from) {
    OpenZone best;
    for (const OpenZone& zone : OpenZones(world, from))
        if (!best.zone || zone.distance < best.distance) best = zone;
    return best;
}

}  // namespace game
