// dovovozuzu: the game. With --headless it plays on a virtual clock without a window, driven
// by a script of commands (see docs/automation.md).
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/app/app.h"
#include "engine/app/app_services.h"
#include "engine/app/stop_signals.h"
#include "engine/automation/runner.h"
#include "engine/core/file_read.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/net/web_request.h"
#include "engine/platform/headless_backend.h"
#include "engine/platform/window_options.h"
#include "engine/scene/scene_check.h"
#include "engine/scene/scene_manager.h"
#ifdef DOVO_HAS_FRONTEND
#include "engine/platform/sdl/run_windowed.h"
#endif

namespace {

// Written by hand: ParseCommandLine never reads this text, so an option added, renamed or given
// another range in its table has to be changed here too.
const char* kUsage =
    "usage: dovovozuzu [options]\n"
    "  --headless              no window, no audio device; virtual clock\n"
    "  --script FILE           run the commands in FILE ('-' = standard input), then exit\n"
    "  --data-dir DIR          directory of the progress store (created if missing)\n"
    "  --seed N                seed of the engine's random numbers (default 1)\n"
    "  --fps N                 headless: frames per second of the virtual clock (default 60)\n"
    "  --scene NAME            first scene to load (default: scene 0 of the project)\n"
    "  --catalogue-host URL    scheme and host of the cross-promotion catalogue\n"
    "  --ca-file FILE          trust one more certificate authority (PEM) for downloads\n"
    "  --ads MODE              the ad stand-in's fill: fill (default), nofill\n"
    "  --assets DIR            the game's data (default: the installed assets)\n"
    "  --screenshot FILE       window: write a PNG after --frames N frames (default 10), quit\n"
    "  --frames N              stop after N frames\n"
    "  --fullscreen            window: start in fullscreen (F11 toggles)\n"
    "  --window WxH            the window's size in pixels; headless: the screen it lays\n"
    "                          out for (default 1280x720)\n"
    "  --quiet                 no log lines on standard error\n"
    "  --verbose               debug lines on standard error too (object names and such)\n"
    "  --fps-cap N             window: at most N frames a second, without vsync (0: no cap)\n"
    "  --dump-registry         print the registered component types as JSON, then exit\n"
    "  --check-scene FILE      check a scene or template file (with --assets), then exit\n"
    "  --help, --version\n"
    "An option's value may also follow it after '=' (--seed=7).\n";

// A usage error: one line that names the option and why, then where to look.
int Usage(const std::string& why) {
    std::fprintf(stderr, "dovovozuzu: %s; see --help\n", why.c_str());
    // A refused command line and a script file that cannot be read both end with status 2.
    return 2;
}

// Reports a failure that is no mistake in the command line, hence no pointer to --help. It hands
// `code` back so that a caller can print and return in one statement.
int Fail(const std::string& why, int code) {
    std::fprintf(stderr, "dovovozuzu: %s\n", why.c_str());
    return code;
}

// The status of an orderly end: the signal that asked for it, or whether the store was saved.
int EndStatus(bool saved) {
    // A stop signal outranks the store: its status is returned even when saving failed. Zero means
    // that no signal came.
    if (const int sig = dovo::StopSignal()) return dovo::ExitStatusForSignal(sig);
    return saved ? 0 : dovo::kExitNotSaved;
}

/// The scripted headless run: the commands of --script, then exit.
int RunScript(dovo::App& app) {
    const std::string& script = app.options().script;
    dovo::ScriptRunner runner(app, std::cout, std::cerr);
    int code = 0;
    // Standard input goes to the runner as a stream. A named file is read whole first, up to
    // kMaxScriptFileBytes, and run from memory, so a change to the file during the run has no
    // effect on it.
    if (script == "-") {
        code = runner.Run(std::cin, "<stdin>");
    } else {
        std::string text, error;
        // ParseCommandLine has checked this file already, but it can change or vanish in between,
        // so the read may still fail.
        if (!dovo::ReadRegularFile(script, dovo::kMaxScriptFileBytes, text, error))
            return Usage("--script " + error);
        std::istringstream in(std::move(text));
        code = runner.Run(in, script);
    }
    // Shutdown runs whatever the script's result, so a failed script still gets its orderly end.
    // The script's own code wins: with code 3 and an unsaved store the status is 3, and only code
    // 0 lets EndStatus decide.
    const bool saved = app.Shutdown();
    return code == 0 ? EndStatus(saved) : code;
}

// What the command line asks for.
struct CommandLine {
    // Run goes on to create the App; the other actions give their answer in main and exit before
    // that.
    enum class Action { Run, Help, Version, DumpRegistry, CheckScene };
    Action action = Action::Run;
    dovo::AppOptions app;
    dovo::WindowOptions window;
    // Set together with Action::CheckScene; empty for the other actions.
    std::string checkScene;
};

/// `text` as a whole number in [min, max] into `out`; else the usage error for `option`.
std::string ReadNumber(const std::string& option, const std::string& text, long long min,
                       long long max, long long& out) {
    const char* end = text.data() + text.size();
    // from_chars accepts digits with an optional minus sign, but no leading space or plus sign,
    // and ignores the locale.
    const auto [ptr, ec] = std::from_chars(text.data(), end, out);
    // The whole text must be the number: for "12x" `ptr` stops at the x, short of `end`. A number
    // too big for long long passes this test, because from_chars still moves past all its digits;
    // it then gets the range message instead of "not a number".
    if (ptr != end || (ec != std::errc() && ec != std::errc::result_out_of_range) || text.empty())
        return option + " " + text + ": not a number";
    // `ec` is tested first because from_chars leaves `out` unwritten when the number does not fit.
    // Both bounds are allowed: for --fps, 1 and 1000 pass, while 0 gives "out of range (1 to
    // 1000)".
    if (ec == std::errc::result_out_of_range || out < min || out > max)
        return option + " " + text + ": out of range (" + std::to_string(min) + " to " +
               std::to_string(max) + ")";
    return {};
}

/// Reads `args` (without the program name) into `line`. Returns the usage error to print, or
/// an empty string. `--help` and `--version` end the reading where they stand.
std::string ParseCommandLine(const std::vector<std::string>& args, CommandLine& line) {
    dovo::AppOptions& app = line.app;
    dovo::WindowOptions& window = line.window;
    std::string windowOnly;  // the first option given that only a window run takes
    // The value in app.fps cannot tell an explicit --fps 60 from the default, so this remembers
    // that the option was given.
    bool fpsGiven = false;

    // An option with a value takes it after '=' or as the next argument; an empty value, or
    // none before the next option, is missing.
    using Apply = std::function<std::string(const std::string& option, const std::string& value)>;
    // The returned function keeps a reference to `field`, so the field must outlive the options
    // table; the ones used below belong to the caller's `line`.
    auto text = [](std::string& field) {
        return [&field](const std::string&, const std::string& v) {
            field = v;
            return std::string();
        };
    };
    // Captures by value, since `min`, `max` and `set` are gone once this call returns. `set` runs
    // only for a number within the range, so a refused value leaves its field as it was.
    auto number = [](long long min, long long max, std::function<void(long long)> set) {
        return [=](const std::string& option, const std::string& v) {
            long long n = 0;
            std::string error = ReadNumber(option, v, min, max, n);
            if (error.empty()) set(n);
            return error;
        };
    };
    // Ignores the value it is passed: the loop below has already refused one written after a flag.
    auto flag = [](std::function<void()> set) {
        return [=](const std::string&, const std::string&) {
            set();
            return std::string();
        };
    };
    // One row of the table. The window-only mark defaults to false, so only rows that need a
    // window spell it out.
    struct Option {
        const char* name;
        bool takesValue;
        Apply apply;
        bool windowOnly = false;
    };
    // Names must be distinct, since the lookup keeps the last row that matches. An option given
    // twice is applied twice, so with --scene A --scene B the scene is B.
    const Option options[] = {
        {"--headless", false, flag([&] { app.headless = true; })},
        {"--quiet", false, flag([&] { app.quiet = true; })},
        {"--verbose", false, flag([&] { app.verbose = true; })},
        {"--script", true, text(app.script)},
        {"--data-dir", true, text(app.dataDir)},
        {"--scene", true, text(app.scene)},
        {"--assets", true, text(app.assetsDir)},
        {"--ca-file", true, text(app.caFile)},
        {"--catalogue-host", true,
         [&](const std::string& option, const std::string& v) {
             if (!dovo::net::IsWebAddress(v))
                 return option + " " + v + ": not an http or https address";
             app.catalogueHost = v;
             return std::string();
         }},
        {"--ads", true,
         [&](const std::string& option, const std::string& v) {
             if (v != "fill" && v != "nofill") return option + " " + v + ": not fill or nofill";
             app.adsMode = v;
             return std::string();
         }},
        {"--seed", true,
         number(0, 4294967295LL, [&](long long n) { app.seed = static_cast<std::uint32_t>(n); })},
        {"--fps", true,
         number(1, 1000,
                [&](long long n) {
                    // The cast loses nothing: the range check has already limited `n` to 1 to
                    // 1000.
                    app.fps = static_cast<int>(n);
                    fpsGiven = true;
                })},
        {"--frames", true,
         number(1, 100'000'000, [&](long long n) { app.frames = static_cast<int>(n); })},
        {"--fps-cap", true,
         number(0, 1000, [&](long long n) { window.fpsCap = static_cast<int>(n); }), true},
        {"--screenshot", true, text(app.screenshot), true},
        {"--fullscreen", false, flag([&] { window.fullscreen = true; }), true},
        {"--window", true,
         [&](const std::string& option, const std::string& v) {
             // Not marked as window-only, because a headless run takes its screen size from the
             // same two fields.
             if (dovo::ParseWindowSize(v, window.width, window.height)) return std::string();
             return option + " " + v + ": not a size like 1280x720 (each side " +
                    std::to_string(dovo::kMinWindowSide) + " to " +
                    std::to_string(dovo::kMaxWindowSide) + ")";
         }},
        {"--check-scene", true,
         [&](const std::string&, const std::string& v) {
             // Does not end the reading, so --assets may stand before or after it. A later --help
             // or --version replaces this action.
             line.action = CommandLine::Action::CheckScene;
             line.checkScene = v;
             return std::string();
         }},
    };

    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::optional<std::string> value;
        // Cuts at the first '=', so the value may contain more of them: --scene=a=b gives the name
        // --scene and the value a=b.
        if (const auto eq = name.find('='); name.starts_with("--") && eq != std::string::npos) {
            value = name.substr(eq + 1);
            name.resize(eq);
        }
        // Returning here skips the remaining arguments and the combination checks at the end, so
        // --quiet --verbose --help prints the help. A mistake standing before it is still reported
        // first.
        if (name == "--help" || name == "--version" || name == "--dump-registry") {
            line.action = name == "--help"      ? CommandLine::Action::Help
                          : name == "--version" ? CommandLine::Action::Version
                                                : CommandLine::Action::DumpRegistry;
            return {};
        }
        const Option* option = nullptr;
        for (const Option& o : options)
            if (name == o.name) option = &o;
        if (!option) return name + (name.starts_with("-") ? ": unknown option" : ": not an option");
        if (!option->takesValue) {
            if (value) return name + ": takes no value";
        } else if (!value) {
            // Only a leading "--" marks the next argument as an option. A single dash passes, so
            // --script - works, and --seed -1 reaches the range check, which can say what is
            // wrong. The increment keeps the loop from reading the value as an option.
            if (i + 1 < args.size() && !args[i + 1].starts_with("--")) value = args[++i];
        }
        // Also catches --scene= where a value is present but empty.
        if (option->takesValue && (!value || value->empty())) return name + ": needs a value";
        if (const std::string error = option->apply(name, value.value_or("")); !error.empty())
            return error;
        // Only noted here, because --headless may still follow; the first such name is enough for
        // the message.
        if (option->windowOnly && windowOnly.empty()) windowOnly = name;
    }

