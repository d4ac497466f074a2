// dovovozuzu: the game. With --headless it plays on a virtual clock without a window, driven
// by a script of commands (see docs/automation.md).
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/app/app.h"
#include "engine/app/application.h"
#include "engine/app/stop_signals.h"
#include "engine/automation/runner.h"
#include "engine/core/registry.h"
#include "engine/scene/scene_check.h"
#include "engine/scene/scene_manager.h"
#include "menu/stored_settings.h"
#ifdef DOVO_HAS_FRONTEND
#include "engine/platform/sdl/run_windowed.h"
#include "engine/platform/window_options.h"
#endif

namespace {

const char* kUsage =
    "usage: dovovozuzu [options]\n"
    "  --headless              no window, no audio device; virtual clock\n"
    "  --script FILE           run the commands in FILE ('-' = standard input), then exit\n"
    "  --data-dir DIR          directory of the progress store (created if missing)\n"
    "  --seed N                seed of the engine's random numbers (default 1)\n"
    "  --fps N                 frames per second of the virtual clock (default 60)\n"
    "  --scene NAME            first scene to load (default: scene 0 of the project)\n"
    "  --catalogue-host URL    scheme and host of the cross-promotion catalogue\n"
    "  --ca-file FILE          trust one more certificate authority (PEM) for downloads\n"
    "  --ads MODE              the ad stand-in's fill: fill (default), nofill\n"
    "  --assets DIR            the game's data (default: the installed assets)\n"
    "  --screenshot FILE       window: write a PNG after --frames N frames, then quit\n"
    "  --frames N              stop after N frames (window: frames before the screenshot)\n"
    "  --fullscreen            window: start in fullscreen (F11 toggles)\n"
    "  --window WxH            window: its size in pixels (default 1280x720)\n"
    "  --quiet                 no log lines on standard error\n"
    "  --dump-registry         print the registered component types as JSON, then exit\n"
    "  --check-scene FILE      check a scene or template file (with --assets), then exit\n"
    "  --help, --version\n";

int Usage(const std::string& why) {
    std::fprintf(stderr, "dovovozuzu: %s\n%s", why.c_str(), kUsage);
    return 2;
}

bool ParseNumber(const char* text, long long min, long long max, long long& out) {
    char* end = nullptr;
    out = std::strtoll(text, &end, 10);
    return end && *end == '\0' && end != text && out >= min && out <= max;
}

// The status of an orderly end: the signal that asked for it, or whether the store was saved.
int EndStatus(bool saved) {
    if (const int sig = dovo::StopSignal()) return dovo::ExitStatusForSignal(sig);
    return saved ? 0 : dovo::kExitNotSaved;
}

}  // namespace

