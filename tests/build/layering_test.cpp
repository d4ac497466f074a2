// The layers of the code, checked on every include of the source tree:
// - the engine never includes game code;
// - inside the engine the modules keep an order (kEngineOrder): a module includes its own
//   headers and those of the modules below it, never one above;
// - the headless engine (everything but render/ and platform/) includes neither render/ nor
//   platform/ code, and only render/ and platform/ include SDL or GL (or emscripten's headers);
// - game folders depend one way: the HUD not on gameplay, gameplay on the menu only for the
//   run flags, the progress keys and run flags (state/) on no other game folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

bool Under(const std::string& path, const std::string& folder) {
    return path.rfind(folder, 0) == 0;
}

bool IsGame(const std::string& path) {
    for (const char* dir : {"state/", "gameplay/", "menu/", "hud/", "ads/", "crosspromo/"})
        if (Under(path, dir)) return true;
    return false;
}

bool IsFrontend(const std::string& path) {
    return Under(path, "engine/render/") || Under(path, "engine/platform/");
}

// SDL, GL and the browser's own APIs (emscripten's headers).
bool IsSdlOrGl(const std::string& header) {
    static const std::regex kSystem(R"(^(SDL2?/|SDL[_.]|GLES\d?/|EGL/|GL/|KHR/|emscripten[./]))");
    return std::regex_search(header, kSystem);
}

// The engine's modules (the folders of src/engine/), bottom to top. A new folder goes in here,
// above every module it includes and below every module that includes it.
const std::vector<std::string> kEngineOrder = {
    "core",  // objects, components, the registry, bindings and events, the frame's services
    // services that stand on the core alone
    "store", "nav", "physics", "anim", "audio", "input",
    // the picture's data, the scene data, and the modules that build on them
    "graphics", "scene", "net", "ui", "cutscene", "tween", "vehicle", "adsdk",
    "app",         // the one frame loop and the app's services, over every module above
    "automation",  // scripted play: on top of the modules it drives
    "render",      // GL
    "platform",    // the backends of the frame loop: the window, the browser, headless
};

std::string OrderText() {
    std::string text;
    for (const std::string& m : kEngineOrder) text += (text.empty() ? "" : " < ") + m;
    return text;
}

/// The engine module of a path under src/ ("engine/ui/button.h" -> "ui"), or nothing outside
/// the engine.
std::optional<std::string> EngineModule(const std::string& path) {
    if (!Under(path, "engine/")) return std::nullopt;
    const std::size_t slash = path.find('/', 7);
    return slash == std::string::npos ? std::string() : path.substr(7, slash - 7);
}

/// The place of `module` in kEngineOrder, or -1 when it is not there.
int Rank(const std::string& module) {
    const auto it = std::find(kEngineOrder.begin(), kEngineOrder.end(), module);
    return it == kEngineOrder.end() ? -1 : static_cast<int>(it - kEngineOrder.begin());
}

std::string Unplaced(const std::string& module) {
    return "engine/" + module + " is not in the engine's order: place it in kEngineOrder " +
           "(tests/build/layering_test.cpp) above the modules it includes";
}

/// Why an engine file of module `from` may not include a header of module `to`, or nothing.
std::optional<std::string> OrderViolation(const std::string& from, const std::string& to) {
    if (from.empty() || to.empty()) return "a file directly in src/engine/ lies in no module";
    if (Rank(from) < 0) return Unplaced(from);
    if (Rank(to) < 0) return Unplaced(to);
    if (Rank(to) > Rank(from))
        return "engine/" + from + " includes engine/" + to + ", which lies above it (" +
               OrderText() + ")";
    return std::nullopt;
}

/// Why `from` (a path under src/) may not include `header`, or nothing when it may.
std::optional<std::string> Violation(const std::string& from, const std::string& header) {
    const bool engine = Under(from, "engine/");
    if (engine && IsGame(header)) return "the engine includes game code";
    if (IsSdlOrGl(header) && !IsFrontend(from))
        return "only render/ and platform/ include SDL or GL";
    if (!IsFrontend(from) && from != "main.cpp" && IsFrontend(header))
        return engine ? "the headless engine includes render or platform code"
                      : "game code includes render or platform code";
    if (const auto to = EngineModule(header); engine && to)
        if (auto why = OrderViolation(*EngineModule(from), *to)) return why;
    if (Under(from, "hud/") && Under(header, "gameplay/")) return "the HUD depends on gameplay";
    if (Under(from, "gameplay/") && Under(header, "menu/")) return "gameplay depends on the menu";
    if (Under(from, "state/") && IsGame(header) && !Under(header, "state/"))
        return "state/ depends on another game folder";
    return std::nullopt;
}

