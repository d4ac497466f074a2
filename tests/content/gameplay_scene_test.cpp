// The gameplay scene as shipped (assets/scenes/DovovOzuzuGameplay.json, written by
// tools/gen_gameplay_scene.py): it loads, and it has the shape the game code relies on. The
// parts that need component types still being written elsewhere skip until those types are
// registered; they read fields through the registry so that this file compiles either way.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/anim/particle_system.h"
#include "engine/app/app.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/graphics/scene_view.h"
#include "engine/physics/box_collider.h"
#include "engine/scene/scene_manager.h"
#include "engine/store/store.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/vehicle/vehicle_automation.h"
#include "gameplay/open_world_mode_manager.h"
#include "hud/inner_map.h"
#include "hud/map_arrow.h"
#include "hud/map_canvas_controller.h"
#include "hud/map_marker.h"
#include "hud/marker_group.h"
#include "support/gather_check.h"
#include "support/temp_dir.h"

using namespace game;

namespace fs = std::filesystem;
using dovo::GameObject;

namespace {

// Loads the shipped gameplay scene into a headless app with its own data folder and checks its
// objects, references and first moments of play. Play comes first in each test, since it builds
// the app whose world the lookups use. Tests then reach objects by path and read components either
// through their C++ type or, by name, through the registry with Get, As and Target. Most checks
// look at the scene as loaded, and two tests also step frames. Faults picks data errors out of the
// shared log.
constexpr int kLevels = 15;
// The menu repeats this order; SelectedVehicle indexes both lists.
const std::vector<std::string> kVehicles = {"GarbageTruck", "AutoRickshaw", "CompactTruck",
                                            "HeavyTruck", "CargoRickshaw"};

// Gives the unregistered names in the order asked, joined by commas, such as "Rigidbody,
// ChaseCamera", or an empty string when all are there. REQUIRE_TYPES relies on that empty string,
// and its FAIL returns from the calling function, so it belongs in a test body or another void
// function.
std::string Missing(std::initializer_list<const char*> types) {
    std::string out;
    for (const char* t : types)
        if (!dovo::Registry::Get().Find(t)) out += std::string(out.empty() ? "" : ", ") + t;
    return out;
}
// A type the scene needs and the build lacks is a failure, never a quiet skip.
#define REQUIRE_TYPES(...)                                                   \
    do {                                                                     \
        const std::string missing = Missing({__VA_ARGS__});                  \
        if (!missing.empty()) FAIL() << "types not registered: " << missing; \
    } while (0)

// A field of a component, read through the registry; an unknown field fails the test.
dovo::FieldValue Get(const dovo::Component& c, const std::string& field) {
    const dovo::FieldInfo* info = c.Type().FindField(field);
    if (!info) {
        // ADD_FAILURE, not ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value. The test is marked failed and carries on with an empty value.
        ADD_FAILURE() << c.Type().name << " has no field " << field;
        return {};
    }
    return info->get(&c);
}
// The object a reference field (or list element) leads to, or null.
GameObject* Target(const dovo::FieldValue& v) {
    const auto* ref = std::get_if<dovo::RefValue>(&v.value);
    // A value that is no reference, and a reference in any state but Live, both give null without
    // a failure, so the caller decides whether null is an error.
    if (!ref || ref->state != dovo::RefValue::State::Live) return nullptr;
    if (auto* go = dynamic_cast<GameObject*>(ref->target)) return go;
    // A field may point at a component or at an object. Both end as the object, so callers need
    // not know which kind the field holds.
    if (auto* c = dynamic_cast<dovo::Component*>(ref->target)) return &c->gameObject();
    return nullptr;
}
// Keeps one entry per list element, with null where an element leads nowhere, so positions still
// match the scene's list and callers must check for null. A value that is not a list gives an
// empty vector, which the callers' size checks then catch.
std::vector<GameObject*> Targets(const dovo::FieldValue& v) {
    std::vector<GameObject*> out;
    if (const auto* list = std::get_if<dovo::FieldList>(&v.value))
        for (const auto& e : *list) out.push_back(Target(e));
    return out;
}
// Asks for the exact kind stored and converts nothing: a whole number read with As<double> is a
// failure and yields 0.0. That is why levelTime is read as double but trashToPick as long long.
template <class T>
T As(const dovo::FieldValue& v) {
    if (const auto* x = std::get_if<T>(&v.value)) return *x;
    ADD_FAILURE() << "unexpected field kind";
    return T{};
}
// Looks the type up by name, so the test needs no header for it. Null means either that the type
// is not registered or that the object lacks the component; REQUIRE_TYPES beforehand tells the two
// apart.
dovo::Component* FindComponent(const GameObject& go, const char* type) {
    const dovo::TypeInfo* info = dovo::Registry::Get().Find(type);
    return info ? go.GetComponent(*info) : nullptr;
}
// Climbs from the child through its parents and starts with the child itself, so an object counts
// as its own descendant.
bool IsDescendant(const GameObject& child, const GameObject& root) {
    for (const dovo::Transform* t = &child.transform(); t; t = t->parent())
        if (&t->gameObject() == &root) return true;
    return false;
}

// The shape the vehicles' handlers need of a pickup point: a trigger box reaching from the
// road to above every vehicle's body, sparkles, and the four parts the sequences hide.
void ExpectPickupPoint(const GameObject& point) {
    // Puts the point's path into every failure below, since many points go through this same
    // helper.
    SCOPED_TRACE(point.transform().Path());
    EXPECT_EQ(point.tag(), "TrashPickupPoint");
    auto* box = point.GetComponent<dovo::BoxCollider>();
    // A failed ASSERT leaves only this helper; the calling loop goes on to the next point.
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isTrigger());
    EXPECT_NEAR(point.transform().position().y, 0.0f, 0.05f) << "the road is the floor";
    EXPECT_GE(box->size().y, 3.0f);
    EXPECT_NE(point.GetComponent<dovo::ParticleSystem>(), nullptr);
    for (const char* part : {"Flash", "Circle", "Glow", "basket"}) {
        dovo::Transform* child = point.transform().Find(part);
        // The parent check demands a direct child, so a part nested deeper under the point is not
        // accepted.
        EXPECT_TRUE(child && child->parent() == &point.transform()) << part;
    }
}

