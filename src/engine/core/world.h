#pragma once
// The world: every live object, the frame loop, the clocks and the scheduler, and the services
// of the engine's modules (its subsystems).
//
// A world holds its services itself, so two worlds in one process never share state: the
// input, the ad network, the app's services, the scenes, the progress store, the player's
// vehicle and the frame subsystems are each one object of the world, which code with a world
// or a component at hand reaches by class (`Input::Of(world())`; `Find` where a world may
// lack one). No module keeps a process-wide pointer to a world or a service.
//
// The app (engine/app/app.h) gives every world it makes its frame subsystems in this order,
// before the first scene loads, so that none is made on first use: input (step 0), physics
// (step 3), UI, tweens (steps 7-8), the ad stand-in's clock (step 2), web requests (step 2).
// Their hooks in the same step run in that order. Services that take no part in the frame
// (the driving controls, the audio log, the player's vehicle, the pictures' mesh index) may
// come on first use.
//
// One frame (Step), in this order:
//   0. input: the devices' state, written by the backend before Step, becomes this frame's
//      actions (engine/input), and the UI presses the buttons whose keys went down
//      (engine/ui/key_shortcut.h);
//   1. clocks: real delta; game delta = real delta x time scale, capped at maximumDeltaTime;
//   2. the main-thread queue (work from other threads), then subsystem polls (web requests);
//   3. fixed steps of fixedDeltaTime game seconds, as many as game time allows: FixedUpdate,
//      then subsystems (physics steps and raises trigger enter/exit after each step);
//      at time scale 0 nothing steps;
//   4. Start of every behaviour that became active and enabled and has not started;
//   5. Update, in hierarchy order;
//   6. delayed calls that are due, then routines whose wait is over;
//   7. subsystem animation (tweens, animators), then LateUpdate in hierarchy order;
//   8. deferred destroys, then a requested scene load;
//   9. (the frontend renders and mixes audio after Step returns).
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/main_thread_queue.h"
#include "engine/core/scheduler.h"
#include "engine/core/time.h"

namespace dovo {

class World;

/// A part of a world that an engine module keeps there: a service found by its class
/// (World::GetSubsystem), and a part of the frame through the hooks it overrides (physics,
/// tweens, web requests, ...; a service such as the progress store overrides none).
class Subsystem {
public:
    virtual ~Subsystem() = default;
    virtual void ReadInput(World&) {}                 // step 0
    virtual void Poll(World&) {}                      // step 2
    virtual void FixedStep(World&, double /*dt*/) {}  // step 3, after FixedUpdate
    virtual void Animate(World&) {}                   // step 7, before LateUpdate
    virtual void AfterDestroys(World&) {}             // step 8, after the destroys
};

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    /// Runs one frame of `realDelta` real seconds (see the order above).
    void Step(double realDelta);

    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Scheduler& scheduler() { return scheduler_; }
    MainThreadQueue& mainThread() { return mainThread_; }

    /// A new, active, empty root object. It is awake at once (it has no components yet).
    GameObject& CreateObject(std::string name, Transform* parent = nullptr);
    /// A new root object that stays inactive in the hierarchy until Place is called; the loader
    /// builds a whole tree this way, then places it so every component wakes together.
    GameObject& CreateDetached(std::string name);
    /// Puts a detached tree into the hierarchy (under parent or at the root) and activates it.
    void Place(GameObject& root, Transform* parent);
    /// Puts several detached trees at the root together, as a loaded scene: every object is in
    /// the hierarchy (and active or not by its flags) before the first Awake runs, then the
    /// trees wake in order. So a component waking first already sees the whole scene.
    void PlaceRoots(const std::vector<GameObject*>& roots);

    /// Destroys at the end of the frame (step 8). Children go with their parent.
    void Destroy(GameObject& object);
    void Destroy(Component& component);
    /// Destroys now: every Ref reads absent on return; memory is freed at the end of the frame.
    void DestroyImmediate(GameObject& object);
    void DestroyImmediate(Component& component);
    /// Keeps the object's whole tree across scene loads.
    void DontDestroyOnLoad(GameObject& object);

