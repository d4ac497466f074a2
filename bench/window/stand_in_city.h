/*
 * Fills a World passed in by the caller with fixed test content, in two independent parts:
 * BuildStandInCity makes the 3D scene and BuildStandInHud the canvas over it. Both work through
 * small helpers that create an object in the world, add a component, set its fields and return a
 * reference, so the caller can adjust what it got or parent a label to it. Nothing here looks for
 * earlier content: building twice in one world adds a second set. The sizes, colours and random
 * seed are constants, which keeps the workload equal between runs.
 */
#pragma once
// A stand-in for the gameplay scene, built in code: a grid of city blocks with buildings,
// roads, trees and lamps around a truck, seen by a chase-style camera, with a sun, fog and a
// HUD canvas. About 300 mesh renderers, like the open world. Deterministic.
#include <cstdint>

#include "engine/core/world.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/light.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/graphics/render_settings.h"
#include "engine/ui/builtin_sprites.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace dovo::bench {

// Each call adds one root object with one renderer. It keeps no count, so BuildStandInCity has to
// raise its own total beside each call.
inline MeshRenderer& Mesh(World& world, const char* name, PrimitiveMesh mesh, Vec3 position,
                          Vec3 scale, Color color, const char* texture = "", Vec2 tiling = {1, 1}) {
    GameObject& go = world.CreateObject(name);
    go.transform().SetPosition(position);
    go.transform().SetLocalScale(scale);
    auto* r = go.AddComponent<MeshRenderer>();
    r->mesh = mesh;
    r->material().color = color;
    r->material().texture = texture;
    r->material().tiling = tiling;
    return *r;
}