// Holds one app at a time and is built anew for each test. app_ is null until Play has run, so
// world, Find and whatever is built on them must come after it. Play may be called again within a
// test, and references into the earlier world are dead from then on.
class GameplaySceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        dovo::Log::Get().SetEcho(false);
        // The log is shared by the whole process, so lines left by an earlier test are taken out
        // and dropped here; otherwise Faults could blame this test for them.
        dovo::Log::Get().TakeCaptured();
    }
    void TearDown() override {
        // The app goes before the log is emptied, so lines it writes while shutting down do not
        // reach the next test.
        app_.reset();
        dovo::Log::Get().TakeCaptured();
    }

    // Starts on the main menu, stores the player's choices, then loads the gameplay scene the
    // way the menu does; returns the load error ("" on success).
    std::string Play(int mode, int level, int vehicle) {
        // The old app must be gone before its data folder is deleted on the next line. Deleting
        // the folder gives each call an empty store, so choices saved by an earlier call cannot
        // carry over.
        app_.reset();
        fs::remove_all(dataDir_);
        dovo::AppOptions options;
        options.headless = true;
        options.quiet = true;
        options.dataDir = dataDir_.string();
        app_ = std::make_unique<dovo::App>(options);
        std::string error;
        if (app_->Start(error) != 0) return error;
        // A mode or level of 0 leaves its key unset, as in a store where nothing was chosen yet.
        // The vehicle is written even when it is 0, because 0 is a real index, the GarbageTruck.
        if (mode) app_->store()->SetInt("CurrentMode", mode);
        if (level) app_->store()->SetInt("SelectedLevel", level);
        app_->store()->SetInt("SelectedVehicle", vehicle);
        return app_->scenes().LoadNow("DovovOzuzuGameplay");
    }
    // Returns a reference so that calls can be chained. If the path leads nowhere, the failure is
    // recorded and a new empty object named "missing" is returned, so the test goes on instead of
    // following a null pointer.
    GameObject& Find(const std::string& path) {
        GameObject* go = world().FindByPath(path);
        if (!go) ADD_FAILURE() << "no object " << path;
        return go ? *go : world().CreateObject("missing");
    }
    // Unlike Find, this takes a path relative to the given object and returns null without a
    // failure. Tests use it to ask whether a part exists, as with Tank or GarbageContainer.
    GameObject* Child(const GameObject& go, const std::string& path) {
        dovo::Transform* t = go.transform().Find(path);
        return t ? &t->gameObject() : nullptr;
    }
    dovo::World& world() { return app_->world(); }
    // Log lines of the "module: [Object/Path] reason" kind: data faults found while playing.
    std::vector<std::string> Faults() {
        // Matches lower-case letters at the start of a line, then a colon, a space and an opening
        // bracket. "hud: [Canvas/MiniMap] reason" is a fault, while "hud: ready" is not. The
        // pattern is static, so it is compiled once.
        static const std::regex fault(R"(^[a-z]+: \[)");
        std::vector<std::string> out;
        for (auto& line : dovo::Log::Get().TakeCaptured())
            if (std::regex_search(line, fault)) out.push_back(line);
        return out;
    }

    // The order of these members matters: dataDir_ is built from temp_, and app_, declared last,
    // is destroyed first, while its folder still exists. The data folder is a subfolder so that
    // Play can delete it whole and leave temp_ in place.
    dovo::test::TempDir temp_{"content"};
    fs::path dataDir_ = temp_ / "data";
    std::unique_ptr<dovo::App> app_;
};

