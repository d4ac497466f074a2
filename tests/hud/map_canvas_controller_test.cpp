/*
 * Drives the radar minimap in a headless world and compares where icons land, how they fade and
 * when they vanish with values worked out by hand. The table tests build a fresh scene for each
 * row, while the fixture tests keep one scene over several steps to check what carries over.
 * Positions and headings are set before a frame is stepped, because the checks read what the last
 * step left behind. TakeLog() empties the captured log, so a log check sees the lines since the
 * previous call.
 */
#include "hud/map_canvas_controller.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/reflect.h"
#include "engine/store/store.h"
#include "engine/ui/image.h"
#include "gameplay/dovov_ozuzu_game_manager.h"
#include "hud/inner_map.h"
#include "hud/map_arrow.h"
#include "hud/map_marker.h"
#include "hud/marker_group.h"
#include "hud/radar_fixture.h"
#include "support/temp_dir.h"

using namespace game;

namespace radar_test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Usable radius for the default 6.5-unit icon: half an icon stays inside the rim.
constexpr float kUsable = kInnerRadius - 6.5f / 2;

void ExpectNear(dovo::Vec2 actual, dovo::Vec2 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}

// Rows fill this by position, so a new field belongs after isActive, with a default, or the
// existing rows shift.
struct RuleCase {
    const char* name;
    json controller;  // fields of MapCanvasController over the defaults
    dovo::Vec3 markerAt;
    bool visible;
    dovo::Vec2 iconAt;  // anchored position, when visible
    float alpha;        // when visible
    dovo::Vec3 playerAt{0, 0, 0};
    bool isActive = true;
};

TEST(Radar, RulePlacesFadesAndHidesIcons) {
    const json none = json::object();
    // Pinning keeps an icon on the rim between the radius and the maximum, fading along that band:
    // 15 is halfway from 10 to 20, so alpha is 1 - 5/10 = 0.5. At 19 the same sum gives 0.1, and
    // the row expects the floor of 0.3 instead.
    const json pin = {{"hideOutOfRadius", false}, {"maxRadarDistance", 20}};
    const json pinToRadius = {{"hideOutOfRadius", false}, {"maxRadarDistance", 10}};
    json pinNoFade = pin;
    pinNoFade["useOpacity"] = false;
    // Scale multiplies the world radius: 10 * 2 = 20, so a marker 10 away sits at half the usable
    // radius instead of on the rim.
    const json scaled = {{"scale", 2}};
    constexpr float u = kUsable;
    const RuleCase cases[] = {
        {"inside, to the right", none, {5, 0, 0}, true, {u / 2, 0}, 1},
        {"inside, diagonal", none, {-3, 0, 4}, true, {-0.3f * u, 0.4f * u}, 1},
        {"on the radius, behind", none, {0, 0, -10}, true, {0, -u}, 1},
        {"outside, hidden", none, {10.5f, 0, 0}, false, {}, 0},
        {"rim, half faded", pin, {15, 0, 0}, true, {u, 0}, 0.5f},
        {"rim, fade floored", pin, {0, 0, 19}, true, {0, u}, 0.3f},
        {"rim, at the maximum", pin, {-20, 0, 0}, true, {-u, 0}, 0.3f},
        {"rim without fading", pinNoFade, {15, 0, 0}, true, {u, 0}, 1},
        {"beyond the maximum", pin, {21, 0, 0}, false, {}, 0},
        {"maximum equal to the radius", pinToRadius, {10.5f, 0, 0}, false, {}, 0},
        {"scale widens the radius", scaled, {10, 0, 0}, true, {u / 2, 0}, 1},
        {"straight above the player", none, {0, 50, 0}, true, {0, 0}, 1},
        {"height ignored, player moved", none, {100, -7, 95}, true, {0, -u / 2}, 1, {100, 3, 100}},
        {"inactive marker", none, {5, 0, 0}, false, {}, 0, {0, 0, 0}, false},
    };
    for (const RuleCase& c : cases) {
        SCOPED_TRACE(c.name);
        RadarScene s;
        s.player.transform().SetPosition(c.playerAt);
        s.BuildMiniMap(c.controller);
        // The minimap has to exist by this marker's first frame: a marker that starts without one
        // destroys its object, and this reference would dangle.
        MapMarker& marker = s.AddMarker(c.markerAt, {{"isActive", c.isActive}});
        s.Frame();
        const dovo::Image* icon = marker.MarkerImage();
        // The image is required in hidden rows too, including the inactive marker: hiding is a
        // matter of visibility, not of a missing icon.
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(marker.isVisible(), c.visible);
        if (!c.visible) continue;
        ExpectNear(IconAt(marker), c.iconAt, "anchored position");
        EXPECT_NEAR(icon->color.a, c.alpha, 1e-5f);
        EXPECT_EQ(icon->color.r + icon->color.g + icon->color.b, 3) << "white";
    }
}

