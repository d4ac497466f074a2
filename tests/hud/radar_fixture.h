#pragma once
// A headless world with a canvas, a radar minimap panel (inner map 200 x 160 with its marker
// group, arrow) and a player object, built from JSON the way a scene would hold it.
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/app/process_world.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "hud/map_canvas_controller.h"
#include "hud/map_marker.h"

using namespace game;

namespace radar_test {

using nlohmann::json;

// The inner map's rectangle is 200 x 160 canvas units, so its radius is 80.
inline constexpr float kInnerRadius = 80;

inline json InnerMapJson() {
    return {{"name", "InnerMap"},
            {"components",
             {{{"type", "RectTransform"}, {"sizeDelta", {200, 160}}},
              {{"type", "Image"}, {"sprite", "builtin:circle"}},
              {{"type", "InnerMap"}}}},
            {"children",
             {{{"name", "Markers"},
               {"components",
                {{{"type", "RectTransform"},
                  {"anchorMin", {0, 0}},
                  {"anchorMax", {1, 1}},
                  {"sizeDelta", {0, 0}}},
                 {{"type", "MarkerGroup"}}}}}}}};
}

inline json ArrowJson() {
    return {{"name", "Arrow"},
            {"components",
             {{{"type", "RectTransform"}, {"sizeDelta", {16, 16}}},
              {{"type", "Image"}},
              {{"type", "MapArrow"}}}}};
}

/// A minimap panel; `controller` adds fields of MapCanvasController, `children` replaces the
/// inner map and arrow.
inline json MiniMapJson(const json& controller = json::object(),
                        const json& children = json::array({InnerMapJson(), ArrowJson()})) {
    json fields = {{"type", "MapCanvasController"}};
    if (controller.is_object()) fields.update(controller);
    return {{"name", "MiniMap"},
            {"components", {{{"type", "RectTransform"}, {"sizeDelta", {220, 220}}}, fields}},
            {"children", children}};
}

inline json CanvasJson(const json& miniMap) {
    return {{"name", "Canvas"},
            {"components", {{{"type", "Canvas"}, {"referenceResolution", {1280, 720}}}}},
            {"children", {miniMap}}};
}

/// One headless world with a player object and the helpers to build a radar in it. Table
/// tests make one per case, so every case starts from nothing.
class RadarScene {
public:
    RadarScene() {
        dovo::Log::Get().SetEcho(false);
        dovo::Log::Get().TakeCaptured();
        dovo::Canvas::SetScreenSize(world, 1280, 720);  // one canvas unit a pixel
    }
    ~RadarScene() { dovo::Log::Get().TakeCaptured(); }
    RadarScene(const RadarScene&) = delete;
    RadarScene& operator=(const RadarScene&) = delete;

    dovo::GameObject* Build(const json& object, dovo::Transform* parent = nullptr) {
        std::string error;
        dovo::GameObject* go = scenes.CreateFromJson(object, parent, error);
        EXPECT_NE(go, nullptr) << error;
        return go;
    }
    /// A canvas holding the minimap; its controller follows "Player" unless told otherwise.
    MapCanvasController& BuildMiniMap(json controller = json::object()) {
        if (!controller.contains("playerTransform")) controller["playerTransform"] = "Player";
        dovo::GameObject* canvas = Build(CanvasJson(MiniMapJson(controller)));
        return *canvas->transform()
                    .Find("MiniMap")
                    ->gameObject()
                    .GetComponent<MapCanvasController>();
    }
    /// A marked world object at `position`; `fields` adds fields of MapMarker.
    MapMarker& AddMarker(dovo::Vec3 position, json fields = json::object(),
                         dovo::Transform* parent = nullptr) {
        json marker = {{"type", "MapMarker"}, {"markerSprite", "builtin:circle"}};
        if (fields.is_object()) marker.update(fields);
        const json object = {{"name", "Point" + std::to_string(++points_)},
                             {"transform", {{"position", {position.x, position.y, position.z}}}},
                             {"components", json::array({marker})}};
        return *Build(object, parent)->GetComponent<MapMarker>();
    }
    void Frame() { world.Step(1.0 / 60); }
    std::vector<std::string> TakeLog() { return dovo::Log::Get().TakeCaptured(); }

    dovo::World world;
    const dovo::ProcessWorld held{world};  // the minimap's Instance() looks here, as in a run
    dovo::SceneManager& scenes = dovo::SceneManager::Install(world, DOVO_FIXTURES);
    dovo::GameObject& player = world.CreateObject("Player");

private:
    int points_ = 0;
};

class RadarTest : public ::testing::Test, public RadarScene {};

/// The icon's anchored position in the marker group.
inline dovo::Vec2 IconAt(const MapMarker& marker) {
    return marker.MarkerImage()->gameObject().GetComponent<dovo::RectTransform>()->anchoredPosition;
}

/// The angle in degrees, in (-180, 180], by which a rotation turns the screen's x axis.
inline float ScreenAngle(const dovo::Quat& q) {
    const dovo::Vec3 x = q * dovo::kRight;
    return glm::degrees(std::atan2(x.y, x.x));
}

}  // namespace radar_test