TEST_F(GameplaySceneTest, LoadsWithTheCityLevelsVehiclesAndPanels) {
    ASSERT_EQ(Play(0, 0, 0), "");
    int objects = 0;
    world().ForEachObject([&](GameObject&) { ++objects; });
    EXPECT_LT(objects, 2500) << "the scene grows past its object budget";

    GameObject& levels = Find("Levels");
    ASSERT_EQ(levels.transform().childCount(), kLevels);
    for (int n = 1; n <= kLevels; ++n) {
        const std::string name = "Level" + std::to_string(n);
        // The order of the children counts as well as their names: Level1 must be child 0 and
        // Level15 child 14. The ASSERT on the count above keeps this index in range.
        GameObject& level = levels.transform().children()[n - 1]->gameObject();
        SCOPED_TRACE(name);
        EXPECT_EQ(level.name(), name);  // the menu's store keys
        EXPECT_FALSE(level.activeSelf());
        EXPECT_NE(Child(level, "StartPoint"), nullptr);
        EXPECT_NE(Child(level, "LevelObjects"), nullptr);
    }

    GameObject& vehicles = Find("TrashVehicles");
    ASSERT_EQ(vehicles.transform().childCount(), static_cast<int>(kVehicles.size()));
    // Each vehicle must fall into one of two kinds, told apart below by its parts: a Tank makes it
    // a truck, a GarbageContainer a rickshaw. The counts then make sure that both kinds are in the
    // scene.
    int trucks = 0, rickshaws = 0;
    for (std::size_t i = 0; i < kVehicles.size(); ++i) {
        GameObject& v = vehicles.transform().children()[i]->gameObject();
        SCOPED_TRACE(kVehicles[i]);
        EXPECT_EQ(v.name(), kVehicles[i]);
        EXPECT_FALSE(v.activeSelf());
        GameObject* sounds = Child(v, "All Audio Sources");
        ASSERT_NE(sounds, nullptr);
        EXPECT_FALSE(sounds->activeSelf());
        // The argument true makes the search include inactive objects. It is needed because the
        // sounds object, and the vehicle above it, have just been checked to be inactive.
        auto* engine = sounds->GetComponentInChildren<dovo::AudioSource>(true);
        ASSERT_NE(engine, nullptr);
        EXPECT_EQ(engine->clip, "engine");
        EXPECT_TRUE(engine->loop);
        EXPECT_TRUE(engine->playOnAwake);
        EXPECT_GE(v.GetComponentsInChildren<dovo::MeshRenderer>(true).size(), 15u);
        EXPECT_GE(v.GetComponentsInChildren<dovo::Camera>(true).size(), 2u);
        // The basket rides on the holder; its "Cap" opens with an animator, as do the parts
        // that move in the pickup and dropoff sequences.
        GameObject* holder = Child(v, "BasketHolder");
        ASSERT_NE(holder, nullptr);
        EXPECT_NE(holder->GetComponent<dovo::Animator>(), nullptr);
        GameObject* basket = Child(*holder, "BasketSeat/TrashBasket");
        ASSERT_NE(basket, nullptr);
        EXPECT_FALSE(basket->activeSelf());
        ASSERT_NE(Child(*basket, "Cap"), nullptr);
        EXPECT_NE(Child(*basket, "Cap")->GetComponent<dovo::Animator>(), nullptr);
        EXPECT_NE(Child(v, "InstantiatePosition"), nullptr);
        EXPECT_NE(Child(v, "GarbagePosition"), nullptr);
        if (GameObject* tank = Child(v, "Tank")) {
            ++trucks;
            EXPECT_NE(tank->GetComponent<dovo::Animator>(), nullptr);
            ASSERT_NE(Child(*tank, "Door"), nullptr);
            EXPECT_NE(Child(*tank, "Door")->GetComponent<dovo::Animator>(), nullptr);
        } else if (GameObject* container = Child(v, "GarbageContainer")) {
            ++rickshaws;
            EXPECT_NE(container->GetComponent<dovo::Animator>(), nullptr);
        } else {
            ADD_FAILURE() << "neither a truck's tank nor a rickshaw's container";
        }
    }
    EXPECT_GE(trucks, 1);
    EXPECT_GE(rickshaws, 1);

    // Every panel starts hidden; the manager shows what the mode needs.
    for (const char* path :
         {"Canvas/PlayPanel", "Canvas/LevelDescriptionPanel", "Canvas/LevelPausePanel",
          "Canvas/GarbageCollectionPanel", "Canvas/LevelCompletePanel", "Canvas/LevelFailPanel",
          "Canvas/PlayPanel/TimeBar", "Canvas/PlayPanel/StatusBar", "Canvas/PlayPanel/WeightBar",
          "Canvas/PlayPanel/PickupTrashButton", "Canvas/PlayPanel/DropTrashButton",
          "Canvas/TruckIsFullText", "Canvas/NavigatingText", "Canvas/WeightText", "Canvas/MiniMap",
          "Canvas/LevelDescriptionPanel/Card/OkButton", "OpenWorldMode"}) {
        // activeSelf is the object's own flag, so TimeBar must be switched off itself; lying under
        // the hidden PlayPanel is not enough. Otherwise showing the panel would show the bar as
        // well.
        EXPECT_FALSE(Find(path).activeSelf()) << path;
    }
    for (const char* path :
         {"Canvas/PlayPanel/TimeBar/TimerText", "Canvas/PlayPanel/StatusBar/TrashPickedText",
          "Canvas/PlayPanel/StatusBar/TrashToPickText",
          "Canvas/PlayPanel/WeightBar/TrashWeightText",
          "Canvas/LevelDescriptionPanel/Card/DescriptionText",
          "Canvas/GarbageCollectionPanel/Card/GarbageCollectionText",
          "Canvas/LevelCompletePanel/Card/RewardRow/CoinsText",
          "Canvas/LevelCompletePanel/Card/BalanceRow/TotalCoinsText"}) {
        EXPECT_NE(Find(path).GetComponent<dovo::Text>(), nullptr) << path;
    }
    // The weight meter shows its level through the fill amount, so the image must be of the Filled
    // type, and it has to start at 0 for an empty vehicle.
    auto* meter = Find("Canvas/PlayPanel/WeightBar/Track/Fill").GetComponent<dovo::Image>();
    ASSERT_NE(meter, nullptr);
    EXPECT_EQ(meter->type, dovo::ImageType::Filled);
    EXPECT_EQ(meter->fillAmount(), 0.0f);
    for (const char* path : {"Canvas/MiniMap/InnerMap/MarkerGroup", "Canvas/MiniMap/MapArrow"})
        EXPECT_NE(Find(path).GetComponent<dovo::RectTransform>(), nullptr) << path;
    // The first entry names std::pair so that the type of the list can be deduced from it; the
    // bare braces after it convert to that type.
    for (auto [path, clip] : {std::pair{"Sounds/TrashFallingSound", "trash"},
                              {"Sounds/LevelCompleteSound", "levelComplete"},
                              {"Sounds/LevelFailSound", "levelFail"}}) {
        auto* sound = Find(path).GetComponent<dovo::AudioSource>();
        ASSERT_NE(sound, nullptr) << path;
        EXPECT_EQ(sound->clip, clip);
        // These sounds mark events, so they must not start with the scene, unlike the looping
        // engine sound above.
        EXPECT_FALSE(sound->playOnAwake);
    }
    // No frame has run yet, so this covers only faults logged while starting the app and loading
    // the scene.
    EXPECT_TRUE(Faults().empty());
}