// Visibility is judged anew as the player moves, so an icon that left the radar comes back. From z
// = 7 the marker at z = 5 is 2 behind, which is 2/10 of the usable radius downwards.
TEST_F(RadarTest, IconFollowsThePlayerFromFrameToFrame) {
    BuildMiniMap();
    MapMarker& marker = AddMarker({0, 0, 5});
    Frame();
    ASSERT_TRUE(marker.isVisible());
    player.transform().SetPosition({0, 0, 20});  // the point is now 15 behind: off the radar
    Frame();
    EXPECT_FALSE(marker.isVisible());
    player.transform().SetPosition({0, 0, 7});
    Frame();
    EXPECT_TRUE(marker.isVisible());
    ExpectNear(IconAt(marker), {0, -0.2f * kUsable}, "two units behind");
}

struct TurnCase {
    bool rotateMap;
    float heading;
    float mapAngle;           // of the panel, counter-clockwise on screen
    float arrowAngle;         // of the arrow, on screen
    dovo::Vec2 iconOnScreen;  // an object 5 units along world +x, from the map's centre
};

TEST(Radar, MapOrArrowTurnsWithThePlayerAndIconsStayUpright) {
    // A turning panel carries the icon's offset round with it: (38.375, 0) turned 90 degrees
    // counter-clockwise becomes (0, 38.375). With a fixed map the offset stays and the arrow turns
    // by minus the heading, so 270 gives -270, which is the same as 90.
    const TurnCase cases[] = {
        {true, 90, 90, 0, {0, kUsable / 2}},     // ahead of the vehicle is up
        {true, 180, 180, 0, {-kUsable / 2, 0}},  // facing -z, +x lies to its left
        {true, 0, 0, 0, {kUsable / 2, 0}},
        {false, 90, 0, -90, {kUsable / 2, 0}},  // the map keeps world +z up
        {false, 270, 0, 90, {kUsable / 2, 0}},
    };
    for (const TurnCase& c : cases) {
        SCOPED_TRACE(std::string(c.rotateMap ? "turning map" : "fixed map") + ", heading " +
                     std::to_string(c.heading));
        RadarScene s;
        MapCanvasController& controller = s.BuildMiniMap({{"rotateMap", c.rotateMap}});
        MapMarker& marker = s.AddMarker({5, 0, 0});
        // The first frame shows the icon at another heading, so the second has to correct an angle
        // already in use and not just set a first one.
        s.player.transform().SetHeading(30);
        s.Frame();
        s.player.transform().SetHeading(c.heading);  // turning with the icon on show
        s.Frame();

        const dovo::Transform& map = controller.transform();
        const dovo::Transform& arrow = *map.Find("Arrow");
        const dovo::Transform& icon = marker.MarkerImage()->transform();
        // The remainder brings the difference into -180 to 180, so a measured -180 matches an
        // expected 180: -360 becomes 0.
        EXPECT_NEAR(std::remainder(ScreenAngle(map.rotation()) - c.mapAngle, 360.0f), 0, 1e-2f);
        EXPECT_NEAR(std::remainder(ScreenAngle(arrow.rotation()) - c.arrowAngle, 360.0f), 0, 1e-2f);
        EXPECT_NEAR(ScreenAngle(icon.rotation()), 0, 1e-2f) << "icon upright";

        const auto* iconRect = icon.gameObject().GetComponent<dovo::RectTransform>();
        const auto* mapRect = map.gameObject().GetComponent<dovo::RectTransform>();
        // The centres are compared in canvas space because anchoredPosition is relative to the
        // marker group and would not show the panel's turn.
        const dovo::Vec2 offset =
            dovo::Vec2(iconRect->Layout().toCanvas[2]) - dovo::Vec2(mapRect->Layout().toCanvas[2]);
        ExpectNear(offset, c.iconOnScreen, "icon on screen");
    }
}

// The marker is 30 away, then 5 away once the player stands at x = 25. An icon corrected only
// while visible would come up tilted by the 135 degrees it missed.
TEST_F(RadarTest, IconThatShowsAfterTheMapTurnedIsUpright) {
    BuildMiniMap({{"rotateMap", true}});
    MapMarker& marker = AddMarker({30, 0, 0});
    Frame();
    ASSERT_FALSE(marker.isVisible());
    player.transform().SetHeading(135);  // the map turns while the icon is hidden
    Frame();
    player.transform().SetPosition({25, 0, 0});
    Frame();
    ASSERT_TRUE(marker.isVisible());
    EXPECT_NEAR(ScreenAngle(marker.MarkerImage()->transform().rotation()), 0, 1e-2f);
}