/// Fills `world` with the city; returns the number of mesh renderers.
inline int BuildStandInCity(World& world) {
    // Counted by hand: 1 ground, 7 + 1 roads, 216 buildings, 96 tree parts, 24 lamps and bins and
    // 6 truck parts make 351.
    int meshes = 0;
    GameObject& cam = world.CreateObject("Main Camera");
    cam.transform().SetPosition({0, 5, -9});
    cam.transform().SetEulerAngles({16, 0, 0});
    // The roads end at z = 260, so a far plane of 400 leaves the whole street inside the view's
    // depth.
    cam.AddComponent<Camera>()->farClipPlane = 400;
    GameObject& sun = world.CreateObject("Sun");
    sun.transform().SetEulerAngles({50, -30, 0});
    sun.AddComponent<Light>()->intensity = 1.0f;
    auto* settings = world.CreateObject("RenderSettings").AddComponent<RenderSettings>();
    settings->fog = true;
    settings->fogDensity = 0.006f;

    Mesh(world, "Ground", PrimitiveMesh::Plane, {0, 0, 60}, {40, 1, 40}, {0.55f, 0.7f, 0.45f, 1},
         "grass", {40, 40});
    ++meshes;
    // The fixed seed makes the skyline repeatable. Unsigned arithmetic wraps at 32 bits, and the
    // top 24 bits divided by 2^24 fit a float exactly, giving a value from 0 up to but not
    // including 1. The first draw is about 0.020, so the first building is about 6.5 high.
    std::uint32_t seed = 12345;
    auto random = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / 16777216.0f;
    };
    const Color walls[] = {{0.9f, 0.85f, 0.75f, 1},
                           {0.75f, 0.8f, 0.9f, 1},
                           {0.95f, 0.7f, 0.6f, 1},
                           {0.8f, 0.8f, 0.8f, 1}};
    constexpr float block = 24, street = 10;
    Mesh(world, "MainRoad", PrimitiveMesh::Box, {0, 0.02f, 60}, {8, 0.04f, 400}, {1, 1, 1, 1},
         "road", {1, 30});
    ++meshes;
    // Columns are 34 apart and each road lies half a step to the right of its column: x = -85 for
    // bx = -3, up to 119 for bx = 3.
    for (int bx = -3; bx <= 3; ++bx) {
        // Roads along z between the blocks, and across them.
        Mesh(world, "RoadZ", PrimitiveMesh::Box,
             {bx * (block + street) + (block + street) / 2, 0.02f, 60}, {street, 0.04f, 400},
             {1, 1, 1, 1}, "road", {1, 30});
        ++meshes;
        for (int bz = 0; bz < 6; ++bz) {
            const Vec3 centre{bx * (block + street), 0, bz * (block + street) + 12};
            // Skipped before random() is called, so the open column uses up no numbers.
            if (bx == 0) continue;  // the truck's street stays open
            for (int i = 0; i < 6; ++i) {
                // Height is drawn before width, in separate statements, which fixes the order. One
                // more draw anywhere in this loop would change the buildings after it.
                const float h = 6 + 24 * random();
                const float w = 6 + 3 * random();
                // Three columns by two rows: i / 3 is an integer division, so i = 4 gives x offset
                // 0 and z offset +5. Lifting the centre by h / 2 puts the base on the ground.
                const Vec3 p = centre + Vec3((i % 3 - 1) * 8.0f, h / 2, (i / 3 - 0.5f) * 10.0f);
                // Tiling follows the size, one repeat per 4 units, so windows keep their scale: a
                // wall 8 wide and 12 high gets 2 by 3.
                Mesh(world, "Building", PrimitiveMesh::Box, p, {w, h, 8}, walls[i % 4], "windows",
                     {w / 4, h / 4});
                ++meshes;
            }
        }
    }
    for (int i = 0; i < 24; ++i) {
        const float z = static_cast<float>(i) * 8;
        for (float side : {-6.5f, 6.5f}) {
            Mesh(world, "Trunk", PrimitiveMesh::Cylinder, {side, 1, z}, {0.3f, 1, 0.3f},
                 {0.45f, 0.3f, 0.2f, 1});
            Mesh(world, "Crown", PrimitiveMesh::Sphere, {side, 2.8f, z}, {2.2f, 2.2f, 2.2f},
                 {0.25f, 0.55f, 0.2f, 1});
            meshes += 2;
        }
    }
    for (int i = 0; i < 12; ++i) {  // lamps and trash bins along the street
        // Starting at 4 with steps of 16 puts each pair midway between two rows of trees, which
        // stand at multiples of 8.
        const float z = static_cast<float>(i) * 16 + 4;
        Mesh(world, "Lamp", PrimitiveMesh::Cylinder, {4.6f, 2, z}, {0.15f, 2, 0.15f},
             {0.3f, 0.3f, 0.32f, 1});
        Mesh(world, "Bin", PrimitiveMesh::Cylinder, {-4.6f, 0.5f, z}, {0.8f, 0.5f, 0.8f},
             {0.2f, 0.5f, 0.25f, 1});
        meshes += 2;
    }
    // The truck: cab, box, four wheels.
    Mesh(world, "Cab", PrimitiveMesh::Box, {0, 1.4f, 2.2f}, {2.2f, 1.8f, 1.6f},
         {0.95f, 0.6f, 0.1f, 1});
    // Meets the cab at z = 1.4: the body reaches 2 forward from -0.6, the cab 0.8 back from 2.2.
    // The truck's parts share no parent, so moving it means moving all six.
    Mesh(world, "Body", PrimitiveMesh::Box, {0, 1.7f, -0.6f}, {2.4f, 2.4f, 4},
         {0.2f, 0.55f, 0.25f, 1}, "stripes", {2, 2});
    meshes += 2;
    for (float x : {-1.1f, 1.1f})
        for (float z : {-1.6f, 2.0f}) {
            Mesh(world, "Wheel", PrimitiveMesh::Wheel, {x, 0.5f, z}, {0.5f, 1, 1}, {1, 1, 1, 1},
                 "wheel");
            ++meshes;
        }
    return meshes;
}