TEST_F(GameplaySceneTest, TheManagerAndEveryLevelHandlerAreFilledIn) {
    // Comes before the scene is loaded, so a build without one of these types fails with its name
    // instead of with a null component further down.
    REQUIRE_TYPES("DovovOzuzuGameManager", "TrashVehicleLevelHandler", "Cutscene");
    ASSERT_EQ(Play(0, 0, 0), "");
    dovo::Component* manager = FindComponent(Find("GameManager"), "DovovOzuzuGameManager");
    ASSERT_NE(manager, nullptr);
    for (const char* field : {"openWorldMode",
                              "trashVehicleCamera",
                              "playPanel",
                              "miniMap",
                              "dashBoard",
                              "pickupTrashButton",
                              "dropTrashButton",
                              "changeCameraButton",
                              "controllerButtons",
                              "levelCompletePanel",
                              "levelFailPanel",
                              "levelPausePanel",
                              "garbageCollectionPanel",
                              "timeBar",
                              "statusBar",
                              "weightBar",
                              "truckIsFullText",
                              "navigatingText",
                              "levelDescriptionPanel",
                              "garbageCollectionText",
                              "coinsText",
                              "totalCoinsText",
                              "nextButton",
                              "doubleCoinsButton",
                              "trashFallingSound",
                              "levelCompleteSound",
                              "levelFailSound",
                              "OkButton",
                              "descriptionText"}) {
        // Null here means the field is empty or its reference did not resolve. A field name the
        // component does not have fails as well, inside Get.
        EXPECT_NE(Target(Get(*manager, field)), nullptr) << field;
    }
    const auto vehicles = Targets(Get(*manager, "trashVehicles"));
    // Fatal, because the loop uses the same index for kVehicles. The order must match too, since
    // SelectedVehicle is a position in this list: 1 has to mean AutoRickshaw in both.
    ASSERT_EQ(vehicles.size(), kVehicles.size());
    for (std::size_t i = 0; i < vehicles.size(); ++i) {
        ASSERT_NE(vehicles[i], nullptr);
        EXPECT_EQ(vehicles[i]->name(), kVehicles[i]);
    }

    const auto levels = Targets(Get(*manager, "levels"));
    ASSERT_EQ(levels.size(), static_cast<std::size_t>(kLevels));
    int startCutscenes = 0, endingCutscenes = 0;
    for (int n = 1; n <= kLevels; ++n) {
        GameObject* level = levels[n - 1];
        ASSERT_NE(level, nullptr);
        SCOPED_TRACE(level->name());
        EXPECT_EQ(level->name(), "Level" + std::to_string(n));
        dovo::Component* h = FindComponent(*level, "TrashVehicleLevelHandler");
        ASSERT_NE(h, nullptr);
        EXPECT_GE(As<double>(Get(*h, "levelTime")), 120.0);
        EXPECT_GE(As<long long>(Get(*h, "trashToPick")), 1);
        EXPECT_EQ(As<long long>(Get(*h, "trashPicked")), 0);
        const auto description = As<std::string>(Get(*h, "levelDescription"));
        EXPECT_GE(description.size(), 40u);
        // At 20 characters a second, 200 characters take 10 seconds to appear, and the minimum of
        // 40 takes 2.
        EXPECT_LE(description.size(), 200u) << "the typewriter shows 20 characters a second";
        EXPECT_FALSE(As<std::string>(Get(*h, "garbageCollectionStatus")).empty());
        for (const char* field : {"trashToPickText", "trashPickedText", "timerText"})
            EXPECT_NE(Target(Get(*h, field)), nullptr) << field;
        GameObject* objects = Target(Get(*h, "levelObjects"));
        ASSERT_NE(objects, nullptr);
        EXPECT_TRUE(IsDescendant(*objects, *level));
        // The start cutscene has a flag of its own, and its reference is checked only when the
        // flag is set, so other levels may leave it empty. The ending cutscene has no such flag
        // here: a reference that resolves is itself the sign that the level has one.
        if (As<bool>(Get(*h, "isStartCutscene"))) {
            ++startCutscenes;
            GameObject* cutscene = Target(Get(*h, "startCutscene"));
            ASSERT_NE(cutscene, nullptr);
            EXPECT_FALSE(cutscene->activeSelf());
            EXPECT_NE(FindComponent(*cutscene, "Cutscene"), nullptr);
        }
        if (GameObject* ending = Target(Get(*h, "endingCutscene"))) {
            ++endingCutscenes;
            EXPECT_FALSE(ending->activeSelf());
            EXPECT_NE(FindComponent(*ending, "Cutscene"), nullptr);
            EXPECT_NE(Target(Get(*h, "vehicleStopPosition")), nullptr);
            // A level with an ending cutscene also needs a zone directly under its level objects,
            // and the tag has to be right as well as the name.
            GameObject* zone = Child(*objects, "CutsceneZone");
            ASSERT_NE(zone, nullptr);
            EXPECT_EQ(zone->tag(), "Cutscene");
        }
    }
    // Without these minimums, a scene that lost its cutscenes would pass, because the checks above
    // run only for levels that have one.
    EXPECT_GE(startCutscenes, 2);
    EXPECT_GE(endingCutscenes, 2);
}