// Reads a field by name through the type's reflection data, widening integers to double. A failed
// lookup is recorded and returns -1, because ASSERT_NE needs a function returning void.
double NumberState(const dovo::Component& c, const char* field) {
    const dovo::FieldInfo* info = c.Type().FindField(field);
    EXPECT_NE(info, nullptr) << field;
    if (!info) return -1;
    const dovo::FieldValue v = info->get(&c);
    if (const auto* d = std::get_if<double>(&v.value)) return *d;
    if (const auto* i = std::get_if<long long>(&v.value)) return static_cast<double>(*i);
    ADD_FAILURE() << field << " is not a number";
    return -1;
}

// No frame is stepped here: the parts are found while the minimap is built. The radius is half the
// shorter side of the 200 x 160 rectangle, 160 / 2 = 80.
TEST_F(RadarTest, WakeUpFindsThePartsAndTheRadius) {
    MapCanvasController& controller = BuildMiniMap();
    EXPECT_THAT(TakeLog(), IsEmpty());
    ASSERT_NE(controller.InnerMapComponent(), nullptr);
    ASSERT_NE(controller.MarkerGroup(), nullptr);
    EXPECT_EQ(controller.MarkerGroup()->gameObject().name(), "Markers");
    EXPECT_FLOAT_EQ(controller.InnerMapComponent()->getMapRadius(), kInnerRadius);
    EXPECT_DOUBLE_EQ(NumberState(controller, "innerMapRadius"), kInnerRadius);
    EXPECT_EQ(MapCanvasController::Instance(), &controller);
}

struct PartsCase {
    const char* name;
    json children;
    std::vector<std::string> log;
    bool icon;
};

TEST(Radar, MissingPartsAreLoggedAndTheRadarStillRuns) {
    const json innerWithoutGroup = {
        {"name", "InnerMap"},
        {"components",
         {{{"type", "RectTransform"}, {"sizeDelta", {200, 160}}}, {{"type", "InnerMap"}}}}};
    const PartsCase cases[] = {
        {"no children",
         json::array(),
         {"InnerMap component is missing from children",
          "MapArrow component is missing from children",
          "MerkerGroup component is missing. It must be a child of InnerMap"},
         false},
        {"no arrow",
         json::array({InnerMapJson()}),
         {"MapArrow component is missing from children"},
         true},
        {"no marker group",
         json::array({innerWithoutGroup, ArrowJson()}),
         {"MerkerGroup component is missing. It must be a child of InnerMap"},
         false},
    };
    for (const PartsCase& c : cases) {
        SCOPED_TRACE(c.name);
        RadarScene s;
        s.player.transform().SetHeading(90);
        s.Build(CanvasJson(
            MiniMapJson({{"playerTransform", "Player"}, {"rotateMap", true}}, c.children)));
        EXPECT_EQ(s.TakeLog(), c.log);
        MapMarker& marker = s.AddMarker({5, 0, 0});
        s.Frame();
        s.Frame();
        EXPECT_EQ(marker.MarkerImage() != nullptr, c.icon);
        EXPECT_THAT(s.TakeLog(), ElementsAre("0")) << "only the selected vehicle";
    }
}

// The arrow component is present, so the missing-arrow message stays away; the complaint about the
// rectangle follows the selected vehicle's index.
TEST_F(RadarTest, ArrowWithoutRectangleIsLogged) {
    const json bareArrow = {{"name", "Arrow"},
                            {"components", json::array({{{"type", "MapArrow"}}})}};
    Build(CanvasJson(
        MiniMapJson({{"playerTransform", "Player"}}, json::array({InnerMapJson(), bareArrow}))));
    Frame();
    EXPECT_THAT(TakeLog(),
                ElementsAre("0", "MapArrow must be placed on an Image with a RectTransform"));
}

TEST_F(RadarTest, ControllerLookupLogsAndSearchesAgainUntilExactlyOne) {
    // None: a marker that starts without a radar removes its object.
    MapMarker& lonely = AddMarker({1, 0, 1});
    // A Ref turns null when its object is destroyed, while `lonely` itself must not be touched
    // after the frame.
    const dovo::Ref<dovo::GameObject> lonelyObject = &lonely.gameObject();
    Frame();
    EXPECT_FALSE(lonelyObject);
    EXPECT_THAT(TakeLog(),
                ElementsAre("MapCanvasController is missing: add the minimap to the UI canvas."));

    // Two: refused, and searched again at the next use.
    MapCanvasController& first = BuildMiniMap();
    dovo::GameObject* second = Build(CanvasJson(MiniMapJson({{"playerTransform", "Player"}})));
    TakeLog();
    // The second call repeats the message, which shows that a refused search is not remembered.
    EXPECT_EQ(MapCanvasController::Instance(), nullptr);
    EXPECT_EQ(MapCanvasController::Instance(), nullptr);
    EXPECT_THAT(TakeLog(), ElementsAre("You have more than one MapCanvasController in the scene.",
                                       "You have more than one MapCanvasController in the scene."));

    // One: found and cached; a controller that appears later does not unseat it.
    world.DestroyImmediate(*second);
    EXPECT_EQ(MapCanvasController::Instance(), &first);
    Build(CanvasJson(MiniMapJson({{"playerTransform", "Player"}})));
    EXPECT_EQ(MapCanvasController::Instance(), &first);
    EXPECT_THAT(TakeLog(), IsEmpty());

    // The cached one destroyed: the search runs again and finds the newcomer.
    const dovo::Ref<MapCanvasController> gone = &first;
    world.DestroyImmediate(first.gameObject());
    MapCanvasController* now = MapCanvasController::Instance();
    ASSERT_NE(now, nullptr);
    EXPECT_FALSE(gone);
    EXPECT_THAT(TakeLog(), IsEmpty());
}

