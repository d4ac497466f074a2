/*
 * Checks how a marked world object gets its icon in the minimap's marker group, and how that icon
 * is hidden or destroyed along with the marker. A test builds the minimap, adds markers under it
 * or under a parent object, then steps the world with Frame(); the results are read after that
 * step through MarkerImage() and isVisible(). The table test makes a scene for each row, so a
 * destroyed group cannot affect the next row.
 */
#include "hud/map_marker.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "hud/marker_group.h"
#include "hud/radar_fixture.h"

using namespace game;

namespace radar_test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST_F(RadarTest, StartMakesAHiddenIconUnderTheMarkerGroup) {
    MapCanvasController& controller = BuildMiniMap();
    MapMarker& marker = AddMarker({100, 0, 0}, {{"markerSize", 12}});
    EXPECT_EQ(marker.MarkerImage(), nullptr);  // made at start, not at wake-up
    Frame();

    const dovo::Image* icon = marker.MarkerImage();
    ASSERT_NE(icon, nullptr);
    const dovo::GameObject& iconObject = icon->gameObject();
    EXPECT_EQ(iconObject.name(), "Marker");
    EXPECT_EQ(iconObject.transform().parent(), &controller.MarkerGroup()->transform());
    EXPECT_EQ(icon->sprite, marker.markerSprite);
    const auto* rect = iconObject.GetComponent<dovo::RectTransform>();
    ASSERT_NE(rect, nullptr);
    // Both sizes are 12 although the marker group stretches over the 200 x 160 inner map, so the
    // icon's anchors must add nothing to sizeDelta.
    EXPECT_EQ(rect->sizeDelta, dovo::Vec2(12, 12));
    EXPECT_EQ(rect->rect().size(), dovo::Vec2(12, 12));
    EXPECT_FALSE(marker.isVisible());  // 100 units away: out of range
    EXPECT_THAT(TakeLog(), ElementsAre("0"));
}

TEST_F(RadarTest, MarkerWithoutSpriteIsLoggedAndStillShown) {
    BuildMiniMap();
    // AddMarker merges these fields over its defaults, so the explicit null replaces
    // builtin:circle. Leaving the key out would give the marker a sprite.
    MapMarker& marker = AddMarker({1, 0, 0}, {{"markerSprite", nullptr}});
    Frame();
    EXPECT_THAT(TakeLog(), ElementsAre("0", " Please, specify the marker sprite."));
    ASSERT_NE(marker.MarkerImage(), nullptr);
    EXPECT_EQ(marker.MarkerImage()->sprite, nullptr);
    EXPECT_TRUE(marker.isVisible());
}

struct RemovalCase {
    const char* name;
    std::function<void(dovo::World&, MapMarker&)> act;
    bool iconKept;      // false: destroyed by the end of the frame
    // The second marker's icon normally survives, hence 1; destroying the common parent takes
    // both, so that row sets 0.
    int iconsLeft = 1;  // in the marker group afterwards
};

// How the game takes points off the radar: a pickup removes the marker component, the full
// meter destroys the whole pickup-point group, and a point may be hidden.
TEST(Radar, RemovingOrHidingAMarkerTakesItsIconAway) {
    const RemovalCase cases[] = {
        {"marker component removed", [](dovo::World& w, MapMarker& m) { w.Destroy(m); }, false},
        {"marker component removed now",
         [](dovo::World& w, MapMarker& m) { w.DestroyImmediate(m); }, false},
        {"marked object destroyed", [](dovo::World& w, MapMarker& m) { w.Destroy(m.gameObject()); },
         false},
        {"group of points destroyed",
         [](dovo::World& w, MapMarker& m) { w.Destroy(m.transform().parent()->gameObject()); },
         false, 0},
        {"marked object hidden",
         [](dovo::World&, MapMarker& m) { m.gameObject().SetActive(false); }, true},
        {"marker disabled", [](dovo::World&, MapMarker& m) { m.SetEnabled(false); }, true},
    };
    for (const RemovalCase& c : cases) {
        SCOPED_TRACE(c.name);
        RadarScene s;
        MapCanvasController& controller = s.BuildMiniMap();
        dovo::GameObject& group = s.world.CreateObject("PickupPoints");
        // Both points sit 3 units from the origin, near enough to be visible, and share a parent
        // so that one row can destroy them together.
        MapMarker& marker = s.AddMarker({3, 0, 0}, {}, &group.transform());
        MapMarker& other = s.AddMarker({0, 0, 3}, {}, &group.transform());
        s.Frame();
        // A Ref tests false once its image is destroyed, so it can still be asked after the marker
        // is gone.
        const dovo::Ref<dovo::Image> icon = marker.MarkerImage();
        ASSERT_TRUE(icon);
        ASSERT_TRUE(marker.isVisible());

        // In the removal rows the marker reference must not be used after this step.
        c.act(s.world, marker);
        s.Frame();
        const dovo::Transform& markers = controller.MarkerGroup()->transform();
        if (c.iconKept) {
            ASSERT_TRUE(icon);
            EXPECT_FALSE(icon->gameObject().activeSelf());
            EXPECT_TRUE(other.isVisible());
            // Hiding keeps the icon object: the inactive icon and the other marker's icon both
            // count as children.
            EXPECT_EQ(markers.childCount(), 2);
        } else {
            EXPECT_FALSE(icon);
            EXPECT_EQ(markers.childCount(), c.iconsLeft);
        }
    }
}

TEST_F(RadarTest, HiddenPointComesBackOnTheRadarWhenShownAgain) {
    BuildMiniMap();
    MapMarker& marker = AddMarker({3, 0, 0});
    Frame();
    marker.gameObject().SetActive(false);
    // The icon follows the object's active state only by a frame, so each change is stepped before
    // it is checked.
    Frame();
    EXPECT_FALSE(marker.isVisible());
    marker.gameObject().SetActive(true);
    Frame();
    EXPECT_TRUE(marker.isVisible());
}

}  // namespace
}  // namespace radar_test
