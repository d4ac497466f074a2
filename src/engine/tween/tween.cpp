/*
 * Moves the local scale or position of transforms over time. A factory such as ShakeScale reads
 * the target's current value as the start, prepares an end value or a path of offsets, and passes
 * the state to Tweens::Start. The list there owns the state, while a Tween handle holds a weak
 * reference and does nothing once the state is gone. Each Animate call advances the running tweens
 * and then drops the stopped ones. Factories need a Tweens subsystem in the target's world;
 * without one they log an error and return an empty handle.
 */
#include "engine/tween/tween.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"

namespace dovo {

namespace detail {
struct TweenState {
    TweenKind kind = TweenKind::ScaleTo;
    Ref<Transform> target;
    float duration = 0;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    bool realTime = false;
    bool snapping = false;
    std::function<void()> onComplete;
    Vec3 start{0, 0, 0};
    Vec3 end{0, 0, 0};       // ScaleTo
    std::vector<Vec3> keys;  // shake and punch: offsets from start, first and last zero
    double elapsed = 0;      // seconds into the current cycle
    int completed = 0;       // cycles finished
    bool over = false;       // finished or killed

    // A tween whose target is gone counts as stopped even though over is still false, so it is
    // dropped without its callback running.
    bool Running() const { return !over && target; }
};
}  // namespace detail

using detail::TweenState;

const char* ToString(TweenKind kind) {
    switch (kind) {
        case TweenKind::ShakeScale:
            return "shake-scale";
        case TweenKind::ShakePosition:
            return "shake-position";
        case TweenKind::PunchPosition:
            return "punch-position";
        case TweenKind::ScaleTo:
            return "scale-to";
    }
    return "?";
}

namespace {

// NewState reads the start from the property chosen here and Write stores to it, so both must use
// the same test.
bool IsScale(TweenKind kind) { return kind == TweenKind::ShakeScale || kind == TweenKind::ScaleTo; }

// Offset along a path of keys at progress p in [0, 1]: smooth in and out of every key, so
// each swing slows at its turning point as a spring does.
Vec3 PathAt(const std::vector<Vec3>& keys, float p) {
    if (keys.size() < 2) return {0, 0, 0};
    const float segments = static_cast<float>(keys.size() - 1);
    const float x = std::clamp(p, 0.0f, 1.0f) * segments;
    // The cap keeps p = 1 inside the last segment: with 4 keys x is 3, i becomes 2 and u is 1,
    // which gives exactly the last key.
    const std::size_t i = std::min(static_cast<std::size_t>(x), keys.size() - 2);
    const float u = x - static_cast<float>(i);
    return glm::mix(keys[i], keys[i + 1], u * u * (3 - 2 * u));
}

// Value of the tween at progress p of a cycle.
Vec3 ValueAt(const TweenState& s, float p) {
    if (s.kind == TweenKind::ScaleTo) {
        // Fast at first, slowing towards the end: halfway through the cycle the value has covered
        // 0.75 of the way.
        const float eased = 1 - (1 - p) * (1 - p);
        return glm::mix(s.start, s.end, eased);
    }
    Vec3 v = s.start + PathAt(s.keys, p);
    // Rounds the sum, not the offset, so the start is rounded too.
    if (s.snapping) v = glm::round(v);
    return v;
}

void Write(TweenState& s, float p) {
    Transform* t = s.target.Get();
    if (!t) return;
    // The direction comes from the parity of completed, so callers must write a cycle's last value
    // before counting that cycle.
    const bool backwards = s.loopType == LoopType::Yoyo && s.completed % 2 == 1;
    const Vec3 v = ValueAt(s, backwards ? 1 - p : p);
    if (IsScale(s.kind))
        t->SetLocalScale(v);
    else
        t->SetLocalPosition(v);
}

void Finish(TweenState& s) {
    // Marked over and emptied of its callback before the call, so a callback that kills this same
    // tween finds it stopped and cannot run twice.
    s.over = true;
    if (auto callback = std::exchange(s.onComplete, nullptr)) callback();
}

void Advance(TweenState& s, double dt) {
    // Handled apart because a zero duration would never leave the loop below. A finite tween
    // finishes at once whatever its loop count; an endless one stays running and rewrites its end
    // value each frame.
    if (s.duration <= 0) {
        Write(s, 1);
        if (s.loops >= 0) Finish(s);
        return;
    }
    s.elapsed += dt;
    // One long frame may span several cycles. With duration 0.5, 3 loops and dt 1.2, two cycles
    // are counted, 0.2 remains, and progress 0.4 of the third is written.
    while (s.elapsed >= s.duration) {
        s.elapsed -= s.duration;
        if (s.loops >= 0 && s.completed + 1 >= std::max(1, s.loops)) {
            Write(s, 1);
            ++s.completed;
            Finish(s);
            return;
        }
        ++s.completed;
    }
    Write(s, static_cast<float>(s.elapsed / s.duration));
}

// A direction turned from `previous` by up to `randomness` degrees about a random axis.
Vec3 Turn(SeededRandom& random, const Vec3& previous, float randomness) {
    Vec3 axis{0, 0, 0};
    // A random vector nearly parallel to previous gives a cross product too short to normalize, so
    // it is drawn again; after 8 failures the direction stays unturned.
    for (int tries = 0; tries < 8 && glm::length(axis) < 1e-3f; ++tries)
        axis = glm::cross(previous, random.UnitVector());
    if (glm::length(axis) < 1e-3f) return previous;
    const float angle = glm::radians(random.Range(-randomness, randomness));
    return glm::normalize(glm::angleAxis(angle, glm::normalize(axis)) * previous);
}

// Each swing points roughly opposite the one before, turned by up to randomness degrees. With
// vibrato 4 and fadeOut the swings measure 1, 0.75, 0.5 and 0.25 of strength, then the path
// returns to zero.
std::vector<Vec3> ShakeKeys(SeededRandom& random, float strength, int vibrato, float randomness,
                            bool fadeOut) {
    const int swings = std::max(1, vibrato);
    randomness = std::clamp(randomness, 0.0f, 180.0f);
    std::vector<Vec3> keys{{0, 0, 0}};
    Vec3 direction = random.UnitVector();
    for (int k = 0; k < swings; ++k) {
        const float fade = fadeOut ? 1 - static_cast<float>(k) / static_cast<float>(swings) : 1;
        keys.push_back(direction * (strength * fade));
        direction = Turn(random, -direction, randomness);
    }
    keys.push_back({0, 0, 0});
    return keys;
}

// Odd swings go to the far side, scaled by elasticity. With vibrato 4 and elasticity 0.5 the keys
// are 0, 1, -0.375, 0.5, -0.125 and 0 times punch.
std::vector<Vec3> PunchKeys(const Vec3& punch, int vibrato, float elasticity) {
    const int swings = std::max(1, vibrato);
    elasticity = std::clamp(elasticity, 0.0f, 1.0f);
    std::vector<Vec3> keys{{0, 0, 0}, punch};
    for (int k = 1; k < swings; ++k) {
        const float fade = 1 - static_cast<float>(k) / static_cast<float>(swings);
        keys.push_back(punch * (fade * (k % 2 == 1 ? -elasticity : 1.0f)));
    }
    keys.push_back({0, 0, 0});
    return keys;
}

Tweens* TweensOf(Transform& target) {
    Tweens* tweens = target.gameObject().world().GetSubsystem<Tweens>();
    if (!tweens) {
        LogError("tween: [" + target.Path() + "] the world has no Tweens subsystem; nothing moves");
    }
    return tweens;
}

std::shared_ptr<TweenState> NewState(TweenKind kind, Transform& target, float duration) {
    auto s = std::make_shared<TweenState>();
    s->kind = kind;
    s->target = &target;
    // Negative, infinite and NaN durations all become 0, which Advance treats as its own case.
    s->duration = std::isfinite(duration) ? std::max(0.0f, duration) : 0;
    s->start = IsScale(kind) ? target.localScale() : target.localPosition();
    return s;
}

// Trims trailing zeros, then a bare point: 0.5 gives "0.5" and 10 gives "10". A tiny negative
// value would print as "-0", hence the last check.
std::string Seconds(float value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.4f", static_cast<double>(value));
    std::string text = buffer;
    while (!text.empty() && text.back() == '0') text.pop_back();
    if (!text.empty() && text.back() == '.') text.pop_back();
    if (text == "-0") text = "0";
    return text;
}

}  // namespace

// ----- handle --------------------------------------------------------------------------------

Tween& Tween::SetLoops(int loops, LoopType type) {
    if (auto s = state_.lock()) {
        // Zero counts as one cycle, and any negative number is stored as -1, meaning endless.
        s->loops = loops < 0 ? -1 : std::max(1, loops);
        s->loopType = type;
    }
    return *this;
}

Tween& Tween::SetUpdate(bool realTime) {
    if (auto s = state_.lock()) s->realTime = realTime;
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    if (auto s = state_.lock()) s->onComplete = std::move(callback);
    return *this;
}

// Without complete the target stays where it is and the callback never runs. With it, the current
// cycle's last value is written, remaining loops are skipped and the callback runs.
void Tween::Kill(bool complete) {
    auto s = state_.lock();
    if (!s || !s->Running()) return;
    if (!complete) {
        s->over = true;
        return;
    }
    Write(*s, 1);
    Finish(*s);
}

bool Tween::IsActive() const {
    auto s = state_.lock();
    return s && s->Running();
}

// ----- making tweens -------------------------------------------------------------------------

Tween ShakeScale(Transform& target, float duration, float strength, int vibrato, float randomness,
                 bool fadeOut) {
    Tweens* tweens = TweensOf(target);
    if (!tweens) return {};
    auto s = NewState(TweenKind::ShakeScale, target, duration);
    // Shakes draw from the subsystem's one generator, so the order in which they are made affects
    // their paths.
    s->keys = ShakeKeys(tweens->random(), strength, vibrato, randomness, fadeOut);
    return tweens->Start(std::move(s));
}

Tween ShakePosition(Transform& target, float duration, float strength, int vibrato,
                    float randomness, bool snapping, bool fadeOut) {
    Tweens* tweens = TweensOf(target);
    if (!tweens) return {};
    auto s = NewState(TweenKind::ShakePosition, target, duration);
    s->keys = ShakeKeys(tweens->random(), strength, vibrato, randomness, fadeOut);
    s->snapping = snapping;
    return tweens->Start(std::move(s));
}

Tween PunchPosition(Transform& target, const Vec3& punch, float duration, int vibrato,
                    float elasticity, bool snapping) {
    Tweens* tweens = TweensOf(target);
    if (!tweens) return {};
    auto s = NewState(TweenKind::PunchPosition, target, duration);
    s->keys = PunchKeys(punch, vibrato, elasticity);
    s->snapping = snapping;
    return tweens->Start(std::move(s));
}

Tween ScaleTo(Transform& target, const Vec3& endScale, float duration) {
    Tweens* tweens = TweensOf(target);
    if (!tweens) return {};
    auto s = NewState(TweenKind::ScaleTo, target, duration);
    s->end = endScale;
    return tweens->Start(std::move(s));
}

// ----- the subsystem -------------------------------------------------------------------------

Tweens& Tweens::Install(World& world, std::uint64_t seed) {
    return world.GetOrAddSubsystem<Tweens>(seed);
}

Tween Tweens::Start(std::shared_ptr<TweenState> state) {
    if (!state) return {};
    // Made before the move below, which leaves state empty. The target is not touched until the
    // tween is first advanced or completed by Kill.
    Tween handle{std::weak_ptr<TweenState>(state)};
    tweens_.push_back(std::move(state));
    return handle;
}

void Tweens::Animate(World& world) {
    const Time& time = world.time();
    // Tweens made by OnComplete callbacks join the list's end and wait for the next frame.
    const std::size_t n = tweens_.size();
    for (std::size_t i = 0; i < n; ++i) {
        // A copy, not a reference: a callback may start a tween, and the growing vector could move
        // its elements.
        const std::shared_ptr<TweenState> s = tweens_[i];
        if (!s->Running()) continue;
        Advance(*s, s->realTime ? time.unscaledDeltaTime : time.deltaTime);
    }
    std::erase_if(tweens_, [](const auto& s) { return !s->Running(); });
}

// Drops tweens whose target has gone, without calling their callbacks.
void Tweens::AfterDestroys(World&) {
    std::erase_if(tweens_, [](const auto& s) { return !s->Running(); });
}

std::vector<TweenInfo> Tweens::Running(const Transform& target) const {
    std::vector<TweenInfo> out;
    for (const auto& s : tweens_)
        if (s->Running() && s->target.Get() == &target)
            out.push_back({s->kind, s->duration, s->loops, s->realTime, s->completed});
    return out;
}

int Tweens::Kill(const Transform& target, bool complete) {
    int killed = 0;
    const auto list = tweens_;  // OnComplete may make tweens
    for (const auto& s : list) {
        // Checked again for each entry, since an earlier callback may have killed a later tween;
        // that one is not counted here. Tweens made by callbacks are not in the copy and survive.
        if (!s->Running() || s->target.Get() != &target) continue;
        Tween(std::weak_ptr<TweenState>(s)).Kill(complete);
        ++killed;
    }
    return killed;
}

// Killed tweens stay in the list until the next sweep, so its size alone would count too many.
std::size_t Tweens::count() const {
    return static_cast<std::size_t>(
        std::count_if(tweens_.begin(), tweens_.end(), [](const auto& s) { return s->Running(); }));
}

// Gives text such as "punch-position 0.5s loops=-1 real", with "; " between tweens, or "none" when
// nothing runs.
std::string DescribeTweens(const GameObject& object) {
    const Tweens* tweens = object.world().GetSubsystem<Tweens>();
    if (!tweens) return "none";
    std::string out;
    for (const TweenInfo& t : tweens->Running(object.transform())) {
        if (!out.empty()) out += "; ";
        out += std::string(ToString(t.kind)) + " " + Seconds(t.duration) +
               "s loops=" + std::to_string(t.loops) + (t.realTime ? " real" : " game");
    }
    return out.empty() ? "none" : out;
}

}  // namespace dovo
