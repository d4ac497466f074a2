#pragma once
// A cutscene: a camera flight along waypoints, with optional object moves, played over a set
// time whenever the component becomes active and enabled; when it has played it raises its
// end event once. Levels use it to open with a flight over the city (the end binding leads to
// the level's description) or to show what happens at a goal before play goes on.
//
//   {"type": "Cutscene", "duration": 6, "camera": "StartCutscene/Camera",
//    "path": [{"position": [0, 30, -40], "rotation": [30, 0, 0], "time": 0},
//             {"position": [20, 12, 0], "rotation": [20, -60, 0], "time": 6}],
//    "moves": [{"target": "StartCutscene/Bus", "from": [-30, 0, 8], "to": [30, 0, 8]}],
//    "onFinished": [{"target": "Levels/Level1", "component": "TrashVehicleLevelHandler",
//                    "method": "EndStartCutscene"}]}
//
// - Waypoint times are seconds from the start. The camera holds the first waypoint's pose
//   before its time and the last one's after it; between two it moves in a straight line and
//   turns along the shortest arc. Positions and rotations (Euler degrees) are world values.
// - A move carries `target` in a straight line from `from` to `to` (world positions) between
//   `startTime` and `endTime` (0: the cutscene's end); before it the target stands at `from`,
//   after it at `to`.
// - The clock is game time (frozen at time scale 0) unless `unscaledTime` is true. The pose of
//   time 0 is applied as the cutscene begins; the end event fires in the first update at or
//   after `duration`, after that update's poses, then the cutscene rests at its final poses.
// - Hiding the cutscene's object (or disabling the component) stops it; showing it again plays
//   it from the start, and its end event may then fire again.
// - Data faults are logged as "cutscene: [Object/Path] reason" and repaired: waypoints out of
//   time order are sorted, a negative duration counts as 0.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/registry.h"

namespace dovo {

template <class S>
class StructBuilder;

struct CutsceneWaypoint {
    Vec3 position{0, 0, 0};  // world
    Vec3 rotation{0, 0, 0};  // world, Euler degrees
    float time = 0;          // seconds from the start
    static void Reflect(StructBuilder<CutsceneWaypoint>& b);
};

struct CutsceneMove {
    Ref<Transform> target;
    Vec3 from{0, 0, 0};   // world
    Vec3 to{0, 0, 0};     // world
    float startTime = 0;  // seconds from the start
    float endTime = 0;    // seconds from the start; 0: the cutscene's end
    static void Reflect(StructBuilder<CutsceneMove>& b);
};

class Cutscene final : public Behaviour {
    DOVO_COMPONENT(Cutscene)

    float duration = 3;     // seconds until the end event
    Ref<Transform> camera;  // flown along `path`; none: this object's own transform
    std::vector<CutsceneWaypoint> path;
    std::vector<CutsceneMove> moves;
    bool unscaledTime = false;  // true: plays on real time, also at time scale 0
    Event<> onFinished;         // raised once per play

    /// Plays from the start (also while playing); the end event may fire again.
    void Play();
    /// Jumps to the end: final poses, and the end event if this play has not raised it yet.
    void Skip();
    /// Seconds played so far in this play.
    float elapsed() const { return static_cast<float>(elapsed_); }
    /// The end event of this play has fired.
    bool finished() const { return finished_; }

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    void Pose(float t);
    void Finish();
    Transform& CameraTransform();

    double elapsed_ = 0;  // summed in double: a float sum drifts by a frame over a minute
    bool finished_ = false;
};

}  // namespace dovo
