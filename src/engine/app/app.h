#pragma once
// The assembled engine of one run: the world, the scenes, the progress store and the services,
// configured from the command line. The executable and the end-to-end tests both build one.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace dovo {

class World;
class SceneManager;
class Store;

/// Exit status of a run that ended in an orderly way but whose last flush of the progress store
/// failed (a full disk, a store file replaced): the values since the last good flush are lost.
constexpr int kExitNotSaved = 3;

struct AppOptions {
    bool headless = false;
    std::string script;         // --script FILE ('-' = standard input)
    std::string dataDir;        // --data-dir DIR (empty: the default data directory)
    std::uint32_t seed = 1;     // --seed N
    int fps = 60;               // --fps N (virtual clock)
    std::string scene;          // --scene NAME (empty: scene 0)
    std::string catalogueHost;  // --catalogue-host URL (empty: the project's)
    std::string caFile;         // --ca-file FILE: one more trusted certificate authority
    std::string adsMode = "fill";  // --ads fill|nofill
    std::string assetsDir;      // --assets DIR (empty: the installed assets)
    std::string screenshot;     // --screenshot FILE (window only)
    int frames = -1;            // --frames N: stop after N frames (-1: run until quit)
    bool quiet = false;         // no log echo on standard error
};

class App {
public:
    explicit App(AppOptions options);
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    /// Opens the store and the project and loads the first scene. Returns 0, or 2 with a
    /// message (a data directory that cannot be written, data that cannot be loaded).
    int Start(std::string& error);
    /// Start in two steps, for a caller that writes to the store before any scene wakes (the
    /// script runner's leading `pref` lines): Open does all but the first scene's load.
    int Open(std::string& error);
    int LoadFirstScene(std::string& error);
    /// False between Open and LoadFirstScene.
    bool firstSceneLoaded() const { return firstSceneLoaded_; }
    /// One frame of `realDelta` real seconds.
    void Frame(double realDelta);
    /// Orderly end: flushes the store. False when that flush failed.
    bool Shutdown();

    World& world() { return *world_; }
    SceneManager& scenes() { return *scenes_; }
    Store* store() { return store_.get(); }
    const AppOptions& options() const { return options_; }

    /// Modules that must join every run (the ad stand-in's clock, ...) register a hook here;
    /// it runs in Start once the world exists, before the first scene loads.
    static void RegisterStartHook(std::function<void(App&)> hook);

private:
    AppOptions options_;
    std::unique_ptr<World> world_;
    std::unique_ptr<SceneManager> scenes_;
    std::unique_ptr<Store> store_;
    bool firstSceneLoaded_ = false;
};

/// The assets directory to use: `flag` if set, else the one next to the executable's install,
/// else the source tree's.
std::string DefaultAssetsDir(const std::string& flag);

}  // namespace dovo