// Each level's points lie under its own objects, its baskets list names their bins, and the
// levels won at the depot have the dropoff point there.
TEST_F(GameplaySceneTest, EveryLevelHasItsPickupPointsAndDropoffLevelsTheirDepot) {
    ASSERT_EQ(Play(0, 0, 0), "");
    int gates = 0;
    for (int n = 1; n <= kLevels; ++n) {
        SCOPED_TRACE("Level" + std::to_string(n));
        GameObject& level = Find("Levels/Level" + std::to_string(n));
        dovo::Component* h = FindComponent(level, "TrashVehicleLevelHandler");
        ASSERT_NE(h, nullptr);
        GameObject* objects = Target(Get(*h, "levelObjects"));
        ASSERT_NE(objects, nullptr);
        std::vector<GameObject*> points, dropoffs;
        // Only direct children are sorted by tag, so a point placed deeper under the level objects
        // is not counted and the totals below would then disagree.
        for (dovo::Transform* child : objects->transform().children()) {
            GameObject& go = child->gameObject();
            if (go.CompareTag("TrashPickupPoint")) points.push_back(&go);
            if (go.CompareTag("TrashDropoffPoint")) dropoffs.push_back(&go);
            if (go.CompareTag("Gate")) {
                ++gates;
                auto* animator = go.GetComponent<dovo::Animator>();
                ASSERT_NE(animator, nullptr);
                // The animator has to be switched on already in the scene file, and the box must
                // be a trigger, or the vehicle would hit it as a solid wall.
                EXPECT_TRUE(animator->enabled());
                auto* box = go.GetComponent<dovo::BoxCollider>();
                ASSERT_NE(box, nullptr);
                EXPECT_TRUE(box->isTrigger());
            }
        }
        for (GameObject* p : points) ExpectPickupPoint(*p);
        const long long toPick = As<long long>(Get(*h, "trashToPick"));
        // Levels 4, 9 and 15 are the ones won at the depot and need exactly one dropoff point; the
        // other twelve must have none.
        const bool depotLevel = n == 4 || n == 9 || n == 15;
        EXPECT_EQ(dropoffs.size(), depotLevel ? 1u : 0u);
        if (!depotLevel) {
            // Away from the depot levels each point counts as one pickup, so a level with
            // trashToPick 5 needs exactly five points. With fewer, the goal could not be reached.
            // Depot levels are not held to this.
            EXPECT_EQ(static_cast<long long>(points.size()), toPick);
        }
        const auto baskets = Targets(Get(*h, "trashBaskets"));
        EXPECT_EQ(baskets.size(), points.size());
        for (GameObject* basket : baskets) {
            ASSERT_NE(basket, nullptr);
            EXPECT_EQ(basket->name(), "basket");
            ASSERT_NE(basket->transform().parent(), nullptr);
            // A basket's parent must be a pickup point, and the next check keeps it within this
            // level, so a list that names another level's bin fails.
            EXPECT_TRUE(basket->transform().parent()->gameObject().CompareTag("TrashPickupPoint"));
            EXPECT_TRUE(IsDescendant(*basket, *objects));
        }
        for (GameObject* d : dropoffs) {
            auto* box = d->GetComponent<dovo::BoxCollider>();
            ASSERT_NE(box, nullptr);
            EXPECT_TRUE(box->isTrigger());
        }
    }
    // Gates are checked only where they are found, so this makes sure the loop has met at least
    // one.
    EXPECT_GE(gates, 1);
}

