// The real gameplay scene in its window, in the open world with the garbage truck: what the
// player sees of the way. With a street tree where the chase camera wants to be, the camera
// pulls in and the truck is in the picture; with the nearest pickup point behind the truck,
// the arrow at the bottom edge of the screen points to it.
//
// What a thing adds to the picture is read as the pixels that change when it is hidden for one
// more drawing of the same frame: colours alone would mix the truck with walls and leaves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/platform/sdl/sdl_backend.h"
#include "engine/platform/sdl/sdl_window.h"
#include "engine/render/renderer.h"
#include "engine/ui/rect_layout.h"
#include "engine/vehicle/chase_camera.h"
#include "engine/vehicle/vehicle_input.h"
#include "gameplay/gameplay_run.h"
#include "gameplay/open_zones.h"
#include "state/run_flags.h"
#include "window_support.h"

namespace dovo {
namespace {

using test::Picture;

// Pixels that differ between two pictures of one frame, and where they lie.
struct Change {
    int count = 0;
    int left = 1 << 30, right = -1, top = 1 << 30, bottom = -1;
};
Change Compare(const Picture& a, const Picture& b) {
    Change c;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            const std::uint8_t *p = a.At(x, y), *q = b.At(x, y);
            if (std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) < 24)
                continue;
            ++c.count;
            c.left = std::min(c.left, x);
            c.right = std::max(c.right, x);
            c.top = std::min(c.top, y);
            c.bottom = std::max(c.bottom, y);
        }
    return c;
}

class GameplayView : public GameplayTest {
protected:
    void SetUp() override {
        GameplayTest::SetUp();
        test::UseDummyAudio();
        run_ = std::make_unique<GameplayRun>(dir_, "", 60);
        WindowOptions window;
        window.vsync = false;
        std::string error;
        backend_ = SdlBackend::Open(run_->world(), window, error);
        ASSERT_NE(backend_, nullptr) << error;
        backend_->window().DrawableSize(width_, height_);
        run_->Do("pref CurrentMode 2\npref SelectedVehicle 0\nload DovovOzuzuGameplay");
        ASSERT_NE(DovovOzuzuGameManager::Instance.Get(), nullptr);
    }
    void TearDown() override {
        backend_.reset();
        run_.reset();
        RunFlags::Reset();  // the menu of a later test is a fresh run's
        for (const std::string& line : Log::Get().TakeCaptured())
            EXPECT_EQ(line.find("GL error"), std::string::npos) << line;
        GameplayTest::TearDown();
    }
    void Do(const std::string& lines) { run_->Do(lines); }
    void Frames(double seconds) { run_->Frames(static_cast<int>(seconds * 60 + 0.5)); }
    Picture Look(const std::string& name) {
        return test::Look(*backend_, run_->world(), width_, height_, name);
    }
    /// What `shown(false)` takes out of this frame's picture (`shown(true)` puts it back); the
    /// two pictures are kept as NAME and NAMEHidden.
    Change Drawn(const std::string& name, const std::function<void(bool)>& shown) {
        const Picture with = Look(name);
        shown(false);
        const Picture without = Look(name + "Hidden");
        shown(true);
        return Compare(with, without);
    }
    GameObject& truck() { return *run_->manager().SelectedVehicleObject(); }
    GameObject& Find(const std::string& path) {
        GameObject* go = run_->world().FindByPath(path);
        EXPECT_NE(go, nullptr) << path;
        return *go;
    }
    static std::string Place(const Vec3& at, float yaw) {
        return "place " + std::to_string(at.x) + " " + std::to_string(at.y) + " " +
               std::to_string(at.z) + " " + std::to_string(yaw);
    }

    std::unique_ptr<GameplayRun> run_;
    std::unique_ptr<SdlBackend> backend_;
    int width_ = 0, height_ = 0;
};