TEST(Layering, TheRulesCatchEachWrongEdge) {
    struct Case {
        const char* from;
        const char* header;
        bool allowed;
    };
    const Case cases[] = {
        {"engine/core/world.cpp", "gameplay/autopilot.h", false},
        {"engine/ui/button.cpp", "ads/ads_manager.h", false},
        {"engine/app/app.cpp", "engine/render/renderer.h", false},
        {"engine/scene/builder.cpp", "engine/platform/window_session.h", false},
        {"engine/graphics/font.cpp", "SDL2/SDL.h", false},
        {"engine/ui/ui_draw.cpp", "GLES3/gl3.h", false},
        {"gameplay/autopilot.cpp", "EGL/egl.h", false},
        {"gameplay/autopilot.cpp", "engine/render/renderer.h", false},
        {"hud/map_marker.cpp", "gameplay/trash_vehicle.h", false},
        {"gameplay/trash_vehicle.cpp", "menu/dovov_ozuzu_main_manager.h", false},
        {"state/keys.h", "gameplay/trash_vehicle.h", false},
        {"engine/platform/sdl/sdl_backend.cpp", "SDL2/SDL.h", true},
        {"engine/platform/web/browser_backend.cpp", "emscripten/html5.h", true},
        {"engine/net/web_request.cpp", "emscripten.h", false},
        {"engine/render/gl.cpp", "GLES3/gl3.h", true},
        {"engine/platform/window_session.cpp", "engine/render/renderer.h", true},
        {"main.cpp", "engine/platform/sdl/run_windowed.h", true},
        {"gameplay/trash_vehicle.cpp", "hud/map_marker.h", true},
        {"menu/dovov_ozuzu_main_manager.cpp", "gameplay/dovov_ozuzu_game_manager.h", true},
        {"gameplay/trash_vehicle.cpp", "state/keys.h", true},
        {"engine/app/app.cpp", "engine/physics/physics_world.h", true},
        // the engine's order: upward caught, downward and within a module allowed
        {"engine/ui/button.cpp", "engine/automation/automation.h", false},
        {"engine/audio/audio_follower.cpp", "engine/vehicle/vehicle_controller.h", false},
        {"engine/net/web_request.h", "engine/ui/sprite.h", false},
        {"engine/core/world.cpp", "engine/scene/scene_manager.h", false},
        {"engine/app/app.cpp", "engine/automation/runner.h", false},
        {"engine/render/renderer.cpp", "engine/platform/window_session.h", false},
        {"engine/automation/ui_script.cpp", "engine/ui/button.h", true},
        {"engine/cutscene/cutscene.h", "engine/core/event.h", true},
        {"engine/platform/headless_backend.h", "engine/app/backend.h", true},
        {"engine/ui/button.cpp", "engine/ui/canvas.h", true},
        {"engine/platform/sdl/sdl_backend.cpp", "engine/platform/window_session.h", true},
        {"gameplay/autopilot.cpp", "engine/automation/automation.h", true},
        // a module outside the order is reported, from either end of the edge
        {"engine/terrain/heightmap.cpp", "engine/core/world.h", false},
        {"engine/ui/button.cpp", "engine/terrain/heightmap.h", false},
        {"engine/ui/button.cpp", "engine/button.h", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " -> " + c.header);
        EXPECT_EQ(!Violation(c.from, c.header).has_value(), c.allowed);
    }
}

TEST(Layering, EveryEngineFolderHasItsPlaceInTheOrder) {
    const fs::path engine = fs::path(DOVO_SOURCE_DIR) / "src" / "engine";
    ASSERT_TRUE(fs::is_directory(engine)) << engine;
    std::set<std::string> folders;
    for (const auto& entry : fs::directory_iterator(engine)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_directory()) {
            folders.insert(name);
            if (Rank(name) < 0) ADD_FAILURE() << Unplaced(name);
        } else {
            ADD_FAILURE() << "src/engine/" << name << " lies in no module: move it into one";
        }
    }
    for (const std::string& module : kEngineOrder) {
        if (!folders.count(module))
            ADD_FAILURE() << "kEngineOrder lists engine/" << module << ", which is no folder";
        EXPECT_EQ(std::count(kEngineOrder.begin(), kEngineOrder.end(), module), 1) << module;
    }
}

TEST(Layering, EveryIncludeOfTheSourceTreeKeepsToTheLayers) {
    const fs::path src = fs::path(DOVO_SOURCE_DIR) / "src";
    ASSERT_TRUE(fs::is_directory(src)) << src;
    static const std::regex kInclude(R"(^\s*#\s*include\s*[<"]([^>"]+)[>"])");
    std::vector<std::string> wrong;
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(src)) {
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
        ++files;
        const std::string from = fs::relative(entry.path(), src).generic_string();
        std::ifstream in(entry.path());
        std::string line;
        int number = 0;
        while (std::getline(in, line)) {
            ++number;
            std::smatch m;
            if (!std::regex_search(line, m, kInclude)) continue;
            const std::string header = m[1];
            if (auto why = Violation(from, header))
                wrong.push_back(from + ":" + std::to_string(number) + ": " + header + ": " + *why);
        }
    }
    EXPECT_GT(files, 100);
    for (const std::string& w : wrong) ADD_FAILURE() << w;
}

}  // namespace