// The open world's manager and its group: at least eight marked points spread over the city,
// and the radar with its three parts.
TEST_F(GameplaySceneTest, TheOpenWorldHasItsGroupDropoffAndRadar) {
    ASSERT_EQ(Play(0, 0, 0), "");
    GameObject& mode = Find("OpenWorldMode");
    EXPECT_FALSE(mode.activeSelf());
    // The search has to include inactive objects because the mode object starts switched off. The
    // manager is expected on a child, not on the mode object itself, as the comparison below
    // checks.
    auto* manager = mode.GetComponentInChildren<OpenWorldModeManager>(true);
    ASSERT_NE(manager, nullptr);
    EXPECT_NE(&manager->gameObject(), &mode);
    EXPECT_TRUE(manager->pickupInstantiatePosition);
    EXPECT_TRUE(manager->dropoffInstantiatePosition);
    // Fatal because the next line reads through the reference; the same goes for the two ASSERTs
    // before Instantiate.
    ASSERT_TRUE(manager->weightIncreaseBar);
    EXPECT_EQ(manager->weightIncreaseBar->type, dovo::ImageType::Filled);
    EXPECT_TRUE(manager->weightText);
    EXPECT_FALSE(manager->weightText->activeSelf());
    EXPECT_TRUE(manager->trashWeightText);
    ASSERT_TRUE(manager->trashPickupPoints);
    ASSERT_TRUE(manager->trashDropoffPoint);

    // The manager holds a reference to the group, and the test makes a copy of it in the world at
    // the origin. The points are then checked on that copy.
    GameObject* group =
        dovo::Instantiate(manager->world(), manager->trashPickupPoints, {0, 0, 0}, {});
    ASSERT_NE(group, nullptr);
    std::vector<GameObject*> points;
    for (dovo::Transform* child : group->transform().children())
        points.push_back(&child->gameObject());
    EXPECT_GE(points.size(), 8u);
    // The limits start far outside the city on the wrong sides, so the first point replaces all
    // four. Points at x -120 and 90 would give a spread of 210, which passes; each axis must reach
    // 200 separately.
    float minX = 1e9f, maxX = -1e9f, minZ = 1e9f, maxZ = -1e9f;
    for (GameObject* p : points) {
        ExpectPickupPoint(*p);
        auto* marker = p->GetComponent<MapMarker>();
        ASSERT_NE(marker, nullptr);
        EXPECT_NE(marker->markerSprite, nullptr);
        const dovo::Vec3 at = p->transform().position();
        minX = std::min(minX, at.x), maxX = std::max(maxX, at.x);
        minZ = std::min(minZ, at.z), maxZ = std::max(maxZ, at.z);
    }
    EXPECT_GE(maxX - minX, 200.0f) << "spread over the city";
    EXPECT_GE(maxZ - minZ, 200.0f) << "spread over the city";
    GameObject* dropoff =
        dovo::Instantiate(manager->world(), manager->trashDropoffPoint, {0, 0, 0}, {});
    ASSERT_NE(dropoff, nullptr);
    EXPECT_EQ(dropoff->tag(), "TrashDropoffPoint");

    GameObject& map = Find("Canvas/MiniMap");
    auto* radar = map.GetComponent<MapCanvasController>();
    ASSERT_NE(radar, nullptr);
    // This is the component's own switch. The MiniMap object itself starts inactive, so the radar
    // has to be enabled already for showing the map to be enough.
    EXPECT_TRUE(radar->enabled());
    EXPECT_NE(Find("Canvas/MiniMap/InnerMap").GetComponent<InnerMap>(), nullptr);
    EXPECT_NE(Find("Canvas/MiniMap/InnerMap/MarkerGroup").GetComponent<MarkerGroup>(), nullptr);
    EXPECT_NE(Find("Canvas/MiniMap/MapArrow").GetComponent<MapArrow>(), nullptr);
    EXPECT_TRUE(Faults().empty());
}