    // Options that exclude or need each other are compared after the loop, so their order on the
    // command line does not matter.
    if (app.headless && !windowOnly.empty())
        return windowOnly + ": needs the window (leave out --headless)";
    if (app.quiet && app.verbose)
        return "--verbose: says the opposite of --quiet; give one of them";
    if (!app.headless && !app.script.empty()) return "--script: needs --headless";
    if (!app.headless && fpsGiven) return "--fps: needs --headless (the window keeps real time)";
    // The file is read only in RunScript; checking it here reports a wrong path before the app is
    // opened. For "-" there is no file to check.
    if (std::string error; !app.script.empty() && app.script != "-" &&
                           !dovo::CheckRegularFile(app.script, dovo::kMaxScriptFileBytes, error))
        return "--script " + error;
    app.screenWidth = window.width;
    app.screenHeight = window.height;
    window.screenshotPath = app.screenshot;
    // A negative count means that --frames was not given, and both window fields keep their
    // defaults. With --screenshot, --frames 5 sets the frame of the picture; without it, the frame
    // at which the window run stops. A headless run reads app.frames itself.
    if (app.frames >= 0)
        (app.screenshot.empty() ? window.maxFrames : window.screenshotFrames) = app.frames;
    return {};
}

/// Where the frames of an unscripted run come from: the virtual clock or the window. Null,
/// with `error` set, when the window cannot be opened.
std::unique_ptr<dovo::Backend> OpenBackend(dovo::App& app, const dovo::WindowOptions& window,
                                           std::string& error) {
    const dovo::AppOptions& options = app.options();
    if (options.headless)
        return std::make_unique<dovo::HeadlessBackend>(options.fps, options.frames);
#ifdef DOVO_HAS_FRONTEND
    return dovo::OpenWindow(app.world(), window, error);
#else
    (void)window;
    // main has already turned such a run away through WindowPossible; this keeps the promise of
    // null with `error` set.
    error = "this build has no window; run with --headless";
    return nullptr;
#endif
}

