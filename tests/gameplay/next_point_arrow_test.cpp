// The edge arrow on the real gameplay scene: with the nearest open point behind the camera it
// shows at the screen's edge with the point's distance; facing the point it hides (the point's
// beacon is on screen) and while the vehicle stands frozen at a point; a used point no longer
// counts.
#include "gameplay/next_point_arrow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/vehicle/vehicle_controller.h"
#include "gameplay/open_zones.h"
#include "gameplay_run.h"

namespace {

class NextPointArrowTest : public GameplayTest {};

TEST_F(NextPointArrowTest, PointsAtTheNearestOpenPointOnlyWhileItIsOffScreen) {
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
    EXPECT_GT(arrow->distanceText->gameObject().GetComponent<dovo::RectTransform>()
                  ->anchoredPosition.y,
              20);

    faceAndSettle(towards + 90);  // the point to the left
    ASSERT_TRUE(arrow->pointer->gameObject().activeSelf());
    EXPECT_LT(arrow->pointer->anchorMin.x, 0.2f);
    EXPECT_NEAR(arrow->arrow->transform().localEulerAngles().z, 90, 5);

    faceAndSettle(towards);  // straight ahead: on screen, its beacon shows the way
    EXPECT_FALSE(arrow->pointer->gameObject().activeSelf());

    // Standing frozen at a point there is nowhere to drive to, whatever is behind.
    run.Do("goto TrashPickupPoint 1\nframes 3");
    ASSERT_EQ(run.Q("DovovOzuzuGameManager.pickupTrashButton"), "active");
    EXPECT_FALSE(arrow->pointer->gameObject().activeSelf());
}

}  // namespace