int main(int argc, char** argv) {
    dovo::AppOptions options;
    std::vector<std::string> args(argv + 1, argv + argc);
    bool headless = false;
    for (const auto& a : args) headless = headless || a == "--headless";
#ifdef DOVO_HAS_FRONTEND
    dovo::WindowOptions window;
    if (!headless) {
        if (const std::string e = dovo::TakeWindowArgs(args, window); !e.empty()) return Usage(e);
    }
#endif
    std::string checkScene;
    const int count = static_cast<int>(args.size());
    for (int i = 0; i < count; ++i) {
        const std::string arg = args[static_cast<std::size_t>(i)];
        auto value = [&](const char* name) -> const char* {
            if (i + 1 >= count) return nullptr;
            (void)name;
            return args[static_cast<std::size_t>(++i)].c_str();
        };
        long long n = 0;
        if (arg == "--help") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (arg == "--version") {
#ifdef DOVO_HAS_FRONTEND
            std::printf("dovovozuzu %s (window, headless)\n", DOVO_VERSION);
#else
            std::printf("dovovozuzu %s (headless)\n", DOVO_VERSION);
#endif
            return 0;
        } else if (arg == "--dump-registry") {
            std::cout << dovo::DescribeRegistry().dump(2) << "\n";
            return 0;
        } else if (arg == "--check-scene") {
            const char* v = value(arg.c_str());
            if (!v) return Usage(arg + " needs a value");
            checkScene = v;
        } else if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--quiet") {
            options.quiet = true;
        } else if (arg == "--script" || arg == "--data-dir" || arg == "--scene" ||
                   arg == "--catalogue-host" || arg == "--ads" || arg == "--assets" ||
                   arg == "--screenshot" || arg == "--ca-file") {
            const char* v = value(arg.c_str());
            if (!v) return Usage(arg + " needs a value");
            if (arg == "--script") options.script = v;
            else if (arg == "--data-dir") options.dataDir = v;
            else if (arg == "--scene") options.scene = v;
            else if (arg == "--catalogue-host") options.catalogueHost = v;
            else if (arg == "--assets") options.assetsDir = v;
            else if (arg == "--screenshot") options.screenshot = v;
            else if (arg == "--ca-file") options.caFile = v;
            else {
                options.adsMode = v;
                if (options.adsMode != "fill" && options.adsMode != "nofill")
                    return Usage("--ads takes fill or nofill");
            }
        } else if (arg == "--seed" || arg == "--fps" || arg == "--frames") {
            const char* v = value(arg.c_str());
            if (!v) return Usage(arg + " needs a value");
            const long long min = arg == "--seed" ? 0 : arg == "--fps" ? 1 : 0;
            const long long max = arg == "--seed" ? 4294967295LL : arg == "--fps" ? 1000 : 100000000LL;
            if (!ParseNumber(v, min, max, n)) return Usage(arg + ": \"" + v + "\" is out of range");
            if (arg == "--seed") options.seed = static_cast<std::uint32_t>(n);
            else if (arg == "--fps") options.fps = static_cast<int>(n);
            else options.frames = static_cast<int>(n);
        } else {
            return Usage("unknown option \"" + arg + "\"");
        }
    }
    if (!checkScene.empty())
        return dovo::CheckSceneCommand(checkScene, dovo::DefaultAssetsDir(options.assetsDir), std::cout,
                                       std::cerr);
    if (!options.script.empty() && !options.headless) return Usage("--script needs --headless");
    if (!options.screenshot.empty()) return Usage("--screenshot needs the window (leave out --headless)");

    dovo::InstallStopSignals();
    dovo::App app(options);
    std::string error;
    // A script's leading `pref` lines run before the first scene loads: the runner loads it.
    const int started = options.script.empty() ? app.Start(error) : app.Open(error);
    if (const int code = started; code != 0) {
        std::fprintf(stderr, "dovovozuzu: %s\n", error.c_str());
        return code;
    }
    // Before the first frame: a player who turned the sound off hears nothing of the start.
    game::ApplyStoredSettings();

    if (!options.headless) {
#ifdef DOVO_HAS_FRONTEND
        window.assetRoot = app.scenes().assetsDir().string();
        window.quality = [] { return dovo::Application::Get().qualityProfile(); };
        dovo::FrameApp frames;
        frames.step = [&app](double dt) {
            app.Frame(dt);
            // A scene that cannot be loaded at run time leaves the current one playing.
            (void)app.scenes().TakeLoadError();
        };
        frames.quitRequested = [] {
            return dovo::Application::Get().quitRequested() || dovo::StopSignal() != 0;
        };
        bool saved = true;
        frames.onQuit = [&app, &saved] { saved = app.Shutdown(); };
        const int code = dovo::RunWindowed(app.world(), frames, window);
        return code == 0 ? EndStatus(saved) : code;
#else
        std::fprintf(stderr, "dovovozuzu: this build has no window; run with --headless\n");
        return 2;
#endif
    }

    if (!options.script.empty()) {
        dovo::ScriptRunner runner(app, std::cout, std::cerr);
        int code = 0;
        if (options.script == "-") {
            code = runner.Run(std::cin, "<stdin>");
        } else {
            std::error_code ec;
            if (std::filesystem::is_directory(options.script, ec))
                return Usage("the script \"" + options.script + "\" is a directory, not a file");
            std::ifstream in(options.script);
            if (!in) return Usage("cannot read the script \"" + options.script + "\"");
            code = runner.Run(in, options.script);
        }
        const bool saved = app.Shutdown();
        return code == 0 ? EndStatus(saved) : code;
    }

    // Without a script: run until the game quits (or --frames), for smoke tests.
    for (int frame = 0; options.frames < 0 || frame < options.frames; ++frame) {
        app.Frame(1.0 / options.fps);
        if (const std::string e = app.scenes().TakeLoadError(); !e.empty()) {
            std::fprintf(stderr, "dovovozuzu: %s\n", e.c_str());
            return 2;
        }
        if (dovo::Application::Get().quitRequested() || dovo::StopSignal()) break;
    }
    return EndStatus(app.Shutdown());
}
