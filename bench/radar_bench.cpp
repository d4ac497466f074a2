// The radar minimap with marked objects (10,000, and 1,000 to 40,000 while driving): one headless
// frame (World::Step), every marker running the radar rule on its icon. Figures are per frame
// and per marker.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/ui/builtin_sprites.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "hud/inner_map.h"
#include "hud/map_arrow.h"
#include "hud/map_canvas_controller.h"
#include "hud/map_marker.h"
#include "hud/marker_group.h"

using namespace game;

namespace {

constexpr double kFrame = 1.0 / 60;

dovo::GameObject& UiObject(dovo::World& world, const char* name, dovo::Transform& parent,
                           dovo::Vec2 size) {
    dovo::GameObject& go = world.CreateObject(name, &parent);
    go.AddComponent<dovo::RectTransform>()->sizeDelta = size;
    return go;
}

// A minimap panel whose controller follows `player`; it wakes once its parts are in place.
MapCanvasController& BuildMiniMap(dovo::World& world, dovo::Transform& player, bool driving) {
    dovo::GameObject& canvas = world.CreateObject("Canvas");
    canvas.AddComponent<dovo::Canvas>();
    dovo::GameObject& panel = UiObject(world, "MiniMap", canvas.transform(), {220, 220});
    panel.SetActive(false);
    auto& controller = *panel.AddComponent<MapCanvasController>();
    controller.playerTransform = &player;
    controller.radarDistance = 40;
    controller.maxRadarDistance = 80;
    controller.hideOutOfRadius = !driving;  // driving: pinned icons fade on the rim
    controller.rotateMap = driving;
    dovo::GameObject& inner = UiObject(world, "InnerMap", panel.transform(), {200, 200});
    inner.AddComponent<InnerMap>();
    dovo::GameObject& group = UiObject(world, "Markers", inner.transform(), {200, 200});
    group.AddComponent<MarkerGroup>();
    dovo::GameObject& arrow = UiObject(world, "Arrow", panel.transform(), {16, 16});
    arrow.AddComponent<dovo::Image>();
    arrow.AddComponent<MapArrow>();
    panel.SetActive(true);
    return controller;
}

// Markers on a field around the origin (200 x 200 for 10,000, as dense for other counts), in a
// fixed scatter.
void ScatterMarkers(dovo::World& world, int markers) {
    const float side = 200 * std::sqrt(static_cast<float>(markers) / 10000);
    const dovo::SpriteRef sprite = dovo::BuiltinSprite("circle");
    std::uint32_t seed = 12345;
    const auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    for (int i = 0; i < markers; ++i) {
        dovo::GameObject& point = world.CreateObject("Point");
        point.transform().SetPosition({(next() - 0.5f) * side, 0, (next() - 0.5f) * side});
        point.AddComponent<MapMarker>()->markerSprite = sprite;
    }
}

// Arg 0: the player stands still, the map is fixed, icons beyond range are hidden (about one
//        in eight shows).
// Arg 1: the player drives a circle and the map turns with it; icons beyond range are pinned
//        to the rim and faded (about half show), and a few dozen cross the maximum range and
//        show or hide every frame.
// Arg 2: as 1, with the maximum range beyond the field: every icon shows, none changes.
// The second argument is the number of markers.
void BM_RadarFrame(benchmark::State& state) {
    const bool driving = state.range(0) != 0;
    dovo::Log::Get().SetEcho(false);
    dovo::World world;
    dovo::GameObject& player = world.CreateObject("Player");
    MapCanvasController& controller = BuildMiniMap(world, player.transform(), driving);
    if (state.range(0) == 2) controller.maxRadarDistance = 1000;
    const auto markers = static_cast<int>(state.range(1));
    ScatterMarkers(world, markers);
    world.Step(kFrame);  // starts the markers and makes their icons
    float angle = 0;
    for (auto _ : state) {
        if (driving) {
            angle += 0.01f;
            player.transform().SetPosition({30 * std::cos(angle), 0, 30 * std::sin(angle)});
            player.transform().SetHeading(glm::degrees(angle));
        }
        world.Step(kFrame);
    }
    state.counters["per_marker"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * markers,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    dovo::Log::Get().TakeCaptured();
    dovo::Log::Get().SetEcho(true);
}
BENCHMARK(BM_RadarFrame)
    ->Args({0, 10000})
    ->Args({1, 1000})
    ->Args({1, 10000})
    ->Args({1, 40000})
    ->Args({2, 10000})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