    const std::vector<GameObject*>& roots() const { return roots_; }
    /// Calls fn on every live object, depth first in hierarchy order.
    void ForEachObject(const std::function<void(GameObject&)>& fn) const;
    /// Live components of `type` (or derived), in hierarchy order.
    std::vector<Component*> FindComponents(const TypeInfo& type, bool includeInactive = true) const;
    /// Both answer from the world's index of components by class (no walk of the tree). T may
    /// also be an interface a component implements.
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (Component* c : Indexed(&typeid(T), &IsOf<T>))
            if (includeInactive || c->gameObject().activeInHierarchy()) out.push_back(Listed<T>(c));
        return out;
    }
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (Component* c : Indexed(&typeid(T), &IsOf<T>))
            if (includeInactive || c->gameObject().activeInHierarchy()) return Listed<T>(c);
        return nullptr;
    }
    /// Objects with this tag that are active in the hierarchy, in hierarchy order; from the
    /// world's index of tags (no walk of the tree).
    std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
    /// Object by path from the root ("Canvas/Panel"); null when absent.
    GameObject* FindByPath(std::string_view path) const;

    /// Runs `load` between frames (step 8). With unloadFirst every object that does not
    /// survive loads is destroyed first; otherwise `load` calls UnloadScene itself when it is
    /// ready (the scene loader builds the new scene first, so a broken file loses nothing).
    /// The latest request wins.
    void RequestSceneLoad(std::function<void()> load, bool unloadFirst = true);
    bool sceneLoadPending() const { return static_cast<bool>(pendingLoad_); }
    /// Destroys every object that does not survive loads, now (used by the scene loader).
    void UnloadScene();

    /// Adds a subsystem: the world keeps it until the world goes (after every object, the
    /// last added first), runs its hooks after those of the subsystems added before, and
    /// GetSubsystem<T> finds it. One of a class is found: a later one of the same class takes
    /// part in the frame but is not found. One added inside a frame takes part from the next
    /// step on (the frame walks the list by index).
    template <class T>
    T& AddSubsystem(std::shared_ptr<T> subsystem) {
        static_assert(std::is_base_of_v<Subsystem, T>);
        T& added = *subsystem;
        const std::size_t slot = SubsystemSlot<T>();
        if (slot >= slots_.size()) slots_.resize(slot + 1, nullptr);
        if (!slots_[slot]) slots_[slot] = &added;
        subsystems_.push_back(std::move(subsystem));
        return added;
    }
    /// The world's T (added as a T), or null. Every class has a slot of its own in every world,
    /// so this is an index, not a search: cheap enough for every frame.
    template <class T>
    T* GetSubsystem() const {
        const std::size_t slot = SubsystemSlot<T>();
        return slot < slots_.size() ? static_cast<T*>(slots_[slot]) : nullptr;
    }
    /// The world's T; one made from `args` and added when it has none.
    template <class T, class... Args>
    T& GetOrAddSubsystem(Args&&... args) {
        if (T* found = GetSubsystem<T>()) return *found;
        return AddSubsystem(std::make_shared<T>(std::forward<Args>(args)...));
    }
    /// In the order they were added, which is the order their hooks run in a step.
    const std::vector<std::shared_ptr<Subsystem>>& subsystems() const { return subsystems_; }

    /// For behaviours and objects: hierarchy or activation changed.
    void MarkOrderDirty() {
        orderDirty_ = true;
        ++version_;
    }
    void QueueStart(Behaviour& behaviour);
    /// Replaces `into` with the live transforms `who` watches for moves (Transform::WatchMoves)
    /// that moved since its last call, each once. Physics takes them before every step and
    /// raycast, the pictures' mesh index before every gather.
    void TakeMoved(MoveWatcher who, std::vector<Transform*>& into);
    /// Bumped when components come or go, tags change or the hierarchy changes (not on
    /// moves or activation): what is kept of the tree's contents is good while it stays.
    std::uint64_t version() const { return version_; }
    std::size_t objectCount() const { return objects_.size(); }

