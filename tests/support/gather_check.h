#pragma once
// What a picture gathers through the world's mesh index (engine/graphics/mesh_index.h) against
// the whole world, as a walk of every object would find it: every active, enabled renderer in
// hierarchy order with its transform's world matrix; and with meshes out of view left out, the
// same ones that are in view within the draw distance.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/world.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/graphics/scene_view.h"

namespace dovo::test {

/// Returns how many meshes are in view.
inline std::size_t ExpectGatherMatchesWholeWorld(World& world, float drawDistance) {
    SceneView all, culled;
    GatherScene(world, 16.0f / 9, all, drawDistance);  // out of view kept everywhere
    GatherScene(world, 16.0f / 9, culled, drawDistance, 0);
    std::vector<const MeshRenderer*> shown;
    for (const MeshRenderer* r : world.FindObjectsOfType<MeshRenderer>())
        if (r->enabled()) shown.push_back(r);
    EXPECT_EQ(all.meshes.size(), shown.size());
    std::vector<const Material*> inView, gathered;
    for (std::size_t i = 0; i < all.meshes.size() && i < shown.size(); ++i) {
        const MeshDraw& d = all.meshes[i];
        EXPECT_EQ(d.material, &shown[i]->material()) << shown[i]->transform().Path();
        EXPECT_EQ(d.model, shown[i]->transform().localToWorld()) << shown[i]->transform().Path();
        if (d.inView) inView.push_back(d.material);
    }
    for (const MeshDraw& d : culled.meshes) {
        EXPECT_TRUE(d.inView);
        gathered.push_back(d.material);
    }
    EXPECT_EQ(gathered, inView);
    return inView.size();
}

}  // namespace dovo::test
