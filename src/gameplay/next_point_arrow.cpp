#include "gameplay/next_point_arrow.h"

#include <algorithm>
#include <cmath>

#include "engine/core/reflect.h"
#include "engine/core/world.h"
#include "engine/graphics/camera.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_layout.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/vehicle/vehicle_controller.h"
#include "gameplay/open_zones.h"

namespace game {
namespace {

// The middle of a zone's trigger, about where its light column stands: aiming at the road
// marking itself would call a point "off screen" while its column is plainly in view.
constexpr float kZoneAimHeight = 2;

}  // namespace

void NextPointArrow::Hide() {
    if (dovo::RectTransform* p = pointer.Get(); p && p->gameObject().activeSelf())
        p->gameObject().SetActive(false);
}

void NextPointArrow::LateUpdate() {
    dovo::RectTransform* moved = pointer.Get();
    if (!moved) return;
    dovo::World& w = world();
    const dovo::VehicleController* vehicle = dovo::VehicleController::Player(w);
    const dovo::Camera* camera = dovo::Camera::Active(w);
    if (!vehicle || !camera) return Hide();
    // A frozen vehicle is at a point, in a sequence or a cutscene: nowhere to drive to now.
    if (const auto* body = vehicle->gameObject().GetComponent<dovo::Rigidbody>();
        body && body->isKinematic)
        return Hide();
    const OpenZone next = NearestOpenZone(w, vehicle->transform().position());
    if (!next.zone) return Hide();

    const dovo::Vec3 aim = next.zone->transform().position() + dovo::Vec3(0, kZoneAimHeight, 0);
    const dovo::Vec2 screen = dovo::Canvas::ScreenSize(w);
    const dovo::Vec3 seen = camera->WorldToScreenPoint(aim, screen);
    if (seen.z > 0 && seen.x >= 0 && seen.x <= screen.x && seen.y >= 0 && seen.y <= screen.y)
        return Hide();

    // The direction on screen, from the view-space offset: unlike the projected point it keeps
    // left and right for a zone behind the camera. Straight behind points down.
    const dovo::Vec4 view = camera->ViewMatrix() * dovo::Vec4(aim, 1);
    dovo::Vec2 dir(view.x, view.y);
    dir = glm::length(dir) > 1e-4f ? glm::normalize(dir) : dovo::Vec2(0, -1);
    // Onto this object's own rectangle inset by the margin, in fractions of it (0,0
    // bottom-left): the scene shapes that rectangle to keep the arrow clear of the HUD.
    const dovo::Vec2 area = glm::max(dovo::LayoutOf(gameObject()).rect.size(), dovo::Vec2(1));
    const float margin = std::clamp(edgeMargin, 0.0f, 0.45f);
    const dovo::Vec2 half = area * (0.5f - margin);
    const float reach = std::min(std::abs(dir.x) > 1e-6f ? half.x / std::abs(dir.x) : INFINITY,
                                 std::abs(dir.y) > 1e-6f ? half.y / std::abs(dir.y) : INFINITY);
    const dovo::Vec2 at = dovo::Vec2(0.5f) + dir * reach / area;
    moved->anchorMin = moved->anchorMax = at;
    moved->anchoredPosition = {0, 0};
    if (dovo::RectTransform* turned = arrow.Get())
        turned->transform().SetLocalEulerAngles(
            {0, 0, -glm::degrees(std::atan2(dir.x, dir.y))});
    if (dovo::Text* text = distanceText.Get()) {
        text->text = std::to_string(static_cast<long>(std::lround(next.distance))) + " m";
        // On the arrow's inner side, so that it stays on screen at every edge.
        if (auto* label = text->gameObject().GetComponent<dovo::RectTransform>())
            label->anchoredPosition = -dir * glm::length(label->anchoredPosition);
    }
    if (!moved->gameObject().activeSelf()) moved->gameObject().SetActive(true);
}

DOVO_REFLECT(NextPointArrow, type) {
    type.Base<dovo::Behaviour>()
        .Field("pointer", &NextPointArrow::pointer)
        .Field("arrow", &NextPointArrow::arrow)
        .Field("distanceText", &NextPointArrow::distanceText)
        .Field("edgeMargin", &NextPointArrow::edgeMargin);
}

}  // namespace game
