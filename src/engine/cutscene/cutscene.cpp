/*
 * Plays a camera flight and object moves from one summed clock. Awake puts the data in order,
 * enabling calls Play, and Update advances the clock, poses everything and calls Finish once the
 * duration is reached. Pose works from the given time alone, not from the previous frame, so Skip
 * can jump straight to the final poses. finished_ stops Update and Skip from raising the end event
 * twice in one play.
 */
#include "engine/cutscene/cutscene.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "engine/core/world.h"

namespace dovo {
namespace {

// A play's clock is summed frame by frame, so allow for rounding when it meets a set time.
constexpr double kTimeSlack = 1e-6;

}  // namespace

void CutsceneWaypoint::Reflect(StructBuilder<CutsceneWaypoint>& b) {
    b.Field("position", &CutsceneWaypoint::position)
        .Field("rotation", &CutsceneWaypoint::rotation)
        .Field("time", &CutsceneWaypoint::time);
}

void CutsceneMove::Reflect(StructBuilder<CutsceneMove>& b) {
    b.Field("target", &CutsceneMove::target)
        .Field("from", &CutsceneMove::from)
        .Field("to", &CutsceneMove::to)
        .Field("startTime", &CutsceneMove::startTime)
        .Field("endTime", &CutsceneMove::endTime);
}

void Cutscene::Awake() {
    const auto warn = [this](const std::string& why) {
        LogWarning("cutscene: [" + transform().Path() + "] " + why);
    };
    if (duration < 0) {
        warn("duration " + std::to_string(duration) + " is negative; it plays for 0 s");
        duration = 0;
    }
    const auto earlier = [](const CutsceneWaypoint& a, const CutsceneWaypoint& b) {
        return a.time < b.time;
    };
    if (!std::is_sorted(path.begin(), path.end(), earlier)) {
        warn("waypoints are not in time order; they are sorted by time");
        // Pose searches for the first later waypoint, so it needs this order. A stable sort keeps
        // waypoints of equal time as listed, which makes them a cut: the flight arrives at the
        // first and leaves from the last.
        std::stable_sort(path.begin(), path.end(), earlier);
    }
}

void Cutscene::OnEnable() { Play(); }

void Cutscene::Play() {
    elapsed_ = 0;
    finished_ = false;
    Pose(0);
}

void Cutscene::Skip() {
    if (!isActiveAndEnabled() || finished_) return;
    elapsed_ = duration;
    Pose(duration);
    Finish();
}

void Cutscene::Update() {
    if (finished_) return;
    const Time& time = world().time();
    elapsed_ += unscaledTime ? time.unscaledDeltaTime : time.deltaTime;
    // With a duration of 0 this holds in the first update, even when the frame's time is 0.
    const bool over = elapsed_ + kTimeSlack >= duration;
    // The last pose uses duration itself, not the overshot clock: at 3.01 s of a 3 s play, Pose
    // gets 3.
    Pose(over ? duration : static_cast<float>(elapsed_));
    if (over) Finish();
}

void Cutscene::Finish() {
    finished_ = true;
    // The end binding may hide or destroy this cutscene; nothing of it is touched afterwards.
    onFinished.InvokeFrom(transform().Path());
}

void Cutscene::Pose(float t) {
    // A camera that is set but resolves to null is not replaced by this object's transform; the
    // flight is left out and the moves still run.
    Transform* cam = camera.IsNone() ? &transform() : camera.Get();
    if (cam && !path.empty()) {
        const auto next = std::find_if(path.begin(), path.end(),
                                       [t](const CutsceneWaypoint& w) { return w.time > t; });
        if (next == path.begin()) {
            cam->SetPositionAndRotation(next->position, QuatFromEuler(next->rotation));
        } else if (next == path.end()) {
            const CutsceneWaypoint& last = path.back();
            cam->SetPositionAndRotation(last.position, QuatFromEuler(last.rotation));
        } else {
            const CutsceneWaypoint& a = *(next - 1);
            const CutsceneWaypoint& b = *next;
            // With waypoints at 2 s and 6 s, t = 3 gives f = 0.25. The strict search above rules
            // out a zero divisor, even for waypoints that share a time.
            const float f = (t - a.time) / (b.time - a.time);  // b.time > t >= a.time
            cam->SetPositionAndRotation(
                glm::mix(a.position, b.position, f),
                glm::slerp(QuatFromEuler(a.rotation), QuatFromEuler(b.rotation), f));
        }
    }
    for (const CutsceneMove& move : moves) {
        Transform* target = move.target.Get();
        if (!target) continue;
        const float end = move.endTime > 0 ? move.endTime : duration;
        Vec3 at = move.to;
        // Reaching the division needs startTime < t < end, so it cannot be by zero. A move whose
        // end is not after its start jumps from `from` to `to`.
        if (t <= move.startTime)
            at = move.from;
        else if (t < end)
            at = glm::mix(move.from, move.to, (t - move.startTime) / (end - move.startTime));
        target->SetPosition(at);
    }
}

DOVO_REFLECT(Cutscene, type) {
    type.Base<Behaviour>()
        .Field("duration", &Cutscene::duration)
        .Field("camera", &Cutscene::camera)
        .Field("path", &Cutscene::path)
        .Field("moves", &Cutscene::moves)
        .Field("unscaledTime", &Cutscene::unscaledTime)
        .Field("onFinished", &Cutscene::onFinished)
        .State("elapsed", &Cutscene::elapsed_)
        .State("finished", &Cutscene::finished_)
        .Method("Play", &Cutscene::Play)
        .Method("Skip", &Cutscene::Skip);
}

}  // namespace dovo
