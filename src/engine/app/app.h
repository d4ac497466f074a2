#pragma once
// The assembled engine of one run: the world with its services (the app's services, the
// scenes, the progress store, the input, the ad network, ...), configured from the command
// line. The executable and the end-to-end tests both build one. The app owns the world, and
// holds it as the world of this process (process_world.h) for as long as it lives.
#include <csignal>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/app/frame_loop.h"

namespace dovo {

class AppServices;
class Backend;
class ProcessWorld;
class World;
class SceneManager;
class Store;

/// Exit status of a run that ended in an orderly way but whose last flush of the progress store
/// failed (a full disk, a store file replaced): the values since the last good flush are lost.
constexpr int kExitNotSaved = 3;
/// Exit status of a window run that found no window to open: no display, no OpenGL ES 3.0, a
/// build without the window.
constexpr int kExitNoWindow = 4;
/// Exit status of a scripted run whose standard output closed (its reader went away): 128 +
/// SIGPIPE, as a shell reports a program that a closed pipe ended, but reached in order, with
/// the store flushed.
constexpr int kExitOutputClosed = 128 + SIGPIPE;

struct AppOptions {
    bool headless = false;
    std::string script;            // --script FILE ('-' = standard input)
    std::string dataDir;           // --data-dir DIR (empty: the default data directory)
    std::uint32_t seed = 1;        // --seed N
    int fps = 60;                  // --fps N (virtual clock)
    std::string scene;             // --scene NAME (empty: scene 0)
    std::string catalogueHost;     // --catalogue-host URL (empty: the project's)
    std::string caFile;            // --ca-file FILE: one more trusted certificate authority
    std::string adsMode = "fill";  // --ads fill|nofill
    std::string assetsDir;         // --assets DIR (empty: the installed assets)
    std::string screenshot;        // --screenshot FILE (window only)
    int frames = -1;               // --frames N: stop after N frames (-1: run until quit)
    int screenWidth = 1280;        // --window WxH: the screen a headless run lays out for, as a
    int screenHeight = 720;        // window of that size would (a window tells its own)
    bool quiet = false;            // no log echo on standard error
    bool verbose = false;          // --verbose: debug lines on standard error too
};

class App {
public:
    explicit App(AppOptions options);
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    /// Opens the store and the project, gives the world its frame subsystems (in the order of
    /// core/world.h) and loads the first scene. Returns 0, or 2 with a message (a data
    /// directory that cannot be written, data that cannot be loaded).
    int Start(std::string& error);
    /// Start in two steps, for a caller that writes to the store before any scene wakes (the
    /// script runner's leading `pref` lines): Open does all but the first scene's load.
    int Open(std::string& error);
    int LoadFirstScene(std::string& error);
    /// False between Open and LoadFirstScene.
    bool firstSceneLoaded() const { return firstSceneLoaded_; }
    /// One frame of `realDelta` real seconds, and what it came to: go on, the game asked to
    /// quit, or a scene requested in the frame could not be loaded (the file and the place).
    FrameResult Frame(double realDelta);
    /// Runs frames from `backend` (the window or the headless clock) until the run ends, then
    /// shuts down. Returns the exit status: the backend's; 2 with `error` set when a scene could
    /// not be loaded; 128 + the signal after a stop signal; kExitNotSaved when the final flush
    /// failed; else 0.
    int Run(Backend& backend, std::string& error);
    /// Orderly end: flushes the store. False when that flush failed.
    bool Shutdown();

    World& world() { return *world_; }
    /// The services, the scenes and the store (null before Open) that the world holds.
    AppServices& services() { return *services_; }
    SceneManager& scenes() { return *scenes_; }
    Store* store() { return store_; }
    const AppOptions& options() const { return options_; }

    /// Game modules that must join every run (stored settings, ...) register a hook here; the
    /// hooks run in Open once the world has its frame subsystems, before the first scene
    /// loads. The engine's own subsystems are not hooks: Open installs them in a fixed order.
    static void RegisterStartHook(std::function<void(App&)> hook);

private:
    AppOptions options_;
    std::unique_ptr<World> world_;
    std::unique_ptr<ProcessWorld> held_;
    AppServices* services_ = nullptr;
    SceneManager* scenes_ = nullptr;
    Store* store_ = nullptr;
    bool firstSceneLoaded_ = false;
    bool saved_ = true;  // the last flush of Run's orderly end
};

/// The assets directory to use: `flag` if set, else the installed one where the install rules
/// put it relative to the executable, else the source tree's.
std::string DefaultAssetsDir(const std::string& flag);

}  // namespace dovo
