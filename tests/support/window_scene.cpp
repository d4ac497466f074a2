/*
 * Builds small UI and driving scenes object by object, and brings full-screen ads up by stepping
 * the world until a callback reports back. The scene helpers return a reference to the component a
 * test works with, while the world holds the objects. In TestAds the ad callbacks and the stepping
 * code meet in a few fields guarded by one mutex: a show clears the old ad, loads a new one,
 * attaches the events, clears the opened flag and then waits for it to be set.
 */
#include "support/window_scene.h"

#include <functional>

#include "engine/adsdk/sdk.h"
#include "engine/core/world.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/light.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/graphics/render_settings.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/builtin_sprites.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/vehicle/chase_camera.h"
#include "engine/vehicle/vehicle_controller.h"

namespace dovo_test {

using namespace dovo;

Canvas& AddCanvas(World& world, const char* name) {
    auto* canvas = world.CreateObject(name).AddComponent<Canvas>();
    canvas->referenceResolution = {1280, 720};
    canvas->matchWidthOrHeight = 0.5f;
    return *canvas;
}

// The label is a child of the button's object, so it moves and hides with it.
Button& AddButton(World& world, Canvas& canvas, const char* name, Vec2 position, Vec2 size,
                  Color color, const std::string& label) {
    GameObject& go = world.CreateObject(name, &canvas.transform());
    auto* rt = go.AddComponent<RectTransform>();
    rt->anchoredPosition = position;
    rt->sizeDelta = size;
    auto* image = go.AddComponent<Image>();
    image->sprite = BuiltinSprite("rounded");
    image->type = ImageType::Sliced;
    image->color = color;
    auto* button = go.AddComponent<Button>();
    GameObject& text = world.CreateObject("Label", &go.transform());
    auto* t = text.AddComponent<Text>();
    t->text = label;
    // The label takes 45% of the button's height, cut to a whole number: a height of 50 gives
    // 22.5, so 22.
    t->fontSize = static_cast<int>(size.y * 0.45f);
    t->fontStyle = FontStyle::Bold;
    t->color = {0.1f, 0.1f, 0.12f, 1};
    t->alignment = TextAnchor::MiddleCenter;
    return *button;
}

// Corners 0 and 2 are diagonal opposites, so half their sum is the centre. Screen corners count y
// upwards and the window counts it downwards: a centre at y 100 on a 720 tall screen comes back as
// 620.
Vec2 WindowCentre(const RectTransform& rect, float screenHeight) {
    const auto corners = rect.GetScreenCorners();
    const Vec2 centre = (corners[0] + corners[2]) * 0.5f;
    return {centre.x, screenHeight - centre.y};
}

VehicleController& AddTruckOnARoad(World& world) {
    GameObject& sun = world.CreateObject("Sun");
    sun.transform().SetEulerAngles({50, -30, 0});
    sun.AddComponent<Light>();
    world.CreateObject("Settings").AddComponent<RenderSettings>();

    GameObject& ground = world.CreateObject("Road");
    // The collider is 1 thick and centred at -0.5, which puts its top, the driving surface, at y =
    // 0. The visible plane sits 0.5 above this centre, at the same height.
    ground.transform().SetPosition({0, -0.5f, 0});
    ground.AddComponent<BoxCollider>()->SetSize({400, 1, 400});
    GameObject& surface = world.CreateObject("Surface", &ground.transform());
    surface.transform().SetLocalPosition({0, 0.5f, 0});
    // The scale is on a child, so it leaves the size of the road's collider alone.
    surface.transform().SetLocalScale({40, 1, 40});
    auto* plane = surface.AddComponent<MeshRenderer>();
    plane->mesh = PrimitiveMesh::Plane;
    plane->material().texture = "asphalt";
    plane->material().tiling = {40, 40};

    GameObject& truck = world.CreateObject("Truck");
    truck.transform().SetPosition({0, 0.5f, 0});
    truck.AddComponent<Rigidbody>()->mass = 1500;
    auto* box = truck.AddComponent<BoxCollider>();
    box->SetSize({1.8f, 1.0f, 4.2f});
    // The box spans 0.4 to 1.4 above the truck's origin, which leaves room below it for the
    // springs.
    box->SetCenter({0, 0.9f, 0});
    auto* vehicle = truck.AddComponent<VehicleController>();
    GameObject& body = world.CreateObject("Body", &truck.transform());
    body.transform().SetLocalPosition({0, 1.2f, 0});
    body.transform().SetLocalScale({1.8f, 1.4f, 4.2f});
    body.AddComponent<MeshRenderer>()->material().color = {0.2f, 0.55f, 0.25f, 1};

    GameObject& camera = world.CreateObject("Chase Camera");
    camera.AddComponent<Camera>();
    camera.AddComponent<ChaseCamera>();
    // 50 steps of 0.02 make the one second; the camera already exists, so it runs through them
    // too.
    for (int i = 0; i < 50; ++i) world.Step(0.02);  // settle on the springs
    return *vehicle;
}

// --- Test ads ------------------------------------------------------------------------------

adsdk::FullScreenEvents TestAds::Events() {
    // The callbacks keep a pointer to this object, so it must outlive the ads it shows. The counts
    // add up over several shows; closing an ad does not clear opened_.
    adsdk::FullScreenEvents e;
    e.onAdFullScreenContentOpened = [this] {
        std::lock_guard lock(mutex_);
        opened_ = true;
    };
    e.onAdFullScreenContentClosed = [this] {
        std::lock_guard lock(mutex_);
        ++closed_;
    };
    e.onAdClicked = [this] {
        std::lock_guard lock(mutex_);
        ++clicked_;
    };
    return e;
}

// Gives up after 600 steps of 1/60, ten seconds of game time. `done` runs with mutex_ held, so it
// must not lock it again; a condition already met costs no step.
bool TestAds::Await(World& world, const std::function<bool()>& done) {
    for (int i = 0; i < 600; ++i) {
        {
            std::lock_guard lock(mutex_);
            if (done()) return true;
        }
        // The lock is released before the step, or callbacks would be kept waiting while the world
        // runs.
        world.Step(1.0 / 60);
    }
    return false;
}

bool TestAds::ShowInterstitial(World& world) {
    {
        std::lock_guard lock(mutex_);
        // Without this an ad left from an earlier call would end the wait below at once.
        interstitial_.reset();
    }
    adsdk::Sdk::Of(world).LoadInterstitialAd(
        "test/interstitial", {},
        [this](std::optional<adsdk::InterstitialAd> ad, std::optional<adsdk::AdError>) {
            std::lock_guard lock(mutex_);
            // A load that brings no ad leaves this empty, so the wait runs out and the show
            // returns false.
            interstitial_ = ad;
        });
    if (!Await(world, [this] { return interstitial_.has_value(); })) return false;
    interstitial_->SetEvents(Events());
    {
        std::lock_guard lock(mutex_);
        // Cleared before Show: an earlier ad's flag would count as this one's, and clearing it
        // afterwards could wipe out the new ad's own report.
        opened_ = false;
    }
    interstitial_->Show();
    return Await(world, [this] { return opened_; });
}

// Takes the same path as ShowInterstitial, with its own ad slot and a reward callback passed to
// Show.
bool TestAds::ShowRewarded(World& world) {
    {
        std::lock_guard lock(mutex_);
        rewarded_.reset();
    }
    adsdk::Sdk::Of(world).LoadRewardedAd(
        "test/rewarded", {},
        [this](std::optional<adsdk::RewardedAd> ad, std::optional<adsdk::AdError>) {
            std::lock_guard lock(mutex_);
            rewarded_ = ad;
        });
    if (!Await(world, [this] { return rewarded_.has_value(); })) return false;
    rewarded_->SetEvents(Events());
    {
        std::lock_guard lock(mutex_);
        opened_ = false;
    }
    // Rewards are counted apart from closings, so a test can tell an ad that was closed from one
    // that paid out.
    rewarded_->Show([this](const adsdk::Reward&) {
        std::lock_guard lock(mutex_);
        ++rewards_;
    });
    return Await(world, [this] { return opened_; });
}

// The getters lock because a callback may be changing the count on another thread; they return
// totals since this object was made.
int TestAds::closed() const {
    std::lock_guard lock(mutex_);
    return closed_;
}

int TestAds::clicked() const {
    std::lock_guard lock(mutex_);
    return clicked_;
}

int TestAds::rewards() const {
    std::lock_guard lock(mutex_);
    return rewards_;
}

}  // namespace dovo_test