private:
    // A subsystem class's slot: the same in every world, given on the class's first use.
    static std::size_t NextSubsystemSlot();
    template <class T>
    static std::size_t SubsystemSlot() {
        static const std::size_t slot = NextSubsystemSlot();
        return slot;
    }

    friend class GameObject;
    friend class Transform;
    friend class Behaviour;
    void Activate(GameObject& object);
    void FlagActive(GameObject& object, bool parentActive);
    void Wake(GameObject& object);
    void Deactivate(GameObject& object);
    void EnableBehaviour(Behaviour& b);
    void DisableBehaviour(Behaviour& b);
    void KillTree(GameObject& object);
    void KillComponent(Component& component);
    void Detach(GameObject& object);
    void SetPlaced(GameObject& object, bool placed);
    void RebuildOrder();
    void ListInOrder(GameObject& go, std::size_t& next);
    void PreparePass();
    void RunPass(void (Behaviour::*hook)(), unsigned bit);
    void Join(Behaviour& b);
    bool InOrder(const Behaviour& b) const;
    static bool EarlierInOrder(const Behaviour* a, const Behaviour* b) {
        return a->orderSlot_ < b->orderSlot_;
    }
    static bool LaterInOrder(const Behaviour* a, const Behaviour* b) {
        return a->orderSlot_ > b->orderSlot_;
    }
    // The index of components by class. Every component of a class gives the same answer to a
    // search's test, so a search asks one per class; its answer, in hierarchy order, is kept
    // under `key` until a component comes or goes or the hierarchy changes.
    using ClassTest = bool (*)(const Component&, const void* arg);
    template <class T>
    static bool IsOf(const Component& c, const void* /*arg*/) {
        return ComponentAs<const T>(&c) != nullptr;
    }
    // A component the index lists under T is one: a class of it needs no second test.
    template <class T>
    static T* Listed(Component* c) {
        if constexpr (std::is_base_of_v<Component, T>)
            return static_cast<T*>(c);
        else
            return dynamic_cast<T*>(c);
    }
    const std::vector<Component*>& Indexed(const void* key, ClassTest test,
                                           const void* arg = nullptr) const;
    void IndexComponent(Component& c);
    void UnindexComponent(Component& c);
    void TagObject(GameObject& go);
    void UntagObject(GameObject& go);
    void NumberObjects() const;
    static void Number(GameObject& go, std::size_t& next);
    void CompactSiblings();
    void RunStarts();
    void FlushDestroys();
    void FreeGraveyard();

    Time time_;
    Scheduler scheduler_;
    MainThreadQueue mainThread_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<GameObject*> roots_;
    std::vector<Behaviour*> order_;  // behaviours in hierarchy order
    bool orderDirty_ = true;
    // The frame's passes visit only the active, enabled behaviours of order_, in its order.
    // Those disabled since leave the list before the next pass, those enabled join it then;
    // one enabled during a pass, further down the order than the pass has come, joins that
    // pass too, as it would on a walk of the whole order.
    // One list for each frame hook (FixedUpdate, Update, LateUpdate), of the behaviours whose
    // class defines it.
    static constexpr std::size_t kPasses = 3;
    std::array<std::vector<Behaviour*>, kPasses> running_;
    std::vector<Behaviour*> joining_;
    std::vector<Behaviour*> lateJoiners_;  // a heap, lowest place in the order first
    std::uint64_t runningList_ = 1;        // bumped when running_ is rebuilt
    std::uint64_t joiningList_ = 1;        // bumped when joining_ is taken into running_
    bool runningStale_ = false;            // some of running_ were disabled since
    unsigned passBit_ = 0;                 // the hook of the pass under way
    std::size_t passNext_ = 0;             // places in order_ from here on the pass has not reached
    std::vector<Ref<Behaviour>> startQueue_;
    std::vector<Ref<GameObject>> destroyQueue_;
    std::vector<Ref<Component>> componentDestroyQueue_;
    std::vector<std::unique_ptr<GameObject>> graveyard_;
    bool deadComponents_ = false;
    std::uint64_t fixedSteps_ = 0;
    std::function<void()> pendingLoad_;
    bool unloadFirst_ = true;
    std::vector<std::shared_ptr<Subsystem>> subsystems_;
    std::vector<Subsystem*> slots_;  // by SubsystemSlot; null where the world has none
    // Keyed by the class's type_info: should a class have two, it has two lists, both found.
    std::unordered_map<const std::type_info*, std::vector<Component*>> byClass_;
    struct Found {
        std::uint64_t version = 0;
        std::vector<Component*> components;
    };
    mutable std::unordered_map<const void*, Found> found_;
    // The index of tags: every live object is listed under its tag, in no order; the placed
    // ones, sorted in hierarchy order, are kept until the hierarchy or the list changes.
    struct Tagged {
        std::vector<GameObject*> members;
        mutable std::uint64_t version = 0;
        mutable std::vector<GameObject*> sorted;
    };
    struct TagHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const {
            return std::hash<std::string_view>{}(s);
        }
    };
    std::unordered_map<std::string, Tagged, TagHash, std::equal_to<>> byTag_;
    std::uint64_t version_ = 1;  // bumped when components come or go or the hierarchy changes
    mutable std::uint64_t numbered_ = 0;  // version_ when the objects were last numbered
    std::uint64_t componentSerial_ = 0;   // order of addition, across objects
    std::array<std::vector<Transform*>, kMoveWatchers> moved_;  // see TakeMoved
    std::vector<Transform*> compactChildren_;  // parents that lost children this batch
    bool compactRoots_ = false;
};

}  // namespace dovo
