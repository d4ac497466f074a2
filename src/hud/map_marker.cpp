#include "hud/map_marker.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "engine/core/world.h"
#include "engine/ui/rect_transform.h"
#include "hud/map_canvas_controller.h"
#include "hud/marker_group.h"

namespace game {

void MapMarker::Start() {
    if (!markerSprite) dovo::LogError(" Please, specify the marker sprite.");
    MapCanvasController* controller = MapCanvasController::Instance();
    if (!controller) {
        // A marked object without a radar to show it has no purpose in the scene.
        world().Destroy(gameObject());
        leaving_ = true;
        return;
    }
    game::MarkerGroup* group = controller->MarkerGroup();
    if (!group) return;  // the controller has logged the missing group at wake-up

    // Under the group's rectangle, that is under the group's own object.
    dovo::GameObject& icon = world().CreateObject("Marker", &group->transform());
    auto* rect = icon.AddComponent<dovo::RectTransform>();
    auto* image = icon.AddComponent<dovo::Image>();
    image->raycastTarget = false;  // icons are decoration: taps go through to the controls
    markerImage = image;
    group_ = group;
    iconRect_ = rect;
    image->sprite = markerSprite;
    icon.transform().SetLocalPosition({0, 0, 0});
    icon.transform().SetLocalScale({1, 1, 1});
    rect->sizeDelta = {markerSize, markerSize};
    hide();
}

void MapMarker::Update() {
    if (leaving_) return;  // goes at the end of this frame; no second search and error
    MapCanvasController* controller = MapCanvasController::Instance();
    if (!controller) return;
    controller->checkIn(*this);
    // Upright on screen however the map turns: the identity rotation in the world. A hidden
    // icon is turned when it shows again (checkIn shows it first).
    if (!isVisible() || !group_) return;
    dovo::Transform& icon = markerImage->transform();
    if (const dovo::Quat& upright = group_->UprightRotation(); icon.localRotation() != upright)
        icon.SetLocalRotation(upright);
}

// An inactive marker gets no updates, so its icon would stay frozen where it last was.
void MapMarker::OnDisable() { hide(); }

void MapMarker::OnDestroy() {
    if (markerImage) world().Destroy(markerImage->gameObject());
}

void MapMarker::show() {
    if (markerImage) markerImage->gameObject().SetActive(true);
}

void MapMarker::hide() {
    if (markerImage) markerImage->gameObject().SetActive(false);
}

bool MapMarker::isVisible() { return markerImage && markerImage->gameObject().activeSelf(); }

// Most marked objects stand still: their position is worked out again only when they move.
dovo::Vec3 MapMarker::getPosition() {
    const dovo::Transform& t = transform();
    if (t.version() != positionVersion_ || !positionKnown_) {
        position_ = t.position();
        positionVersion_ = t.version();
        positionKnown_ = true;
    }
    return position_;
}

void MapMarker::setLocalPos(const dovo::Vec3& position) {
    if (iconRect_) iconRect_->anchoredPosition = {position.x, position.y};
}

void MapMarker::setOpacity(float opacity) {
    if (markerImage) markerImage->color = {1, 1, 1, opacity};
}

DOVO_REFLECT(MapMarker, type) {
    type.Base<dovo::Behaviour>()
        .Field("markerSprite", &MapMarker::markerSprite)
        .Field("markerSize", &MapMarker::markerSize)
        .Field("isActive", &MapMarker::isActive)
        .State("markerImage", &MapMarker::markerImage)
        .Property<dovo::Ref<dovo::Image>>(
            "MarkerImage", [](const MapMarker& m) { return dovo::Ref(m.MarkerImage()); }, nullptr)
        .Method("show", &MapMarker::show)
        .Method("hide", &MapMarker::hide)
        .Method("isVisible", &MapMarker::isVisible)
        .Method("getPosition", &MapMarker::getPosition)
        .Method("setOpacity", &MapMarker::setOpacity);
}

}  // namespace game
