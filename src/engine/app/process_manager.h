#pragma once
// The process-wide manager: a component that there is at most one of, that any code reaches
// through a static accessor, and that lives for the whole run. The ad manager is one; so is
// every other manager that owns a service for the whole game (cross-promotion, ...).
//
// How to make one:
//
//   class AdsManager : public dovo::Behaviour, public dovo::ProcessManager<AdsManager> {
//       DOVO_COMPONENT(AdsManager)
//   protected:
//       void Awake() override {
//           if (!ClaimInstance(*this)) return;   // first: a second copy is gone already
//           ...                                  // the manager's own waking
//       }
//   };
//   DOVO_REFLECT(AdsManager, type) {
//       type.Base<dovo::Behaviour>().Static("instance", &AdsManager::instance) ...;
//   }
//
// What it gives:
// - AdsManager::Instance() returns the live manager. When none is alive it creates one, on a
//   new root object named after the class ("AdsManager") in the world of this process
//   (process_world.h), which wakes at once; such a manager has only its default fields (no
//   scene data). Main thread, while a world is held.
// - AdsManager::instance is the live one (empty before the first wakes and once it is
//   destroyed); register it as the type's static so scripted play can read it.
// - ClaimInstance, called first in Awake, keeps the manager's object across scene loads. A
//   later copy (the next scene brings its own manager) destroys its own object at once and
//   returns false: the first manager keeps its state and configuration, and the copy's Awake
//   must return without touching anything. Its OnDestroy still runs, on the copy's own data.
// - A destroyed manager clears `instance` by itself (a Ref reads absent), so the next
//   Instance() makes a fresh one.
#include <cassert>
#include <string>

#include "engine/app/process_world.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/world.h"

namespace dovo {

template <class T>
class ProcessManager {
public:
    /// The one live manager; absent before the first wakes and once it is destroyed.
    inline static Ref<T> instance;

    /// The live manager, created on a new object named after T when none is alive.
    static T& Instance() {
        if (T* live = instance.Get()) return *live;
        World* world = ProcessWorld::Get();
        assert(world && "no world is held for this process");
        GameObject& object = world->CreateObject(T::StaticType().name);
        T* manager = object.template AddComponent<T>();  // wakes at once and claims `instance`
        instance = manager;
        return *manager;
    }

protected:
    /// First thing in T::Awake. True: `self` is the manager and survives scene loads. False:
    /// another is alive, and `self`'s object has been destroyed.
    static bool ClaimInstance(T& self) {
        if (instance && instance.Get() != &self) {
            self.world().DestroyImmediate(self.gameObject());
            return false;
        }
        instance = &self;
        self.world().DontDestroyOnLoad(self.gameObject());
        return true;
    }
};

}  // namespace dovo
