#pragma once
// The city grown by buildings nobody drives to: blocks of ten (a parent and nine children, a box
// mesh and a solid box collider each) in a grid from 2 km south of the city, clear of its
// streets and beyond every draw distance. What the frame costs then, against the city alone,
// is what it pays for the size of the world rather than for what it shows.
#include "engine/core/world.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/physics/box_collider.h"

namespace dovo::bench {

inline void AddBuildings(World& world, int count) {
    for (int block = 0; block < count / 10; ++block) {
        GameObject& root = world.CreateObject("Block");
        root.transform().SetPosition({static_cast<float>(block % 100) * 60.0f, 0,
                                      -2000.0f - 60.0f * static_cast<float>(block / 100)});
        for (int i = 0; i < 10; ++i) {
            GameObject& b = i == 0 ? root : world.CreateObject("Building", &root.transform());
            if (i != 0)
                b.transform().SetLocalPosition(
                    {static_cast<float>(i % 3) * 15.0f, 0, static_cast<float>(i / 3) * 15.0f});
            b.AddComponent<MeshRenderer>();
            b.AddComponent<BoxCollider>()->SetSize({10, 20, 10});
        }
    }
}

}  // namespace dovo::bench
