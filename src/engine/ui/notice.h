#pragma once
// A short notice that answers a tap which can do nothing else (a locked level, a tap on the
// loading cover): Show brings `target` up and takes it down again `seconds` of real time later,
// also behind a stopped game; a Show while it is up starts the time afresh. The component sits
// on an object that stays active (a panel); the notice is its hidden child or any object.
//
//   {"type": "Notice", "target": "Canvas/LevelSelectionPanel/LockedNotice", "seconds": 2}
//   "onClick": [{"target": "Canvas/LevelSelectionPanel", "component": "Notice", "method": "Show"}]
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/registry.h"
#include "engine/core/routine.h"

namespace dovo {

class GameObject;

class Notice final : public Behaviour {
    DOVO_COMPONENT(Notice)

    Ref<GameObject> target;  // what Show shows
    float seconds = 2;       // how long it stays up, real time

    /// Shows `target` for `seconds` from now. Nothing without a target or while this
    /// component's object is not active (a routine could not take it down again).
    void Show();

private:
    Routine HideLater();
    RoutineHandle hiding_;
};

}  // namespace dovo