TEST_F(GameplayView, TheTruckStaysInThePictureWithATreeWhereTheCameraWantsToBe) {
    // On the pavement 9 m on from a street tree, driving away from it: the tree's crown
    // stands on the line from the truck back to the camera's spot.
    const Vec3 tree = Find("City/Blocks/Block_1_1/StreetTree1").transform().position();
    Do(Place({tree.x + 9, 0.35f, tree.z}, 90) + "\ndrive 0 0 1");
    Frames(2);
    auto* camera = Find("TrashVehicleCamera").GetComponent<ChaseCamera>();
    ASSERT_NE(camera, nullptr);
    EXPECT_LT(camera->shownDistance(), 0.6f * camera->distance) << "the camera did not pull in";
    EXPECT_GT(camera->transform().position().x, tree.x) << "the camera is behind the tree";

    const Change truckPixels = Drawn("TruckInFrontOfATree", [&](bool shown) {
        for (MeshRenderer* mesh : truck().GetComponentsInChildren<MeshRenderer>())
            mesh->SetEnabled(shown);
    });
    // A good part of the picture, around its middle.
    EXPECT_GT(truckPixels.count, width_ * height_ / 20);
    EXPECT_LT(truckPixels.left, width_ / 2);
    EXPECT_GT(truckPixels.right, width_ / 2);
}

TEST_F(GameplayView, TheEdgeArrowPointsDownToAPointBehindTheTruck) {
    // 40 m on from the nearest pickup point, facing away from it.
    const game::OpenZone next =
        game::NearestOpenZone(run_->world(), truck().transform().position());
    ASSERT_NE(next.zone, nullptr);
    const Vec3 point = next.zone->transform().position();
    const Vec3 lane = next.zone->transform().forward();
    Do(Place(point + lane * 40.0f + Vec3(0, 0.2f, 0), glm::degrees(std::atan2(lane.x, lane.z))) +
       "\ndrive 0 0 1");
    Frames(1.5);
    ASSERT_EQ(game::NearestOpenZone(run_->world(), truck().transform().position()).zone, next.zone);
    GameObject& pointer = Find("Canvas/PlayPanel/NextPointArrow/Pointer");
    ASSERT_TRUE(pointer.activeInHierarchy());

    const Change arrow =
        Drawn("EdgeArrowToAPointBehind", [&](bool shown) { pointer.SetActive(shown); });
    EXPECT_GT(arrow.count, 400) << "the arrow is not drawn";
    // At the bottom edge of its path (which keeps above the driving controls), about the
    // middle: the point is straight behind. The distance sits above the arrow.
    const WindowBox path =
        WindowBoxOf(LayoutOf(Find("Canvas/PlayPanel/NextPointArrow")), static_cast<float>(height_));
    EXPECT_GT(arrow.bottom, path.bottom);
    EXPECT_LT(arrow.bottom, path.bottom + path.height() / 2);
    EXPECT_GT(arrow.top, (path.top + path.bottom) / 2);
    EXPECT_LT(std::abs((arrow.left + arrow.right) / 2 - width_ / 2), width_ / 8);
    EXPECT_EQ(run_->Q("NextPointArrow.distanceText"), "\"40 m\"");
}

TEST_F(GameplayView, TheRingFillsWhereThePickupButtonStoodWhileThePickupRuns) {
    Do("goto TrashPickupPoint\nframes 3\npress DovovOzuzuGameManager.PickupTrash");
    Frames(7);
    GameObject& ring = Find("Canvas/PlayPanel/SequenceProgress/Panel");
    ASSERT_TRUE(ring.activeInHierarchy());
    const Change drawn = Drawn("PickupRing", [&](bool shown) { ring.SetActive(shown); });
    EXPECT_GT(drawn.count, 2000) << "the ring is not drawn";
    EXPECT_GT(drawn.left, width_ * 3 / 4) << "on the right, where the button was";
}

}  // namespace
}  // namespace dovo
