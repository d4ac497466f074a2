// The layers of the code, checked on every include of the source tree:
// - the engine never includes game code;
// - the headless engine (everything but render/ and platform/) includes neither render/ nor
//   platform/ code, and only render/ and platform/ include SDL or GL (or emscripten's headers);
// - game folders depend one way: the HUD not on gameplay, gameplay on the menu only for the
//   run flags, the progress keys and run flags (state/) on no other game folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

bool Under(const std::string& path, const std::string& folder) { return path.rfind(folder, 0) == 0; }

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

// Edges that exist today and are being removed on their own branches; delete an entry once its
// edge is gone. Each names one file and one header, so no other edge slips through.
// Exceptions to the layers, each an exact file and header with its reason. None today: keep it
// that way.
const std::set<std::pair<std::string, std::string>> kAllowed = {};

/// Why `from` (a path under src/) may not include `header`, or nothing when it may.
std::optional<std::string> Violation(const std::string& from, const std::string& header) {
    if (kAllowed.count({from, header})) return std::nullopt;
    const bool engine = Under(from, "engine/");
    if (engine && IsGame(header)) return "the engine includes game code";
    if (IsSdlOrGl(header) && !IsFrontend(from)) return "only render/ and platform/ include SDL or GL";
    if (!IsFrontend(from) && from != "main.cpp" && IsFrontend(header))
        return engine ? "the headless engine includes render or platform code"
                      : "game code includes render or platform code";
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
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " -> " + c.header);
        EXPECT_EQ(!Violation(c.from, c.header).has_value(), c.allowed);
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
