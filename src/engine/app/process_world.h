#pragma once
// The world this process runs. Code with a component or a world at hand reaches every service
// through that world (core/world.h); only the static accessors that have no world at hand come
// here: the process-wide managers' Instance(), which makes the manager when none is alive
// (process_manager.h), and singletons found on first use.
//
// The app holds its world here for as long as it lives (app.h); a test that runs a world of its
// own without an app holds it the same way. Holds nest: the latest is the world, and when it
// ends the one before it is again. Main thread only.
namespace dovo {

class World;

class ProcessWorld {
public:
    /// Holds `world`, which must outlive the hold, as the world of this process.
    explicit ProcessWorld(World& world);
    ~ProcessWorld();
    ProcessWorld(const ProcessWorld&) = delete;
    ProcessWorld& operator=(const ProcessWorld&) = delete;

    /// The world held last and still held; null while none is.
    static World* Get();

private:
    World& world_;
    ProcessWorld* previous_;
};

}  // namespace dovo
