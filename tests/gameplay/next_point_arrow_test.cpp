// The edge arrow on the real gameplay scene: with the nearest open point behind the camera it
// shows at the screen's edge with the point's distance, clear of the driving controls; facing
// the point it hides when nothing stands between (its beacon shows the way), and shows over it,
// pointing down, when a building does; it hides while the vehicle stands frozen at a point.
#include "gameplay/next_point_arrow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/vehicle/drive_controls_area.h"
#include "engine/vehicle/drive_controls_view.h"
#include "engine/vehicle/vehicle_controller.h"
#include "engine/vehicle/vehicle_input.h"
#include "gameplay/open_zones.h"
#include "gameplay_run.h"

namespace {

class NextPointArrowTest : public GameplayTest {};

// The element's rectangle on screen, y up.
dovo::UiRect OnScreen(const dovo::RectTransform& rect) {
    const auto c = rect.GetScreenCorners();
    return {glm::min(c[0], c[2]), glm::max(c[0], c[2])};
}

bool Overlap(const dovo::UiRect& a, const dovo::UiRect& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

// Which driving control the arrow or its distance covers, if any.
std::string CoveredControl(const game::NextPointArrow& arrow, dovo::Vec2 screen) {
    const dovo::RectTransform* label =
        arrow.distanceText->gameObject().GetComponent<dovo::RectTransform>();
    const auto areas = arrow.world().FindObjectsOfType<dovo::DriveControlsArea>(true);
    const auto frame = dovo::ControlsFrameIn(areas.empty() ? nullptr : areas.front(), screen);
    if (!frame) return "";
    for (const dovo::ControlWidget& w :
         dovo::VehicleInput::Of(arrow.world()).onScreen().widgets()) {
        const dovo::DrawRect r = dovo::ControlRectInWindow(w.rect, *frame);
        const dovo::UiRect control{{r.x, screen.y - r.y - r.height},
                                   {r.x + r.width, screen.y - r.y}};
        if (Overlap(OnScreen(*arrow.pointer), control) || Overlap(OnScreen(*label), control))
            return "control " + std::to_string(static_cast<int>(w.kind));
    }
    return "";
}

TEST_F(NextPointArrowTest, PointsAtTheNearestOpenPointWhileItIsOutOfPlainView) {
    GameplayRun run(dir_, "");
    run.StartLevel(2);  // the first level without a start cutscene
    run.Do("call DovovOzuzuGameManager.OK\nframes 2");
    auto* arrow = run.world().FindObjectOfType<game::NextPointArrow>();
    ASSERT_NE(arrow, nullptr);
    ASSERT_TRUE(arrow->pointer && arrow->arrow && arrow->distanceText);
    const dovo::VehicleController* vehicle = dovo::VehicleController::Player(run.world());
    ASSERT_NE(vehicle, nullptr);
    const dovo::Vec3 start = vehicle->transform().position();
    const game::OpenZone next = game::NearestOpenZone(run.world(), start);
    ASSERT_NE(next.zone, nullptr);
    const dovo::Vec3 to = next.zone->transform().position() - start;
    const float towards = glm::degrees(std::atan2(to.x, to.z));
    auto faceAndSettle = [&](float yaw) {
        run.Do("place " + std::to_string(start.x) + " " + std::to_string(start.y) + " " +
               std::to_string(start.z) + " " + std::to_string(yaw) + "\nwait 4");
    };

    faceAndSettle(towards + 180);  // the point straight behind
    ASSERT_TRUE(arrow->pointer->gameObject().activeSelf());
    EXPECT_EQ(arrow->distanceText->text,
              std::to_string(std::lround(std::hypot(to.x, to.z))) + " m");
    // Behind means down the screen, the arrow turned to point down.
    EXPECT_LT(arrow->pointer->anchorMin.y, 0.2f);
    EXPECT_NEAR(std::abs(arrow->arrow->transform().localEulerAngles().z), 180, 5);
    // The distance above it, on screen: towards the middle.
    EXPECT_GT(
        arrow->distanceText->gameObject().GetComponent<dovo::RectTransform>()->anchoredPosition.y,
        20);

    // Behind and to the right: down in the corner, above the pedals.
    faceAndSettle(towards - 135);
    ASSERT_TRUE(arrow->pointer->gameObject().activeSelf());
    EXPECT_GT(arrow->pointer->anchorMin.x, 0.7f);
    EXPECT_EQ(CoveredControl(*arrow, dovo::Canvas::ScreenSize(run.world())), "");

    faceAndSettle(towards + 90);  // the point to the left
    ASSERT_TRUE(arrow->pointer->gameObject().activeSelf());
    EXPECT_LT(arrow->pointer->anchorMin.x, 0.2f);
    EXPECT_NEAR(arrow->arrow->transform().localEulerAngles().z, 90, 5);

    faceAndSettle(towards);  // straight ahead: on screen, its beacon shows the way
    EXPECT_FALSE(arrow->pointer->gameObject().activeSelf());
    EXPECT_EQ(run.Q("NextPointArrow.hidden"), "false");

    // From the next street the point is on screen but behind the block between: the arrow
    // stands over it, pointing down at it, the distance above.
    const dovo::Vec3 across = start + dovo::Vec3(60, 0, 0);
    const dovo::Vec3 slant = next.zone->transform().position() - across;
    run.Do("place " + std::to_string(across.x) + " " + std::to_string(across.y) + " " +
           std::to_string(across.z) + " " +
           std::to_string(glm::degrees(std::atan2(slant.x, slant.z))) + "\nwait 4");
    EXPECT_EQ(run.Q("NextPointArrow.hidden"), "true");
    ASSERT_TRUE(arrow->pointer->gameObject().activeSelf());
    EXPECT_NEAR(std::abs(arrow->arrow->transform().localEulerAngles().z), 180, 1);
    EXPECT_NEAR(arrow->pointer->anchorMin.x, 0.5f, 0.1f) << "over the point, in the middle";
    EXPECT_GT(
        arrow->distanceText->gameObject().GetComponent<dovo::RectTransform>()->anchoredPosition.y,
        20);

    // Standing frozen at a point there is nowhere to drive to, whatever is behind.
    run.Do("goto TrashPickupPoint 1\nframes 3");
    ASSERT_EQ(run.Q("DovovOzuzuGameManager.pickupTrashButton"), "active");
    EXPECT_FALSE(arrow->pointer->gameObject().activeSelf());
}

}  // namespace
