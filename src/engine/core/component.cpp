/*
 * Forwards a component's coroutines and delayed calls to the scheduler of the world its object
 * belongs to, and turns changes of a behaviour's enabled flag into world calls. The world is
 * reached through owner_, so a component must be attached to an object before it uses these.
 */
#include "engine/core/component.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "engine/core/world.h"

namespace dovo {

Transform& Component::transform() const { return owner_->transform(); }
World& Component::world() const { return owner_->world(); }

RoutineHandle Component::StartCoroutine(Routine routine) {
    return world().scheduler().Start(*this, std::move(routine));
}
void Component::StopCoroutine(const RoutineHandle& handle) { world().scheduler().Stop(handle); }
void Component::StopAllCoroutines() { world().scheduler().StopAllOn(*this); }

void Component::Invoke(std::string_view method, float seconds) {
    // Looked up on the most derived type, so code in a base class can schedule a method that a
    // derived one registers.
    const MethodInfo* m = Type().FindMethod(method);
    if (!m || m->arg != ArgKind::None) {
        LogError("invoke: " + Type().name + " has no method \"" + std::string(method) +
                 "\" without arguments (on \"" + gameObject().name() + "\")");
        return;
    }
    world().scheduler().ScheduleCall(*this, *m, seconds);
}
void Component::CancelInvoke(std::string_view method) {
    // An empty name is what CancelInvoke() passes to the scheduler to mean every call, so it must
    // not get through from here.
    if (method.empty()) return;
    world().scheduler().CancelCalls(*this, method);
}
void Component::CancelInvoke() { world().scheduler().CancelCalls(*this, {}); }
bool Component::IsInvoking(std::string_view method) const {
    return owner_->world().scheduler().HasCall(*this, method);
}

void Behaviour::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    World& w = world();
    // The flag is already stored; an inactive or not yet awoken behaviour just keeps it, and the
    // world is not told now.
    if (!IsAlive() || !gameObject().activeInHierarchy() || !awoken()) return;
    if (on)
        w.EnableBehaviour(*this);
    else
        w.DisableBehaviour(*this);
}

bool Behaviour::isActiveAndEnabled() const {
    return enabled_ && IsAlive() && gameObject().activeInHierarchy();
}

namespace {
bool GetEnabled(const Behaviour& b) { return b.enabled(); }
void SetEnabledFromData(Behaviour& b, bool on) { b.SetEnabled(on); }
}  // namespace

DOVO_REFLECT(Component, type) { (void)type; }
DOVO_REFLECT(Behaviour, type) {
    type.Base<Component>().Property<bool>("enabled", &GetEnabled, &SetEnabledFromData);
}

}  // namespace dovo