/// Whether a window run can hope to open its window; else why not, naming --headless.
bool WindowPossible(std::string& why) {
#ifdef DOVO_HAS_FRONTEND
    return dovo::FindDisplay(why);
#else
    why = "this build has no window; run with --headless";
    return false;
#endif
}

}  // namespace

int main(int argc, char** argv) {
    CommandLine line;
    if (const std::string error = ParseCommandLine({argv + 1, argv + argc}, line); !error.empty())
        return Usage(error);
    const dovo::AppOptions& options = line.app;
    // These actions return before the stop signals are installed and the App is made.
    switch (line.action) {
        case CommandLine::Action::Help:
            std::fputs(kUsage, stdout);
            return 0;
        case CommandLine::Action::Version:
#ifdef DOVO_HAS_FRONTEND
            std::printf("dovovozuzu %s (window, headless)\n", DOVO_VERSION);
#else
            std::printf("dovovozuzu %s (headless)\n", DOVO_VERSION);
#endif
            return 0;
        case CommandLine::Action::DumpRegistry:
            std::cout << dovo::DescribeRegistry().dump(2) << "\n";
            return 0;
        case CommandLine::Action::CheckScene:
            return dovo::CheckSceneCommand(
                line.checkScene, dovo::DefaultAssetsDir(options.assetsDir), std::cout, std::cerr);
        case CommandLine::Action::Run:
            break;
    }
    // Before anything loads: a window run with nowhere to show its window stops at once.
    if (std::string why; !options.headless && !WindowPossible(why))
        return Fail(why, dovo::kExitNoWindow);

    // Installed before the App exists, so that a signal arriving while it loads is already noted.
    dovo::InstallStopSignals();
    dovo::App app(options);
    std::string error;
    // A script's leading `pref` lines run before the first scene loads: the runner loads it.
    const int started = options.script.empty() ? app.Start(error) : app.Open(error);
    // A nonzero result is itself the exit status, and `error` holds the reason.
    if (started != 0) return Fail(error, started);
    // ParseCommandLine accepts a script only with --headless, so a scripted run never gets to the
    // window code below.
    if (!options.script.empty()) return RunScript(app);

    // A copy, completed with what is known only once the app has started.
    dovo::WindowOptions window = line.window;
    window.assetRoot = app.scenes().assetsDir().string();
    // Asks the app each time it is called instead of fixing the profile now. It holds a reference
    // to `app`, so it must not be called after main ends.
    window.quality = [&app] { return app.services().qualityProfile(); };
    // Declared after `app` and therefore destroyed before it, which the window backend needs: it
    // was given the app's world.
    std::unique_ptr<dovo::Backend> backend = OpenBackend(app, window, error);
    if (!backend) {
        // The app has started, so it is shut down in order even though no frame ran. The missing
        // window decides the status, whatever the store's result.
        app.Shutdown();
        return Fail(error, dovo::kExitNoWindow);
    }
    // Without a script: frames until the game quits, the window closes or --frames.
    const int code = app.Run(*backend, error);
    // Prints only; the status returned is the run's own `code`.
    if (!error.empty()) Fail(error, code);
    return code;
}
