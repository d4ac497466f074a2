#include "gameplay/next_point_arrow.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/reflect.h"
#include "engine/core/world.h"
#include "engine/graphics/camera.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_layout.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/vehicle/drive_controls_area.h"
#include "engine/vehicle/drive_controls_view.h"
#include "engine/vehicle/vehicle_controller.h"
#include "engine/vehicle/vehicle_input.h"
#include "gameplay/open_zones.h"

namespace game {
namespace {

// The middle of a zone's trigger, about where its light column stands: aiming at the road
// marking itself would call a point "off screen" while its column is plainly in view.
constexpr float kZoneAimHeight = 2;
constexpr float kSettle = 0.25f;  // real seconds a change of view must last to count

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
    const auto* body = vehicle->gameObject().GetComponent<dovo::Rigidbody>();
    if (body && body->isKinematic) return Hide();
    const OpenZone next = NearestOpenZone(w, vehicle->transform().position());
    if (!next.zone) return Hide();

    const dovo::Vec3 aim = next.zone->transform().position() + dovo::Vec3(0, kZoneAimHeight, 0);
    const dovo::Vec2 screen = dovo::Canvas::ScreenSize(w);
    const dovo::Vec3 seen = camera->WorldToScreenPoint(aim, screen);
    const bool onScreen =
        seen.z > 0 && seen.x >= 0 && seen.x <= screen.x && seen.y >= 0 && seen.y <= screen.y;
    if (!onScreen) {
        onScreen_ = false;
    } else if (!Hidden(camera->transform().position(), aim, body)) {
        return Hide();
    }

