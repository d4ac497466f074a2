/*
 * Checks that gathering a scene through the mesh index draws the same meshes as a walk of the
 * whole world. The fixture lays out a grid of boxes around a camera; Frames steps and gathers
 * until still meshes settle in the index. Meshes are then moved, hidden, disabled, reparented and
 * destroyed, and the two results are compared after such changes.
 */
#include "engine/graphics/mesh_index.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/graphics/scene_view.h"
#include "support/gather_check.h"

namespace dovo {
namespace {

constexpr float kDrawDistance = 300;

class MeshIndexTest : public testing::Test {
protected:
    void SetUp() override {
        Log::Get().SetEcho(false);
        camera = world.CreateObject("Camera").AddComponent<Camera>();
        // A town of boxes 50 m apart over 2 km, the camera in its middle looking north.
        for (int x = -20; x <= 20; ++x)
            for (int z = -20; z <= 20; ++z) Box({x * 50.0f, 0, z * 50.0f});
    }
    MeshRenderer& Box(Vec3 at, Transform* parent = nullptr) {
        GameObject& go = world.CreateObject("Box", parent);
        go.transform().SetLocalPosition(at);
        go.transform().SetLocalScale({8, 8, 8});
        return *go.AddComponent<MeshRenderer>();
    }
    // Frames enough for everything still to settle, gathering as the window does.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            world.Step(1.0 / 60);
            GatherScene(world, 16.0f / 9, view, kDrawDistance, 0);
        }
    }
    // Gathers again without a world step, so a change made just before must already show. Draws
    // are matched by the address of the material, which works only while renderers do not share
    // one.
    bool Drawn(const MeshRenderer& r) {
        GatherScene(world, 16.0f / 9, view, kDrawDistance, 0);
        for (const MeshDraw& d : view.meshes)
            if (d.material == &r.material()) return true;
        return false;
    }
    World world;
    Camera* camera = nullptr;
    SceneView view;
};

TEST_F(MeshIndexTest, DrawsWhatAWalkOfTheWholeWorldDraws) {
    MeshIndex& index = MeshIndex::Of(world);
    GameObject& carrier = world.CreateObject("Carrier");
    MeshRenderer& carried = Box({0, 0, 5}, &carrier.transform());
    MeshRenderer& far = Box({900, 0, 900});
    MeshRenderer& ground = Box({0, -1, 0});
    ground.mesh = PrimitiveMesh::Plane;
    ground.transform().SetLocalScale({300, 1, 300});  // wider than a cell
    // Stepping past the settle count lets the still meshes enter the index, so the moves below
    // test settled meshes and not new ones.
    Frames(MeshIndex::kSettleFrames + 2);
    EXPECT_GT(index.settledCount(), 1600u);
    EXPECT_GT(test::ExpectGatherMatchesWholeWorld(world, kDrawDistance), 50u);
    EXPECT_FALSE(Drawn(far));
    EXPECT_TRUE(Drawn(ground));

    // A settled mesh far away moved into view, and one carried along by its parent.
    far.transform().SetPosition({0, 0, 30});
    // Only the parent moves: the child ends at z = 705, beyond the draw distance of 300, without
    // its own local position changing.
    carrier.transform().SetPosition({0, 0, 700});
    EXPECT_TRUE(Drawn(far));
    EXPECT_FALSE(Drawn(carried));
    test::ExpectGatherMatchesWholeWorld(world, kDrawDistance);

    // The camera turns and drives off; meshes are hidden, disabled, made, moved to another
    // parent and destroyed.
    camera->transform().SetPosition({600, 2, -400});
    camera->transform().SetEulerAngles({0, -90, 0});
    Frames(MeshIndex::kSettleFrames + 2);
    test::ExpectGatherMatchesWholeWorld(world, kDrawDistance);
    // The camera stands at x = 600 and looks along -x, so this box is 100 m in front of it.
    MeshRenderer& ahead = Box({500, 0, -400});
    Frames(MeshIndex::kSettleFrames + 2);
    EXPECT_TRUE(Drawn(ahead));
    ahead.gameObject().SetActive(false);
    EXPECT_FALSE(Drawn(ahead));
    ahead.gameObject().SetActive(true);
    ahead.SetEnabled(false);
    EXPECT_FALSE(Drawn(ahead));
    ahead.SetEnabled(true);
    test::ExpectGatherMatchesWholeWorld(world, kDrawDistance);
    world.DestroyImmediate(ahead.gameObject());
    // Setting a parent changes the hierarchy of a mesh that was indexed without one.
    far.transform().SetParent(&carrier.transform());
    Frames(1);
    test::ExpectGatherMatchesWholeWorld(world, kDrawDistance);
    EXPECT_GE(index.rebuilds(), 3u);
}

TEST_F(MeshIndexTest, AWorldWithoutACameraGathersEverything) {
    world.DestroyImmediate(camera->gameObject());
    Frames(MeshIndex::kSettleFrames + 2);
    GatherScene(world, 1, view, kDrawDistance, 0);
    // With no camera there is neither a view nor a distance to cull by, so even the corner boxes
    // are gathered.
    EXPECT_EQ(view.meshes.size(), 41u * 41u);
}

}  // namespace
}  // namespace dovo
