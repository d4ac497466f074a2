#pragma once
// Tweens: shakes, punches and scale tweens of a transform, on game or real time.
//
//   dovo::Tweens::Install(world);  // once, when the world is set up
//   dovo::ShakeScale(transform(), 2, 0.1f, 10, 90).SetLoops(-1, dovo::LoopType::Restart)
//       .SetUpdate(true);
//
// - A tween runs in frame step 7 (the Tweens subsystem, before LateUpdate). On game time by
//   default (it holds at time scale 0); SetUpdate(true) puts it on real time.
// - One cycle lasts `duration` seconds; SetLoops(n) plays n cycles, -1 without end. Restart
//   starts each cycle from the values the tween began with; Yoyo plays every second cycle
//   backwards.
// - Shakes and punches move away from the value the target had when the tween was made and
//   come back to it exactly at the end of every cycle. Shakes swing `vibrato` times a cycle
//   in directions that turn by up to `randomness` degrees (0..180) from one swing to the
//   next; with fadeOut the swings shrink linearly towards the end of the cycle. A punch
//   swings out by the punch vector, then `vibrato` times back and forth, swinging back past
//   the start by `elasticity` (0..1) of the way, shrinking to rest.
// - Random directions come from the subsystem's own seeded stream: the same tweens made in
//   the same order move the same way on every run.
// - A tween dies when its target is destroyed (OnComplete is not called). Tweens that act on
//   the same value write in turn; the one made last wins.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/seeded_random.h"
#include "engine/core/math.h"
#include "engine/core/world.h"

namespace dovo {

class GameObject;
class Transform;

enum class LoopType { Restart, Yoyo };
enum class TweenKind { ShakeScale, ShakePosition, PunchPosition, ScaleTo };
/// "shake-scale", "shake-position", "punch-position", "scale-to".
const char* ToString(TweenKind kind);

namespace detail {
struct TweenState;
}

/// A handle on a running tween; copies name the same tween. An empty or finished handle
/// ignores every call. Setters return the handle so calls chain.
class Tween {
public:
    Tween() = default;
    explicit Tween(std::weak_ptr<detail::TweenState> state) : state_(std::move(state)) {}

    /// Plays `loops` cycles in all (0 and 1: once; -1: without end).
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    /// true: real time (goes on at time scale 0); false: game time (the default).
    Tween& SetUpdate(bool realTime);
    /// Called once, after the last cycle (never for endless loops), or by Kill(true).
    Tween& OnComplete(std::function<void()> callback);
    /// Stops the tween. complete = false leaves the target where it is; true moves it to the
    /// end value of the tween and calls OnComplete.
    void Kill(bool complete = false);
    /// Running: not finished, not killed, and its target still exists.
    bool IsActive() const;

private:
    std::weak_ptr<detail::TweenState> state_;
};

/// Shakes the local scale; strength is the largest change on any axis.
Tween ShakeScale(Transform& target, float duration, float strength = 1, int vibrato = 10,
                 float randomness = 90, bool fadeOut = true);
/// Shakes the local position; snapping rounds it to whole units.
Tween ShakePosition(Transform& target, float duration, float strength = 1, int vibrato = 10,
                    float randomness = 90, bool snapping = false, bool fadeOut = true);
/// Punches the local position by `punch` and lets it swing back.
Tween PunchPosition(Transform& target, const Vec3& punch, float duration, int vibrato = 10,
                    float elasticity = 1, bool snapping = false);
/// Tweens the local scale to `endScale` (eased out: fast, then slowing).
Tween ScaleTo(Transform& target, const Vec3& endScale, float duration);

/// What the queries show of one running tween.
struct TweenInfo {
    TweenKind kind = TweenKind::ScaleTo;
    float duration = 0;  // seconds per cycle
    int loops = 1;       // as set; -1 without end
    bool realTime = false;
    int completedLoops = 0;
};

/// The subsystem that runs every tween of its world.
class Tweens final : public Subsystem {
public:
    /// `seed` seeds the shake directions (the app passes its --seed).
    explicit Tweens(std::uint64_t seed = 1) : random_(seed) {}
    /// The world's Tweens, added with `seed` when missing. Call while setting a world up, not
    /// from inside a subsystem's step (that would change the list the frame loop is walking).
    static Tweens& Install(World& world, std::uint64_t seed = 1);

    /// Frame step 7: advances every tween by the frame's game or real delta.
    void Animate(World& world) override;
    /// Frame step 8: drops the tweens whose target went.
    void AfterDestroys(World& world) override;

    /// Starts a tween; used by the functions above. A null state gives an empty handle.
    Tween Start(std::shared_ptr<detail::TweenState> state);
    /// Running tweens on `target`, oldest first.
    std::vector<TweenInfo> Running(const Transform& target) const;
    /// Kills every tween on `target` (see Tween::Kill); returns how many.
    int Kill(const Transform& target, bool complete = false);
    /// Running tweens in this world.
    std::size_t count() const;
    /// The stream shake directions are drawn from (seeded by the constructor).
    SeededRandom& random() { return random_; }

private:
    std::vector<std::shared_ptr<detail::TweenState>> tweens_;
    SeededRandom random_;
};

/// The one-line value of the `print tween` query for an object: its running tweens, oldest
/// first, as "KIND DURATIONs loops=N real|game" joined by "; ", e.g.
/// "shake-scale 0.5s loops=-1 real; punch-position 1s loops=-1 real"; "none" when there are
/// none (or the world has no Tweens). Durations print with up to four decimals.
std::string DescribeTweens(const GameObject& object);

}  // namespace dovo