/// One element of the stand-in HUD: a child of `parent` anchored at `anchor` (fractions of
/// the parent), its pivot there, `offset` and `size` in canvas units.
inline GameObject& HudElement(World& world, Transform& parent, const char* name, Vec2 anchor,
                              Vec2 offset, Vec2 size) {
    GameObject& go = world.CreateObject(name, &parent);
    auto* rt = go.AddComponent<RectTransform>();
    // With both anchors on one point, sizeDelta is the size itself. The shared pivot makes offsets
    // run from the matching corner or edge: anchor {1, 1} with offset {-20, -20} sits 20 units in
    // from the top right.
    rt->anchorMin = rt->anchorMax = rt->pivot = anchor;
    rt->anchoredPosition = offset;
    rt->sizeDelta = size;
    return go;
}

inline Image& HudImage(World& world, Transform& parent, const char* name, Vec2 anchor, Vec2 offset,
                       Vec2 size, Color color, const char* sprite = "white") {
    auto* image = HudElement(world, parent, name, anchor, offset, size).AddComponent<Image>();
    image->color = color;
    image->sprite = BuiltinSprite(sprite);
    // A sprite with a border is sliced so that its corners keep their shape when stretched. A
    // caller that wants another type, such as Filled, must set it after this returns.
    if (image->sprite->border().any()) image->type = ImageType::Sliced;
    return *image;
}

inline Text& HudText(World& world, Transform& parent, const char* name, const char* text,
                     int size) {
    GameObject& go = world.CreateObject(name, &parent);  // fills its parent
    auto* t = go.AddComponent<Text>();
    t->text = text;
    t->fontSize = size;
    t->fontStyle = FontStyle::Bold;
    t->color = {1, 1, 1, 1};
    t->alignment = TextAnchor::MiddleCenter;
    return *t;
}

/// The HUD of the gameplay scene, roughly, as a canvas of a 1280x720 design: timer, coins,
/// progress bar, minimap with a radial timer, and the pickup button.
inline void BuildStandInHud(World& world) {
    GameObject& canvasObject = world.CreateObject("Canvas");
    auto* canvas = canvasObject.AddComponent<Canvas>();
    // At a 1280x720 picture, one canvas unit is one pixel.
    canvas->referenceResolution = {1280, 720};
    canvas->matchWidthOrHeight = 0.5f;
    Transform& root = canvasObject.transform();
    const Color panel{0, 0, 0, 0.5f};
    Image& timer = HudImage(world, root, "Timer", {0, 1}, {20, -20}, {260, 60}, panel, "rounded");
    HudText(world, timer.transform(), "Label", "Time 01:27", 30);
    Image& coins = HudImage(world, root, "Coins", {1, 1}, {-20, -20}, {260, 60}, panel, "rounded");
    HudText(world, coins.transform(), "Label", "Coins 4200", 30);
    HudImage(world, root, "BarBack", {0.5f, 1}, {0, -100}, {600, 24}, panel);
    // Same rectangle as BarBack and created after it, so it draws on top; filled to 0.4, it covers
    // 240 of the 600 units and leaves the dark backing visible in the rest.
    Image& bar =
        HudImage(world, root, "Bar", {0.5f, 1}, {0, -100}, {600, 24}, {0.95f, 0.8f, 0.2f, 1});
    bar.type = ImageType::Filled;
    bar.fillMethod = FillMethod::Horizontal;
    bar.SetFillAmount(0.4f);
    HudImage(world, root, "Map", {1, 0}, {-20, 220}, {200, 200}, {0.1f, 0.15f, 0.2f, 0.8f},
             "circle");
    // Shares the map's anchor, offset and size, so the ring stays around it only if both are
    // changed together.
    Image& ring = HudImage(world, root, "MapTimer", {1, 0}, {-20, 220}, {200, 200},
                           {0.4f, 0.9f, 0.4f, 0.9f}, "ring");
    ring.type = ImageType::Filled;
    ring.fillOrigin = 2;
    ring.SetFillAmount(0.6f);
    Image& pick = HudImage(world, root, "PickUp", {0.5f, 0}, {0, 60}, {220, 80},
                           {0.2f, 0.6f, 0.95f, 0.9f}, "rounded");
    HudText(world, pick.transform(), "Label", "Pick Up", 34);
}

}  // namespace dovo::bench
