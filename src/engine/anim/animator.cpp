/*
 * Compiles an animator's scene data into index-based tables and runs a state machine over them
 * that writes local transforms. Build makes the tables, Resolve finds the target transforms and
 * records their rest values, and both come before a pose is applied. On each update a transition
 * may fire: Fire snapshots the pose as it stands, and Apply mixes that snapshot with the new
 * state's pose until the blend ends. The position in bindings_ is the shared key of the compiled
 * poses and the snapshot, so the three must stay in step.
 */
#include "engine/anim/animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"

namespace dovo {

template <>
struct Codec<OptionalVec3, void> {
    static void Load(OptionalVec3& out, const Json& j, LoadContext& ctx) {
        // Null resets to "not set", which is different from a zero vector: an unset channel falls
        // back to the rest value, while [0, 0, 0] is a real pose.
        if (j.is_null()) {
            out = {};
            return;
        }
        Codec<Vec3>::Load(out.value, j, ctx);
        out.set = true;
    }
    static FieldValue Get(const OptionalVec3& v) {
        // An unset channel gives an empty FieldValue, so it isn't mistaken for a vector of zeros.
        return v.set ? FieldValue{v.value} : FieldValue{};
    }
    static std::string Name() { return "optional<vec3>"; }
};

void AnimatorParameter::Reflect(StructBuilder<AnimatorParameter>& b) {
    b.Field("name", &AnimatorParameter::name).Field("default", &AnimatorParameter::defaultValue);
}
void AnimatorPose::Reflect(StructBuilder<AnimatorPose>& b) {
    b.Field("path", &AnimatorPose::path)
        .Field("position", &AnimatorPose::position)
        .Field("rotation", &AnimatorPose::rotation)
        .Field("scale", &AnimatorPose::scale);
}
void AnimatorState::Reflect(StructBuilder<AnimatorState>& b) {
    b.Field("name", &AnimatorState::name).Field("pose", &AnimatorState::pose);
}
void AnimatorCondition::Reflect(StructBuilder<AnimatorCondition>& b) {
    b.Field("param", &AnimatorCondition::param).Field("value", &AnimatorCondition::value);
}
void AnimatorTransition::Reflect(StructBuilder<AnimatorTransition>& b) {
    b.Field("from", &AnimatorTransition::from)
        .Field("to", &AnimatorTransition::to)
        .Field("when", &AnimatorTransition::when)
        .Field("duration", &AnimatorTransition::duration)
        .Field("blend", &AnimatorTransition::blend);
}
void AnimatorValue::Reflect(StructBuilder<AnimatorValue>& b) {
    b.Field("name", &AnimatorValue::name).Field("value", &AnimatorValue::value);
}

namespace {

// Both curves map 0 to 0 and 1 to 1. Smooth eases at either end: t = 0.25 gives 0.0625 * 2.5 =
// 0.156, and t = 0.5 gives 0.5.
float Curve(AnimatorBlend blend, float t) {
    return blend == AnimatorBlend::Linear ? t : t * t * (3 - 2 * t);
}

}  // namespace

// ----- data ----------------------------------------------------------------------------------

void Animator::WarnOnce(const std::string& key, const std::string& message) const {
    // insert reports false when the key is already present, so a repeat costs a lookup and logs
    // nothing. The callers prefix their keys by kind ("param:", "path:") to keep a parameter and a
    // path of the same name apart.
    if (!warned_.insert(key).second) return;
    LogWarning("animator: [" + transform().Path() + "] " + message);
}

// Returns an index into compiled_, or -1. Build also calls it while compiled_ is still filling,
// which is how a repeated name is noticed.
int Animator::FindState(std::string_view name) const {
    for (std::size_t i = 0; i < compiled_.size(); ++i)
        if (compiled_[i].name == name) return static_cast<int>(i);
    return -1;
}

int Animator::FindParameter(std::string_view name) const {
    for (std::size_t i = 0; i < values_.size(); ++i)
        if (values_[i].name == name) return static_cast<int>(i);
    return -1;
}

// Recompiles from the data fields and drops the old bindings with their targets and rest values,
// so Resolve has to follow before anything can be posed. It sets the current state but writes no
// transform; that is left to the callers.
void Animator::Build() {
    bindings_.clear();
    compiled_.clear();
    edges_.clear();
    values_.clear();
    defaults_.clear();
    for (const auto& p : parameters) {
        // values_ holds just the parameters accepted so far, so of two with the same name the
        // first one counts.
        if (p.name.empty() || FindParameter(p.name) >= 0) {
            WarnOnce("param-data:" + p.name,
                     "parameter without a name or named twice: \"" + p.name + "\" (skipped)");
            continue;
        }
        values_.push_back({p.name, p.defaultValue});
        // Pushed together with values_, so one index serves both and ResetToInitial can copy
        // straight across.
        defaults_.push_back(p.defaultValue);
    }

    // Bindings are shared by every state that poses the same path.
    std::vector<std::vector<std::pair<std::size_t, const AnimatorPose*>>> posesOf;
    for (const auto& s : states) {
        if (s.name.empty() || FindState(s.name) >= 0) {
            WarnOnce("state-data:" + s.name,
                     "state without a name or named twice: \"" + s.name + "\" (skipped)");
            continue;
        }
        compiled_.push_back({s.name, {}});
        // Grows only when compiled_ does, so a skipped state leaves no gap and the same index fits
        // both lists.
        auto& poses = posesOf.emplace_back();
        for (const auto& pose : s.pose) {
            auto it = std::find_if(bindings_.begin(), bindings_.end(),
                                   [&](const Binding& b) { return b.path == pose.path; });
            if (it == bindings_.end()) {
                bindings_.push_back({});
                bindings_.back().path = pose.path;
                it = bindings_.end() - 1;
            }
            // The flags gather what any state poses. If only "Up" rotates "Arm", the flag still
            // holds in "Down", and that is what lets Apply turn the arm back to its rest rotation.
            it->position |= pose.position.set;
            it->rotation |= pose.rotation.set;
            it->scale |= pose.scale.set;
            // Stores an index because bindings_ may still reallocate. The pose pointer stays valid
            // since states isn't modified during the build.
            poses.emplace_back(static_cast<std::size_t>(it - bindings_.begin()), &pose);
        }
    }
    // A second pass, because the number of bindings is known only once the states have been read.
    // With "Arm" in the first state and "Base" added by the second, both states get two slots, and
    // the first leaves its "Base" slot empty.
    for (std::size_t s = 0; s < compiled_.size(); ++s) {
        compiled_[s].pose.resize(bindings_.size());
        for (const auto& [index, pose] : posesOf[s]) {
            Channels& c = compiled_[s].pose[index];
            // Only set channels are copied, so when one state lists a path twice the entries
            // merge, and the later one wins on a channel both set.
            if (pose->position.set) c.position = pose->position.value;
            if (pose->rotation.set) c.rotation = QuatFromEuler(pose->rotation.value);
            if (pose->scale.set) c.scale = pose->scale.value;
        }
    }

    // -1 marks an animator without usable states; Apply and Update return at once on it.
    initial_ = compiled_.empty() ? -1 : 0;
    if (!initialState.empty()) {
        if (const int named = FindState(initialState); named >= 0)
            initial_ = named;
        else
            WarnOnce("initial",
                     "unknown initial state \"" + initialState + "\" (the first is used)");
    }

    for (const auto& t : transitions) {
        const std::string label = "transition \"" + t.from + "\" -> \"" + t.to + "\"";
        Edge e;
        e.from = t.from.empty() || t.from == "*" ? -1 : FindState(t.from);
        e.to = FindState(t.to);
        // FindState's -1 for an unknown name looks just like the -1 for "any state", so the text
        // is tested again. Otherwise a misspelt "from" would turn into a transition that fires
        // from everywhere.
        if ((e.from < 0 && !(t.from.empty() || t.from == "*")) || e.to < 0) {
            WarnOnce("edge:" + t.from + ">" + t.to, label + " names an unknown state (skipped)");
            continue;
        }
        bool known = true;
        for (const auto& c : t.when) {
            const int p = FindParameter(c.param);
            if (p < 0) {
                WarnOnce("edge-param:" + t.from + ">" + t.to + ":" + c.param,
                         label + " tests unknown parameter \"" + c.param + "\" (skipped)");
                known = false;
                break;
            }
            e.when.emplace_back(p, c.value);
        }
        // The whole edge is dropped, not just the unknown condition: with one test fewer it would
        // fire more readily than the data says.
        if (!known) continue;
        e.duration = t.duration;
        if (!(e.duration >= 0)) {  // also NaN
            WarnOnce("edge-duration:" + t.from + ">" + t.to,
                     label + " has a negative duration (0 is used)");
            e.duration = 0;
        }
        e.blend = t.blend;
        edges_.push_back(std::move(e));
    }
    state_ = initial_;
    blending_ = false;
    built_ = true;
}

void Animator::Resolve() {
    for (Binding& b : bindings_) {
        // Targets already bound keep their first rest values. Reading them again on a later enable
        // could take a posed transform for the rest pose.
        if (b.target) continue;
        Transform* t = b.path.empty() ? &transform() : transform().Find(b.path);
        if (!t) {
            // The binding stays unbound and Apply passes over it. The next enable searches again,
            // so a child added in the meantime is picked up.
            WarnOnce("path:" + b.path, "no descendant \"" + b.path + "\" to pose");
            continue;
        }
        b.target = t;
        b.restPosition = t->localPosition();
        b.restRotation = t->localRotation();
        b.restScale = t->localScale();
    }
}

// The full pose of one binding in one state, with rest values filling the channels that the state
// leaves out. The state index must not be negative.
Animator::PoseValue Animator::Target(int state, std::size_t binding) const {
    const Binding& b = bindings_[binding];
    const Channels& c = compiled_[static_cast<std::size_t>(state)].pose[binding];
    return {c.position.value_or(b.restPosition), c.scale.value_or(b.restScale),
            c.rotation.value_or(b.restRotation)};
}

// ----- running -------------------------------------------------------------------------------

void Animator::Apply(float weight) {
    if (state_ < 0) return;
    for (std::size_t i = 0; i < bindings_.size(); ++i) {
        const Binding& b = bindings_[i];
        Transform* t = b.target.Get();
        if (!t) continue;
        PoseValue v = Target(state_, i);
        // At full weight the snapshot is ignored, so the final pose is exact and a from_ left by
        // an earlier blend does no harm.
        if (weight < 1 && i < from_.size()) {
            const PoseValue& f = from_[i];
            v.position = glm::mix(f.position, v.position, weight);
            v.scale = glm::mix(f.scale, v.scale, weight);
            v.rotation = glm::slerp(f.rotation, v.rotation, weight);
        }
        // Writing only what changed keeps transform versions still (physics reads them).
        if (b.position && t->localPosition() != v.position) t->SetLocalPosition(v.position);
        if (b.rotation && t->localRotation() != v.rotation) t->SetLocalRotation(v.rotation);
        if (b.scale && t->localScale() != v.scale) t->SetLocalScale(v.scale);
    }
}

// Starts the blend from the live transforms, not from the old state's pose. A transition that
// interrupts another at 40% therefore continues from that 40% pose without a jump.
void Animator::Fire(const Edge& edge) {
    from_.resize(bindings_.size());
    for (std::size_t i = 0; i < bindings_.size(); ++i) {
        const Binding& b = bindings_[i];
        if (const Transform* t = b.target.Get())
            from_[i] = {t->localPosition(), t->localScale(), t->localRotation()};
        else
            from_[i] = {b.restPosition, b.restScale, b.restRotation};
    }
    state_ = edge.to;
    blendTime_ = 0;
    blendDuration_ = edge.duration;
    blendCurve_ = edge.blend;
    blending_ = edge.duration > 0;
    // A zero duration poses at once. With blending_ false, Update returns before it divides by
    // blendDuration_.
    if (!blending_) Apply(1);
}

void Animator::ResetToInitial() {
    for (std::size_t i = 0; i < values_.size(); ++i) values_[i].value = defaults_[i];
    state_ = initial_;
    blending_ = false;
    Apply(1);
}

void Animator::Awake() {
    // SetBool may have built the tables before this; building again would lose the value it
    // stored.
    if (!built_) Build();
    Resolve();
}

void Animator::OnEnable() {
    if (!built_) Build();
    Resolve();
    // values_ is left alone here, so parameters set while the animator was disabled can drive the
    // first update.
    state_ = initial_;
    blending_ = false;
    Apply(1);
}

void Animator::OnDisable() { ResetToInitial(); }

void Animator::Update() {
    if (state_ < 0) return;
    const Time& time = world().time();
    const float dt = static_cast<float>(unscaledTime ? time.unscaledDeltaTime : time.deltaTime);
    if (dt <= 0) return;  // a stopped clock fires nothing, not even instant transitions

    for (const Edge& e : edges_) {
        // An edge with a "from" needs that state to be current and settled.
        if (e.from >= 0 && (e.from != state_ || blending_)) continue;
        if (e.from < 0 && e.to == state_) continue;
        const bool holds = std::all_of(e.when.begin(), e.when.end(), [&](const auto& c) {
            return values_[static_cast<std::size_t>(c.first)].value == c.second;
        });
        if (!holds) continue;
        // Fire changes state_, so the loop has to stop here; going on would test the remaining
        // edges against the new state.
        Fire(e);
        break;
    }
    if (!blending_) return;
    // The frame that fires also advances the blend. With a duration of 1.5 and steps of 0.5, t is
    // 1/3 on the firing frame and reaches 1 on the third.
    blendTime_ += dt;
    const float t = std::min(1.0f, blendTime_ / blendDuration_);
    Apply(t >= 1 ? 1 : Curve(blendCurve_, t));
    if (t >= 1) blending_ = false;
}

void Animator::Rebuild() {
    Build();
    Resolve();
    // A disabled animator isn't posed here; OnEnable applies the initial state later.
    if (isActiveAndEnabled()) Apply(1);
}

// ----- parameters ----------------------------------------------------------------------------

void Animator::SetBool(std::string_view name, bool value) {
    // Builds early so that a value set before Awake has a place to live.
    if (!built_) Build();
    const int p = FindParameter(name);
    if (p < 0) {
        WarnOnce("param:" + std::string(name),
                 "unknown parameter \"" + std::string(name) + "\" (nothing changed)");
        return;
    }
    values_[static_cast<std::size_t>(p)].value = value;
}

bool Animator::GetBool(std::string_view name) const {
    if (built_) {
        if (const int p = FindParameter(name); p >= 0)
            return values_[static_cast<std::size_t>(p)].value;
    } else {
        // A const query can't build, so it answers from the data. The first match wins, as it does
        // in Build.
        for (const auto& p : parameters)
            if (p.name == name) return p.defaultValue;
    }
    WarnOnce("param:" + std::string(name), "unknown parameter \"" + std::string(name) + "\"");
    return false;
}

bool Animator::HasParameter(std::string_view name) const {
    if (built_) return FindParameter(name) >= 0;
    return std::any_of(parameters.begin(), parameters.end(),
                       [&](const AnimatorParameter& p) { return p.name == name; });
}

std::string Animator::currentState() const {
    // Before the build the answer comes from the data: initialState as written, or the first
    // state's name when that is empty.
    if (!built_)
        return initialState.empty() && !states.empty() ? states.front().name : initialState;
    return state_ < 0 ? std::string() : compiled_[static_cast<std::size_t>(state_)].name;
}

namespace {
std::string StateOf(const Animator& a) { return a.currentState(); }
}  // namespace

DOVO_REFLECT(Animator, type) {
    RegisterEnum<AnimatorBlend>(
        {{"Smooth", AnimatorBlend::Smooth}, {"Linear", AnimatorBlend::Linear}});
    type.Base<Behaviour>()
        .Field("parameters", &Animator::parameters)
        .Field("states", &Animator::states)
        .Field("transitions", &Animator::transitions)
        .Field("initialState", &Animator::initialState)
        .Field("unscaledTime", &Animator::unscaledTime)
        .Property<std::string>("state", &StateOf, nullptr)
        .State("values", &Animator::values_);
}

}  // namespace dovo