// An inactive minimap counts as none, so the marker destroys its own object, as it does without a
// radar.
TEST_F(RadarTest, HiddenMiniMapIsNotFound) {
    MapCanvasController& controller = BuildMiniMap();
    controller.gameObject().SetActive(false);
    MapMarker& marker = AddMarker({1, 0, 1});
    const dovo::Ref<dovo::GameObject> object = &marker.gameObject();
    Frame();
    EXPECT_FALSE(object);
}

// The store and the vehicle list decide what the radar follows when the scene names nothing.
// The data directory comes first and goes last: the world's store flushes into it as it goes.
struct RadarDataDir {
    dovo::test::TempDir dir_{"radar"};
};

class RadarStartTest : private RadarDataDir, public RadarTest {
protected:
    RadarStartTest() {
        std::string error;
        if (auto store = dovo::Store::Open(dir_.path(), error))
            store_ = &dovo::Store::Install(world, std::move(store));
    }
    dovo::Store* store_ = nullptr;
};

TEST_F(RadarStartTest, StartFollowsTheSelectedVehicleUnlessTheSceneNamesOne) {
    ASSERT_NE(store_, nullptr);
    store_->SetInt("SelectedVehicle", 2);
    // The gameplay manager's vehicle list, without the rest of its scene: an inactive manager
    // never wakes.
    dovo::GameObject& managerObject = world.CreateObject("GameManager");
    managerObject.SetActive(false);
    auto* manager = managerObject.AddComponent<DovovOzuzuGameManager>();
    // Set by hand so that the radar can find the list through a manager that does not wake.
    DovovOzuzuGameManager::Instance = manager;
    std::vector<dovo::Ref<dovo::GameObject>>& vehicles = manager->trashVehicles;
    for (int i = 0; i < 3; ++i)
        vehicles.emplace_back(&world.CreateObject("Vehicle" + std::to_string(i)));
    vehicles[2]->transform().SetPosition({50, 0, 50});

    // An explicit null keeps BuildMiniMap from filling in "Player", as it checks for the key and
    // not its value. The marker at x = 55 is then 5 to the right of vehicle 2 at x = 50: half the
    // usable radius.
    MapCanvasController& followsVehicle = BuildMiniMap({{"playerTransform", nullptr}});
    MapMarker& marker = AddMarker({55, 0, 50});
    Frame();
    EXPECT_EQ(followsVehicle.playerTransform.Get(), &vehicles[2]->transform());
    EXPECT_DOUBLE_EQ(NumberState(followsVehicle, "selectedVehicle"), 2);
    EXPECT_THAT(TakeLog(), ElementsAre("2"));
    ExpectNear(IconAt(marker), {kUsable / 2, 0}, "around the vehicle");

    world.DestroyImmediate(followsVehicle.transform().root().gameObject());
    MapCanvasController& followsPlayer = BuildMiniMap();  // the scene names the player
    Frame();
    EXPECT_EQ(followsPlayer.playerTransform.Get(), &player.transform());
}

// The marker survives, since a controller exists, but has nothing to be placed around and remains
// invisible. Two frames with a single "7" show that the index is logged once.
TEST_F(RadarStartTest, WithoutAVehicleTheRadarWaits) {
    ASSERT_NE(store_, nullptr);
    store_->SetInt("SelectedVehicle", 7);  // no gameplay manager: nothing to follow
    MapCanvasController& controller = BuildMiniMap({{"playerTransform", nullptr}});
    MapMarker& marker = AddMarker({1, 0, 1});
    Frame();
    Frame();
    EXPECT_FALSE(controller.playerTransform);
    EXPECT_FALSE(marker.isVisible());
    EXPECT_THAT(TakeLog(), ElementsAre("7"));
}

}  // namespace
}  // namespace radar_test
