#pragma once
// Animators: a small state machine of poses, driven by boolean parameters, described in scene
// data. A state poses descendants of the animator's object (local position, rotation in Euler
// degrees, scale, each optional); a transition moves from one state (or from any state) to
// another when all of its conditions hold, blending from the pose it finds to the new one.
//
//   {"type": "Animator", "enabled": false, "initialState": "Down",
//    "parameters":  [{"name": "ReverseHolder", "default": true}],
//    "states": [{"name": "Down", "pose": [{"path": "Arm", "rotation": [0, 0, 0]}]},
//               {"name": "Up",   "pose": [{"path": "Arm", "rotation": [-80, 0, 0]}]}],
//    "transitions": [
//      {"from": "Down", "to": "Up", "when": [{"param": "ReverseHolder", "value": false}],
//       "duration": 1.5},
//      {"from": "Up", "to": "Down", "when": [{"param": "ReverseHolder", "value": true}],
//       "duration": 1.5, "blend": "Linear"}]}
//
// Rules:
// - "path" is relative to the animator's object ("Arm", "Arm/Basket"); "" poses the object
//   itself. A channel a state does not list keeps the value the target had when the animator
//   woke (its rest value), so the initial state is a complete pose.
// - Transitions are tried in list order, at most one per update; the first whose conditions
//   all hold fires (no conditions: fires at once). One with a "from" waits until the blend
//   into that state has finished; one without "from" (or "from": "*") fires from any state,
//   also in mid-blend, but never into the state already current.
// - "duration" is in seconds; "blend" is "Smooth" (smoothstep, the default) or "Linear".
//   Rotations blend along the shortest arc, so keep one step under 180 degrees.
// - Enabling the animator plays from the initial state (its pose is applied at once).
//   Disabling it, or hiding its object, returns it to the initial state's pose with every
//   parameter at its default. Parameters set while disabled are kept until then.
// - The animator advances in its own Update (frame step 5), on game time (frozen at time
//   scale 0) unless "unscaledTime" is true. A parameter set by a routine (step 6) therefore
//   shows on the next frame.
// - Data is read when the animator wakes; code that changes the data fields of an awake
//   animator calls Rebuild(). Data faults (unknown state or parameter in a transition, a
//   missing child) are logged once as "animator: [Object/Path] reason" and that piece is
//   skipped; the rest still runs.
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/registry.h"

namespace dovo {

template <class S>
class StructBuilder;
template <class T, class Enable>
struct Codec;

/// A Vec3 that data may leave out (a pose channel the state does not touch).
struct OptionalVec3 {
    bool set = false;
    Vec3 value{0, 0, 0};
};
template <>
struct Codec<OptionalVec3, void>;

struct AnimatorParameter {
    std::string name;
    bool defaultValue = false;  // data: "default"
    static void Reflect(StructBuilder<AnimatorParameter>& b);
};

/// The pose of one descendant in one state.
struct AnimatorPose {
    std::string path;
    OptionalVec3 position;  // local
    OptionalVec3 rotation;  // local, Euler degrees
    OptionalVec3 scale;     // local
    static void Reflect(StructBuilder<AnimatorPose>& b);
};

struct AnimatorState {
    std::string name;
    std::vector<AnimatorPose> pose;
    static void Reflect(StructBuilder<AnimatorState>& b);
};

struct AnimatorCondition {
    std::string param;
    bool value = true;
    static void Reflect(StructBuilder<AnimatorCondition>& b);
};

enum class AnimatorBlend { Smooth, Linear };

struct AnimatorTransition {
    std::string from;  // empty or "*": any state
    std::string to;
    std::vector<AnimatorCondition> when;
    float duration = 0;  // seconds
    AnimatorBlend blend = AnimatorBlend::Smooth;
    static void Reflect(StructBuilder<AnimatorTransition>& b);
};

/// A parameter's current value, as the queries show it.
struct AnimatorValue {
    std::string name;
    bool value = false;
    static void Reflect(StructBuilder<AnimatorValue>& b);
};

class Animator final : public Behaviour {
    DOVO_COMPONENT(Animator)

    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    std::string initialState;   // empty: the first state
    bool unscaledTime = false;  // true: runs on real time, also at time scale 0

    /// Sets a parameter; transitions see it at the next update. An unknown name is logged once
    /// (per animator and name) and changes nothing.
    void SetBool(std::string_view name, bool value);
    /// A parameter's value; false (logged once) for an unknown name.
    bool GetBool(std::string_view name) const;
    /// True when the data declares this parameter.
    bool HasParameter(std::string_view name) const;
    /// Name of the current state (the one being blended into, during a transition); empty
    /// when the animator has no states.
    std::string currentState() const;
    /// True while a transition's blend is running.
    bool inTransition() const { return blending_; }
    /// Re-reads the data fields: parameters back to their defaults, initial state, rest values
    /// taken anew from the targets as they stand. For code that fills an awake animator.
    void Rebuild();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    struct Binding {
        std::string path;
        Ref<Transform> target;
        bool position = false, rotation = false, scale = false;  // channels any state poses
        Vec3 restPosition{0, 0, 0}, restScale{1, 1, 1};
        Quat restRotation{1, 0, 0, 0};
        bool resolved = false;
    };
    struct Channels {
        std::optional<Vec3> position, scale;
        std::optional<Quat> rotation;
    };
    struct Compiled {
        std::string name;
        std::vector<Channels> pose;  // indexed like bindings_
    };
    struct Edge {
        int from = -1;  // -1: any state
        int to = 0;
        std::vector<std::pair<int, bool>> when;  // parameter index, wanted value
        float duration = 0;
        AnimatorBlend blend = AnimatorBlend::Smooth;
    };
    struct PoseValue {
        Vec3 position{0, 0, 0}, scale{1, 1, 1};
        Quat rotation{1, 0, 0, 0};
    };

    void Build();
    void Resolve();
    void ResetToInitial();
    void Fire(const Edge& edge);
    void Apply(float weight);
    PoseValue Target(int state, std::size_t binding) const;
    int FindState(std::string_view name) const;
    int FindParameter(std::string_view name) const;
    void WarnOnce(const std::string& key, const std::string& message) const;

    bool built_ = false;
    std::vector<Binding> bindings_;
    std::vector<Compiled> compiled_;
    std::vector<Edge> edges_;
    int initial_ = -1;
    std::vector<AnimatorValue> values_;
    std::vector<bool> defaults_;  // indexed like values_
    int state_ = -1;
    bool blending_ = false;
    float blendTime_ = 0, blendDuration_ = 0;
    AnimatorBlend blendCurve_ = AnimatorBlend::Smooth;
    std::vector<PoseValue> from_;  // the pose found when the blend started
    mutable std::set<std::string> warned_;
};

}  // namespace dovo
