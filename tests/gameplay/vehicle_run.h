#pragma once
// Runs of the game on the vehicles' fixture (tests/fixtures/vehicles), and a timeline that notes
// the frame at which each watched value changes, so that a sequence's steps and waits can be
// compared with a table.
//
// The fixture: vehicles 0 TrashTruck, 1 TrashRickshaw (with a back door), 2 MiniRickshaw
// (without); Level1 (300 s, 2 baskets, pickup points Point1..3 and a gate), Level2 (a dropoff
// level: one dropoff point "Depot"), Level3 (the last: one pickup point, a cutscene zone with
// an ending cutscene of 1.5 s and a stop position). The open world places the template
// PickupGroup (six points with markers) at OpenWorld/PickupSpot, the dropoff point at
// OpenWorld/DropoffSpot, and holds one pickup point of its own outside the group
// (OpenWorld/LoosePoint). Pickup points are the template PickupPoint: a box trigger, particles
// and the children Flash, Circle, Glow and basket.
#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/world.h"
#include "engine/physics/rigidbody.h"
#include "gameplay_run.h"

class VehicleRun : public GameplayRun {
public:
    explicit VehicleRun(const std::filesystem::path& dataDir) : GameplayRun(dataDir, "vehicles") {}

    /// A level started and confirmed: the vehicle is out and the countdown runs.
    void DriveLevel(int level, int vehicle) {
        StartLevel(level, vehicle);
        Do("call DovovOzuzuGameManager.OK\nframes 2");
    }
    /// The open world with that vehicle, one frame in (the first group is placed).
    void DriveOpenWorld(int vehicle) {
        Do("pref CurrentMode 2\npref SelectedVehicle " + std::to_string(vehicle) +
           "\nload DovovOzuzuGameplay\nframes 2");
    }

    dovo::GameObject& vehicle() { return *manager().SelectedVehicleObject(); }
    bool frozen() { return vehicle().GetComponent<dovo::Rigidbody>()->isKinematic; }

    /// The object at `path` from the scene root, or null.
    dovo::GameObject* Find(const std::string& path) { return world().FindByPath(path); }
    /// Live objects named `name` anywhere in the scene.
    int CountNamed(const std::string& name) {
        int n = 0;
        world().ForEachObject([&](dovo::GameObject& go) { n += go.name() == name ? 1 : 0; });
        return n;
    }
};

/// The animator on `object` as one word: "off" when disabled, else the parameter's value.
inline std::string AnimatorWord(const dovo::GameObject* object, const char* parameter) {
    const auto* animator = object ? object->GetComponent<dovo::Animator>() : nullptr;
    if (!animator) return "none";
    return std::string(animator->enabled() ? "on," : "off,") +
           (animator->GetBool(parameter) ? "true" : "false");
}

/// Notes changes of watched values, frame by frame.
class Timeline {
public:
    explicit Timeline(GameplayRun& run) : run_(run) {}

    /// Watches `value`; its value now is the starting point.
    void Watch(std::string name, std::function<std::string()> value) {
        std::string now = value();
        watches_.push_back({std::move(name), std::move(value), std::move(now)});
    }
    /// Runs `frames` frames; every change is noted as "FRAME name=value", FRAME counted from
    /// the timeline's first frame (1 = the first frame run).
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) {
            run_.Frames(1);
            ++frame_;
            for (Watch_& w : watches_) {
                std::string now = w.value();
                if (now == w.last) continue;
                changes_.push_back(std::to_string(frame_) + " " + w.name + "=" + now);
                w.last = std::move(now);
            }
        }
    }
    const std::vector<std::string>& changes() const { return changes_; }
    /// The changes ordered by frame, then by text: what a table of steps can be compared with.
    std::vector<std::string> sorted() const { return Sorted(changes_); }
    static std::vector<std::string> Sorted(std::vector<std::string> changes) {
        std::sort(changes.begin(), changes.end(), [](const std::string& a, const std::string& b) {
            const int fa = std::stoi(a), fb = std::stoi(b);
            return fa != fb ? fa < fb : a < b;
        });
        return changes;
    }
    int frame() const { return frame_; }

private:
    struct Watch_ {
        std::string name;
        std::function<std::string()> value;
        std::string last;
    };
    GameplayRun& run_;
    std::vector<Watch_> watches_;
    std::vector<std::string> changes_;
    int frame_ = 0;
};
