/*
 * Keeps the radar centred on the player and places the markers' icons on it. Awake collects the
 * panel's parts and measures the circle, Start settles which transform is the player, and Update
 * turns either the panel or the arrow. Icons are not gathered here: each MapMarker fetches the
 * controller through Instance in its own update and passes itself to checkIn, which shows, places
 * and fades its icon or hides it. Without a player transform, Update and checkIn do nothing.
 */
#include "hud/map_canvas_controller.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/app/process_world.h"
#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "engine/core/world.h"
#include "engine/store/prefs.h"
#include "hud/inner_map.h"
#include "hud/map_arrow.h"
#include "hud/map_marker.h"
#include "hud/marker_group.h"
#include "state/progress_keys.h"
#include "state/trash_vehicle_roster.h"

namespace game {

dovo::Ref<MapCanvasController> MapCanvasController::_instance;

MapCanvasController* MapCanvasController::Instance() {
    if (_instance) return _instance.Get();
    // A static accessor has no world at hand: it searches the world this process runs.
    const dovo::World* world = dovo::ProcessWorld::Get();
    if (!world) return nullptr;
    const auto found = world->FindObjectsOfType<MapCanvasController>();
    if (found.empty()) {
        dovo::LogError("MapCanvasController is missing: add the minimap to the UI canvas.");
        return nullptr;
    }
    // Two controllers count as none, rather than one being picked. A null answer has consequences:
    // MapMarker::Start destroys its own game object when it gets one.
    if (found.size() > 1) {
        dovo::LogError("You have more than one MapCanvasController in the scene.");
        return nullptr;
    }
    _instance = found.front();
    return _instance.Get();
}

InnerMap* MapCanvasController::InnerMapComponent() const { return innerMap.Get(); }

// The return type is written game::MarkerGroup because inside the class the plain name means this
// method.
game::MarkerGroup* MapCanvasController::MarkerGroup() const { return markerGroup.Get(); }

void MapCanvasController::Awake() {
    mapRect = gameObject().GetComponent<dovo::RectTransform>();
    innerMap = gameObject().GetComponentInChildren<InnerMap>(true);
    if (!innerMap) dovo::LogError("InnerMap component is missing from children");
    mapArrow = gameObject().GetComponentInChildren<MapArrow>(true);
    if (!mapArrow) dovo::LogError("MapArrow component is missing from children");
    markerGroup = gameObject().GetComponentInChildren<game::MarkerGroup>(true);
    if (!markerGroup)
        dovo::LogError("MerkerGroup component is missing. It must be a child of InnerMap");
    // The radius can be read this early because getMapRadius computes the layout itself; checkIn
    // then works with the kept value.
    innerMapRadius = innerMap ? innerMap->getMapRadius() : 0;
}

void MapCanvasController::Start() {
    selectedVehicle = dovo::Prefs::Of(world()).GetInt(keys::SelectedVehicle);
    dovo::LogDebug(std::to_string(selectedVehicle));
    // A transform set in the scene wins over the selected vehicle. If there is no roster either,
    // the reference stays null and the radar idle.
    if (!playerTransform)
        if (const TrashVehicleRoster* vehicles = FindTrashVehicleRoster(world()))
            playerTransform = vehicles->TrashVehicleTransform(selectedVehicle);
}

void MapCanvasController::Update() {
    if (!playerTransform) return;
    const float heading = playerTransform->heading();
    if (rotateMap) {
        // Turning the panel by plus the heading brings the direction of travel to the top: a
        // vehicle facing +x, the map's right, has heading 90, and a quarter turn counterclockwise
        // moves right to up.
        if (mapRect) mapRect->transform().SetRotation(dovo::QuatFromEuler({0, 0, heading}));
        // The identity, w first. It is a world rotation, so the arrow stays upright although its
        // parent panel has just turned.
        if (mapArrow) mapArrow->rotate(dovo::Quat(1, 0, 0, 0));
    } else if (mapArrow) {
        // The opposite sign, because here the arrow itself must point along the heading: at 90 it
        // turns clockwise from up to right.
        mapArrow->rotate(dovo::QuatFromEuler({0, 0, -heading}));
    }
}

// Every marker asks every frame: the position is worked out again only once the player moved.
dovo::Vec3 MapCanvasController::PlayerPosition() const {
    const dovo::Transform* player = playerTransform.Get();
    // The pointer is compared as well as the version, since a different player transform could
    // carry the same version number. A player must be set before this is called; checkIn tests for
    // it first.
    if (player != playerSeen_ || player->version() != playerVersion_) {
        playerSeen_ = player;
        playerVersion_ = player->version();
        playerAt_ = player->position();
    }
    return playerAt_;
}

float MapCanvasController::distanceToPlayer(const dovo::Vec3& worldPosition) const {
    const dovo::Vec3 player = PlayerPosition();
    // A marker 3 away along x and 4 along z is 5 away, however high it stands.
    const float dx = worldPosition.x - player.x, dz = worldPosition.z - player.z;
    return std::sqrt(dx * dx + dz * dz);
}

// The radar rule. Within r = radarDistance x scale an icon sits at its distance's fraction of
// the radius; beyond r it is hidden, or (hideOutOfRadius off) pinned to the rim up to
// M = maxRadarDistance x scale and faded towards minimalOpacity as it nears M. The usable
// radius keeps half an icon inside the rim.
void MapCanvasController::checkIn(MapMarker& marker) {
    if (!playerTransform) return;
    // Read once, so that show and hide are called only when the icon's state has to change.
    const bool visible = marker.isVisible();
    if (!marker.isActive) {
        if (visible) marker.hide();
        return;
    }
    const float r = radarDistance * scale;
    const dovo::Vec3 position = marker.getPosition();
    const float d = distanceToPlayer(position);
    float opacity = 1;
    float fraction = 1;
    if (d <= r) {
        fraction = d < r ? d / r : 1;  // written so that r = 0 never divides
    } else if (hideOutOfRadius) {
        if (visible) marker.hide();
        return;
    } else {
        const float m = maxRadarDistance * scale;
        if (d > m) {
            if (visible) marker.hide();
            return;
        }
        // Here d lies above r and at most at m, so m - r is positive. With r = 10 and m = 20, a
        // distance of 15 gives 0.5, while 19 gives 0.1 and is raised to a floor of 0.3. If m
        // equals r, no distance gets this far.
        if (useOpacity) opacity = std::max(1 - (d - r) / (m - r), minimalOpacity);
    }

    if (!visible) marker.show();
    const dovo::Vec3 player = PlayerPosition();
    dovo::Vec2 direction{position.x - player.x, position.z - player.z};
    const float length = glm::length(direction);
    // A marker exactly at the player's x and z has no direction; left at zero it lands on the
    // centre, where dividing would give NaN.
    if (length > 0) direction /= length;
    // World x becomes the map's x and world z its y. For an offset of (3, 4), r = 10, a radius of
    // 100 and an icon of 20, the direction is (0.6, 0.8), the reach 0.5 * 90 = 45, and the icon
    // sits at (27, 36).
    const dovo::Vec2 local = direction * (fraction * (innerMapRadius - marker.markerSize / 2));
    marker.setLocalPos({local.x, local.y, 0});
    marker.setOpacity(opacity);
}

DOVO_REFLECT(MapCanvasController, type) {
    // The Fields are the panel's settings; the State entries are filled in by Awake and Start on
    // each run.
    type.Base<dovo::Behaviour>()
        .Static("_instance", &MapCanvasController::_instance)
        .Field("playerTransform", &MapCanvasController::playerTransform)
        .Field("radarDistance", &MapCanvasController::radarDistance)
        .Field("hideOutOfRadius", &MapCanvasController::hideOutOfRadius)
        .Field("useOpacity", &MapCanvasController::useOpacity)
        .Field("maxRadarDistance", &MapCanvasController::maxRadarDistance)
        .Field("rotateMap", &MapCanvasController::rotateMap)
        .Field("scale", &MapCanvasController::scale)
        .Field("minimalOpacity", &MapCanvasController::minimalOpacity)
        .State("mapRect", &MapCanvasController::mapRect)
        .State("innerMap", &MapCanvasController::innerMap)
        .State("mapArrow", &MapCanvasController::mapArrow)
        .State("markerGroup", &MapCanvasController::markerGroup)
        .State("innerMapRadius", &MapCanvasController::innerMapRadius)
        .State("selectedVehicle", &MapCanvasController::selectedVehicle)
        .Property<dovo::Ref<InnerMap>>(
            "InnerMapComponent",
            [](const MapCanvasController& c) { return dovo::Ref(c.InnerMapComponent()); }, nullptr)
        .Property<dovo::Ref<game::MarkerGroup>>(
            "MarkerGroup", [](const MapCanvasController& c) { return dovo::Ref(c.MarkerGroup()); },
            nullptr);
}

}  // namespace game
