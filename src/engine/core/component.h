#pragma once
// Components and behaviours.
//
// Lifecycle of a behaviour, in this order (documented once, tested in lifecycle_test):
//   Awake      once, inside the call that first makes its object active in the hierarchy
//              (scene load, SetActive, AddComponent on an active object);
//   OnEnable   each time it becomes active and enabled (right after Awake the first time);
//   Start      once, in frame step 4 before its first Update, if it is active and enabled;
//   FixedUpdate / Update / LateUpdate   every fixed step / frame while active and enabled;
//   OnDisable  each time it stops being active and enabled (also just before it is destroyed);
//   OnDestroy  once, when destroyed, only if Awake ran.
// Within one object components are called in the order they were added; objects are visited
// parent first, then children in order.
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace dovo {

class Behaviour;
class GameObject;
class Transform;
class Collider;
class TypeInfo;
class World;
template <class T>
class TypeBuilder;

class Component : public Object {
public:
    ~Component() override = default;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    World& world() const;
    /// The registered type of the most derived class.
    virtual const TypeInfo& Type() const = 0;
    static const TypeInfo& StaticType();
    static void Reflect(TypeBuilder<Component>& type);

    /// Starts a routine hosted by this component; it runs now up to its first wait and ends
    /// when this component's object is destroyed (or at a scene load unless it survives).
    RoutineHandle StartCoroutine(Routine routine);
    /// Stops a routine started on any component; a finished or unknown handle is ignored.
    void StopCoroutine(const RoutineHandle& handle);
    /// Stops every routine hosted by this component.
    void StopAllCoroutines();

    /// Schedules the registered no-argument method `method` of this component after
    /// `seconds` of game time. An unknown name is reported in the log and schedules nothing.
    void Invoke(std::string_view method, float seconds);
    /// Cancels every pending delayed call of `method` on this component.
    void CancelInvoke(std::string_view method);
    /// Cancels every pending delayed call on this component.
    void CancelInvoke();
    bool IsInvoking(std::string_view method) const;

    bool awoken() const { return awoken_; }
    /// This component as a behaviour, or null: the frame asks it of every component it walks,
    /// so it is a flag rather than a cast.
    Behaviour* AsBehaviour();

    /// Asked by the scene loader once this component's fields are read from data: why the
    /// values cannot be used (the loader fails with it), or empty.
    virtual std::string CheckData() const { return {}; }

protected:
    Component() = default;

    // Lifecycle hooks; see the table at the top of this header.
    virtual void Awake() {}
    virtual void OnDestroy() {}

private:
    friend class GameObject;
    friend class World;
    friend class Behaviour;
    GameObject* owner_ = nullptr;
    bool awoken_ = false;
    bool behaviour_ = false;  // a Behaviour
    bool destroying_ = false;
    std::size_t indexSlot_ = static_cast<std::size_t>(-1);  // place in the world's index
    std::uint64_t serial_ = 0;  // order of addition, for hierarchy order within an object
};

class Behaviour : public Component {
public:
    bool enabled() const { return enabled_; }
    /// Enabling an active behaviour calls OnEnable at once; disabling calls OnDisable.
    void SetEnabled(bool on);
    /// Active in the hierarchy and enabled.
    bool isActiveAndEnabled() const;
    const TypeInfo& Type() const override = 0;
    static const TypeInfo& StaticType();
    static void Reflect(TypeBuilder<Behaviour>& type);

    // Trigger callbacks, raised after a physics step on every behaviour of both objects.
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}

protected:
    Behaviour() { behaviour_ = true; }
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}

private:
    friend class World;
    friend class GameObject;
    bool enabled_ = true;
    bool started_ = false;
    bool onEnableCalled_ = false;  // OnEnable ran and OnDisable has not since
    bool startQueued_ = false;
    // The world's list of the behaviours its passes visit, and of those enabled since that list
    // was brought up to date: listed when equal to the world's count of those lists.
    std::uint64_t runningIn_ = 0;
    unsigned hooks_ = 0;  // the class's frame hooks, read when the behaviour joins the list
    std::uint64_t joinedIn_ = 0;
    std::size_t orderSlot_ = static_cast<std::size_t>(-1);  // place in the world's update order
};

inline Behaviour* Component::AsBehaviour() {
    return behaviour_ ? static_cast<Behaviour*>(this) : nullptr;
}

namespace detail {
// A class that registers itself (DOVO_COMPONENT declares its own Reflect) and that nothing
// derives from: a component is one exactly when its registered type is the class's own, which
// a pointer comparison answers where a dynamic_cast would search the class tree.
template <class T>
concept ExactComponentType =
    std::is_final_v<T> && std::is_same_v<decltype(&T::Reflect), void (*)(TypeBuilder<T>&)>;
}  // namespace detail

/// `c` (a Component, const or not) as a T, or null when it is not one.
template <class T, class C>
T* ComponentAs(C* c) {
    using Plain = std::remove_cv_t<T>;
    if constexpr (detail::ExactComponentType<Plain>)
        return &c->Type() == &Plain::StaticType() ? static_cast<T*>(c) : nullptr;
    else
        return dynamic_cast<T*>(c);
}

}  // namespace dovo
