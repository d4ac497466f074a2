#pragma once
// The radar minimap: a round UI panel that shows, around the player's vehicle, an icon for
// every MapMarker of the world within radar range. The vehicle sits at the centre; world +x is
// the map's right and world +z its up. Objects beyond the range are hidden, or pinned to the
// rim and faded with distance. Either the map turns with the vehicle (its heading points up)
// or the map stays put and the centre arrow turns.
//
// The panel holds, among its children, an InnerMap (the round area), a MarkerGroup inside it
// (the icons' parent) and a MapArrow. Markers find the controller through Instance().
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/registry.h"
#include "engine/core/transform.h"
#include "engine/ui/rect_transform.h"

namespace game {

class InnerMap;
class MapArrow;
class MapMarker;
class MarkerGroup;

class MapCanvasController : public dovo::Behaviour {
    DOVO_COMPONENT(MapCanvasController)

    dovo::Ref<dovo::Transform> playerTransform;  // the radar's centre; else the chosen vehicle
    float radarDistance = 10;     // world units shown out to the inner map's rim (times scale)
    bool hideOutOfRadius = true;  // hide icons beyond radarDistance; else pin them to the rim
    bool useOpacity = true;       // fade pinned icons with their distance
    float maxRadarDistance = 10;  // pinned icons beyond this (times scale) are hidden
    bool rotateMap = false;       // true: the map turns with the player; false: the arrow does
    float scale = 1;              // factor on both distances
    float minimalOpacity = 0.3f;  // floor of a faded icon's alpha

    /// The scene's one active controller, cached until its object is destroyed. Null, with an
    /// error in the log, when the scene has none or more than one (searched again next call).
    static MapCanvasController* Instance();
    /// The InnerMap found at wake-up; null when missing.
    InnerMap* InnerMapComponent() const;
    /// The MarkerGroup found at wake-up; null when missing.
    game::MarkerGroup* MarkerGroup() const;

    /// Places, shows or hides the marker's icon by the radar rule (see the .cpp).
    void checkIn(MapMarker& marker);
    /// Distance on the ground (x and z; height ignored) from the player to `worldPosition`.
    float distanceToPlayer(const dovo::Vec3& worldPosition) const;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    static dovo::Ref<MapCanvasController> _instance;
    dovo::Ref<dovo::RectTransform> mapRect;
    dovo::Ref<InnerMap> innerMap;
    dovo::Ref<MapArrow> mapArrow;
    dovo::Ref<game::MarkerGroup> markerGroup;
    float innerMapRadius = 0;  // UI units of the inner map
    int selectedVehicle = 0;
    dovo::Vec3 PlayerPosition() const;
    mutable const dovo::Transform* playerSeen_ = nullptr;  // the player's position, cached
    mutable std::uint64_t playerVersion_ = 0;
    mutable dovo::Vec3 playerAt_{0, 0, 0};
};

}  // namespace game