// Checks the parts driving needs: a body, a collider and a controller on each vehicle, plus the
// chase camera. The wheel visuals are followed back to their owner, so that one vehicle cannot
// turn the wheels of another.
TEST_F(GameplaySceneTest, VehiclesArePhysicalWithTheirOwnWheels) {
    REQUIRE_TYPES("Rigidbody", "BoxCollider", "VehicleController", "ChaseCamera");
    ASSERT_EQ(Play(0, 0, 0), "");
    EXPECT_NE(FindComponent(Find("TrashVehicleCamera"), "ChaseCamera"), nullptr);
    EXPECT_NE(Find("TrashVehicleCamera").GetComponent<dovo::Camera>(), nullptr);
    for (const std::string& name : kVehicles) {
        SCOPED_TRACE(name);
        GameObject& v = Find("TrashVehicles/" + name);
        EXPECT_NE(FindComponent(v, "Rigidbody"), nullptr);
        EXPECT_NE(FindComponent(v, "BoxCollider"), nullptr);
        dovo::Component* controller = FindComponent(v, "VehicleController");
        ASSERT_NE(controller, nullptr);
        const auto wheels = As<dovo::FieldList>(Get(*controller, "wheels"));
        // The expected count follows from the parts: three wheels without a Tank, four with one,
        // and six for the HeavyTruck.
        EXPECT_EQ(wheels.size(), Child(v, "Tank") ? (name == "HeavyTruck" ? 6u : 4u) : 3u);
        for (const auto& wheel : wheels) {
            // As returns a copy, and binding it to a const reference keeps that copy alive for the
            // loop, whose field names and values refer into it.
            const auto& fields = As<dovo::FieldStruct>(wheel);
            for (const auto& [field, value] : fields) {
                if (field != "visual") continue;
                GameObject* visual = Target(value);
                ASSERT_NE(visual, nullptr);
                EXPECT_TRUE(IsDescendant(*visual, v));
                EXPECT_NE(visual->GetComponent<dovo::MeshRenderer>(), nullptr);
            }
        }
    }
}