    // Inside this object's own rectangle inset by the margin, in screen pixels (0,0
    // bottom-left): the scene shapes that rectangle to keep the arrow clear of the HUD.
    const auto corners = dovo::LayoutOf(gameObject()).ScreenCorners();
    const dovo::Vec2 lo = glm::min(corners[0], corners[2]);
    const dovo::Vec2 size = glm::max(glm::max(corners[0], corners[2]) - lo, dovo::Vec2(1));
    const float margin = std::clamp(edgeMargin, 0.0f, 0.45f);
    const dovo::Vec2 half = size * (0.5f - margin);
    const float scale = moved->Layout().scale;
    dovo::Vec2 dir(0, -1);
    dovo::Vec2 centre;
    if (onScreen) {
        // Over the point behind the building, pointing down at it.
        const dovo::Vec2 at(seen.x, screen.y - seen.y);
        centre = glm::clamp(at + dovo::Vec2(0, moved->sizeDelta.y * scale / 2), lo + size * margin,
                            lo + size * (1 - margin));
    } else {
        // The direction on screen, from the view-space offset: unlike the projected point it
        // keeps left and right for a point behind the camera. Straight behind points down.
        const dovo::Vec4 view = camera->ViewMatrix() * dovo::Vec4(aim, 1);
        if (const dovo::Vec2 d(view.x, view.y); glm::length(d) > 1e-4f) dir = glm::normalize(d);
        // Onto the inset rectangle's edge.
        const float reach = std::min(std::abs(dir.x) > 1e-6f ? half.x / std::abs(dir.x) : INFINITY,
                                     std::abs(dir.y) > 1e-6f ? half.y / std::abs(dir.y) : INFINITY);
        centre = lo + size * 0.5f + dir * reach;
    }
    dovo::RectTransform* label = nullptr;
    if (dovo::Text* text = distanceText.Get()) {
        text->text = std::to_string(static_cast<long>(std::lround(next.distance))) + " m";
        // On the arrow's inner side, so that it stays on screen at every edge.
        if ((label = text->gameObject().GetComponent<dovo::RectTransform>()))
            label->anchoredPosition = -dir * glm::length(label->anchoredPosition);
    }
    centre = KeptClear(centre, label ? label->anchoredPosition : dovo::Vec2(0), scale);
    moved->anchorMin = moved->anchorMax = (centre - lo) / size;
    moved->anchoredPosition = {0, 0};
    if (dovo::RectTransform* turned = arrow.Get())
        turned->transform().SetLocalEulerAngles({0, 0, -glm::degrees(std::atan2(dir.x, dir.y))});
    if (!moved->gameObject().activeSelf()) moved->gameObject().SetActive(true);
}

bool NextPointArrow::Hidden(const dovo::Vec3& eye, const dovo::Vec3& aim,
                            const dovo::Rigidbody* vehicle) {
    const dovo::Vec3 ray = aim - eye;
    dovo::RaycastHit hit;
    const bool blocked =
        dovo::PhysicsWorld::Of(world()).Raycast(eye, ray, glm::length(ray), hit, vehicle);
    // Coming into the picture it is seen as it is at once: from the edge's arrow to the arrow
    // over it, or to none, without a blink between.
    if (!onScreen_) {
        onScreen_ = true;
        hidden_ = blocked;
        settling_ = 0;
    } else if (blocked == hidden_) {
        settling_ = 0;
    } else if ((settling_ += static_cast<float>(world().time().unscaledDeltaTime)) >= kSettle) {
        hidden_ = blocked;
        settling_ = 0;
    }
    return hidden_;
}

dovo::Vec2 NextPointArrow::KeptClear(dovo::Vec2 centre, const dovo::Vec2& labelOffset,
                                     float scale) {
    const dovo::Vec2 screen = dovo::Canvas::ScreenSize(world());
    std::vector<dovo::UiRect> keepOff;
    if (!area_) {
        const auto areas = world().FindObjectsOfType<dovo::DriveControlsArea>(true);
        if (!areas.empty()) area_ = areas.front();
    }
    if (const auto frame = dovo::ControlsFrameIn(area_.Get(), screen))
        for (const dovo::ControlWidget& widget :
             dovo::VehicleInput::Of(world()).onScreen().widgets()) {
            // Window pixels from the top; the canvas counts from the bottom.
            const dovo::DrawRect r = dovo::ControlRectInWindow(widget.rect, *frame);
            keepOff.push_back(
                dovo::UiRect{{r.x, screen.y - r.y - r.height}, {r.x + r.width, screen.y - r.y}});
        }
    for (const auto& ui : keepClear)
        if (const dovo::RectTransform* rect = ui.Get();
            rect && rect->gameObject().activeInHierarchy()) {
            const auto corners = rect->GetScreenCorners();
            keepOff.push_back(
                dovo::UiRect{glm::min(corners[0], corners[2]), glm::max(corners[0], corners[2])});
        }
    // The arrow's square and the distance's box, around the centre.
    const dovo::Vec2 arrowHalf = (pointer ? pointer->sizeDelta : dovo::Vec2(0)) * (scale / 2);
    const dovo::RectTransform* label =
        distanceText ? distanceText->gameObject().GetComponent<dovo::RectTransform>() : nullptr;
    const dovo::Vec2 labelHalf = (label ? label->sizeDelta : dovo::Vec2(0)) * (scale / 2);
    const float gap = 6 * scale;
    // Twice round: a move off one rectangle may land on another.
    for (int pass = 0; pass < 2; ++pass)
        for (const dovo::UiRect& off : keepOff) {
            const dovo::Vec2 lo =
                glm::min(centre - arrowHalf, centre + labelOffset * scale - labelHalf);
            const dovo::Vec2 hi =
                glm::max(centre + arrowHalf, centre + labelOffset * scale + labelHalf);
            if (lo.x >= off.max.x || hi.x <= off.min.x || lo.y >= off.max.y || hi.y <= off.min.y)
                continue;
            // Towards the middle of the screen: above what sits low, below what sits high.
            centre.y +=
                off.center().y < screen.y / 2 ? off.max.y + gap - lo.y : off.min.y - gap - hi.y;
        }
    return centre;
}

DOVO_REFLECT(NextPointArrow, type) {
    type.Base<dovo::Behaviour>()
        .Field("pointer", &NextPointArrow::pointer)
        .Field("arrow", &NextPointArrow::arrow)
        .Field("distanceText", &NextPointArrow::distanceText)
        .Field("edgeMargin", &NextPointArrow::edgeMargin)
        .Field("keepClear", &NextPointArrow::keepClear)
        .State("hidden", &NextPointArrow::hidden_);
}

}  // namespace game
