/*
 * Finds the closest usable trash zone by scanning the tagged objects, pickup points first, and
 * keeping the best so far. Fullness comes from the open-world manager, so outside that mode both
 * tags count.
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

OpenZone NearestOpenZone(const dovo::World& world, const dovo::Vec3& from) {
    const OpenWorldModeManager* openWorld = trash_vehicle::OpenWorld();
    const bool full = openWorld && trash_vehicle::IsFull(*openWorld);
    OpenZone best;
    best.distance = INFINITY;
    for (const char* tag : {"TrashPickupPoint", "TrashDropoffPoint"}) {
        // Skipping the whole tag leaves the dropoff indices unaffected, since index restarts for
        // each tag.
        if (full && std::string_view(tag) == "TrashPickupPoint") continue;
        int index = 0;
        for (const dovo::GameObject* zone : world.FindGameObjectsWithTag(tag)) {
            if (!HasEnabledTrigger(*zone)) continue;
            const dovo::Vec3 at = zone->transform().position();
            const float distance = std::hypot(at.x - from.x, at.z - from.z);
            // Strictly less, so on equal distances the zone found first stays.
            if (distance < best.distance) best = {zone, tag, index, distance};
            // Closed zones are not counted: if the second of three is closed, the third gets index
            // 1.
            ++index;
        }
    }
    // Callers get 0 rather than infinity when nothing is open.
    if (!best.zone) best.distance = 0;
    return best;
}

}  // namespace game