// Every level with one of the vehicles, and the open world with each: the scene starts and
// runs a second without a data fault in the log.
TEST_F(GameplaySceneTest, EveryLevelAndTheOpenWorldStartCleanly) {
    REQUIRE_TYPES("DovovOzuzuGameManager", "TrashVehicleLevelHandler",
                  "TrashVehicleStartingPosition", "Cutscene", "Rigidbody", "VehicleController",
                  "ChaseCamera");
    const int vehicles = static_cast<int>(kVehicles.size());
    for (int n = 1; n <= kLevels; ++n) {
        SCOPED_TRACE("Level" + std::to_string(n));
        // The vehicles take turns: level 1 gets index 0, level 5 index 4, and level 6 index 0
        // again, so over 15 levels each of the five vehicles is played three times. Mode 1 plays
        // levels, and mode 2 below is the open world.
        ASSERT_EQ(Play(1, n, (n - 1) % vehicles), "");
        // Sixty steps of 1/60 make one second of game time, however long the test itself takes.
        for (int f = 0; f < 60; ++f) app_->Frame(1.0 / 60);
        for (int k = 1; k <= kLevels; ++k)
            EXPECT_EQ(Find("Levels/Level" + std::to_string(k)).activeSelf(), k == n);
        // Compared with an empty list rather than tested with empty(), so that a failure prints
        // the fault lines themselves.
        EXPECT_EQ(Faults(), std::vector<std::string>{});
    }
    for (int v = 0; v < vehicles; ++v) {
        SCOPED_TRACE(kVehicles[v]);
        ASSERT_EQ(Play(2, 1, v), "");
        for (int f = 0; f < 60; ++f) app_->Frame(1.0 / 60);
        EXPECT_TRUE(Find("OpenWorldMode").activeSelf());
        // Exactly the chosen vehicle may be active, which shows that the stored index reached the
        // scene.
        for (int k = 0; k < vehicles; ++k)
            EXPECT_EQ(Find("TrashVehicles/" + kVehicles[k]).activeSelf(), k == v);
        EXPECT_EQ(Faults(), std::vector<std::string>{});
    }
}

// The window's culling finds the meshes to draw through the mesh index, not a walk of the city:
// as the truck drives off from level 2's start, it draws what a walk would, at each quality
// level's draw distance.
TEST_F(GameplaySceneTest, CullingDrawsWhatAWalkOfTheCityDraws) {
    ASSERT_EQ(Play(1, 2, 0), "");
    dovo::World& w = world();
    dovo::vehicle_automation::Drive(w, 1, 0.3f, 0);
    // 240 frames are four seconds of driving. The comparison runs at frames 60, 120, 180 and 240
    // with four distances each, 16 in all, so the truck is checked at several places along its
    // way.
    for (int frame = 1; frame <= 240; ++frame) {
        app_->Frame(1.0 / 60);
        dovo::SceneView view;
        // Gathers on every frame, not just the compared ones, so that the index is used between
        // movements as it would be in the window. The view itself is thrown away.
        dovo::GatherScene(w, 16.0f / 9, view, 320, 0);  // as the window gathers
        if (frame % 60 != 0) continue;
        for (float distance : {220.0f, 320.0f, 480.0f, 0.0f}) {
            // The count must exceed 100, so two results that agree because almost nothing was
            // drawn do not pass.
            EXPECT_GT(dovo::test::ExpectGatherMatchesWholeWorld(w, distance), 100u);
        }
    }
}

}  // namespace
