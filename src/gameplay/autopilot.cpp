#include "gameplay/autopilot.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/adsdk/sdk.h"
#include "engine/automation/automation.h"
#include "engine/input/input.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/automation.h"
#include "engine/ui/button.h"
#include "engine/vehicle/vehicle_automation.h"
#include "engine/vehicle/vehicle_controller.h"
#include "engine/vehicle/vehicle_input.h"
#include "gameplay/open_zones.h"

namespace game {

namespace {

// The buttons of the gameplay flow, in the order they are pressed when several are up.
constexpr const char* kFlowButtons[] = {"OK", "PickupTrash", "DropTrash", "Done", "NextLevel"};

constexpr float kArrived = 0.01f;           // m: on the zone already, waiting for physics to see it
constexpr double kDecisionsPerSecond = 10;  // of the keys mode, in game time

bool IsDropoff(const OpenZone& zone) { return std::string_view(zone.tag) == "TrashDropoffPoint"; }

// The player's vehicle when it may drive: a frozen one is busy at a zone, in a cutscene, or
// done with the level.
dovo::VehicleController* FreeVehicle(dovo::World& world) {
    dovo::VehicleController* vehicle = dovo::VehicleController::Player(world);
    if (!vehicle) return nullptr;
    const auto* body = vehicle->gameObject().GetComponent<dovo::Rigidbody>();
    return body && body->isKinematic ? nullptr : vehicle;
}

}  // namespace

Autopilot& Autopilot::Of(dovo::World& world) { return world.GetOrAddSubsystem<Autopilot>(world); }

Autopilot::Autopilot(dovo::World& world) : world_(world), keys_(dovo::VehicleInput::Of(world)) {}

void Autopilot::SetMode(AutopilotMode mode) {
    mode_ = mode;
    lastAction_.clear();
    keys_.Reset();
    decision_ = -1;
    hasTarget_ = false;
    dovo::VehicleInput& input = dovo::VehicleInput::Of(world_);
    if (mode == AutopilotMode::On)
        input.SetScripted(0, 0, 1);
    else
        input.ClearScripted();
}

std::string Autopilot::Describe() const {
    switch (mode_) {
        case AutopilotMode::Off:
            return "off";
        case AutopilotMode::On:
            return "on";
        case AutopilotMode::Keys:
            return "keys stuck " + std::to_string(keys_.stuckEpisodes());
    }
    return "off";
}

void Autopilot::Poll(dovo::World& world) {
    if (mode_ == AutopilotMode::Off) return;
    lastAction_.clear();
    if (PressFlowButton(world)) return;
    if (mode_ == AutopilotMode::On)
        MoveToNearestZone(world);
    else
        DriveToZone(world);
}

bool Autopilot::PressFlowButton(dovo::World& world) {
    for (const char* method : kFlowButtons) {
        for (const dovo::ButtonMatch& match :
             dovo::FindPressableButtonsBinding(world, "DovovOzuzuGameManager", method)) {
            // A click that returns false does not use up the frame; the search goes on with the
            // next match, then the next method.
            if (match.button->Click()) {
                lastAction_ = "pressed " + match.path;
                return true;
            }
        }
    }
    return false;
}

bool Autopilot::MoveToNearestZone(dovo::World& world) {
    dovo::VehicleController* vehicle = FreeVehicle(world);
    if (!vehicle) return false;
    const game::OpenZone best = game::NearestOpenZone(world, vehicle->transform().position());
    if (!best.zone || best.distance < kArrived) return false;
    std::string error;
    if (!dovo::vehicle_automation::Goto(world, best.tag, best.index, error)) return false;
    lastAction_ = "moved to " + best.zone->transform().Path();
    return true;
}

void Autopilot::DriveToZone(dovo::World& world) {
    // Keys change only at the decisions, each tenth of a second of game time; a frame that
    // crosses no tenth keeps what is held.
    const double now = world.time().time;
    const auto decision = static_cast<long long>(std::floor(now * kDecisionsPerSecond + 1e-6));
    if (decision == decision_) return;
    const auto elapsed = static_cast<float>(decision_ < 0 ? 0 : now - decidedAt_);
    decision_ = decision;
    decidedAt_ = now;
    // Keys do not reach under a full-screen ad or the notice before one: a player closes the
    // ad and lets go of the keys until the screen is clear again (a key held through a cover
    // stays unheard until it is let go).
    if (dovo::adsdk::Sdk& ads = dovo::adsdk::Sdk::Of(world); ads.IsFullScreenAdShown()) {
        ads.CloseAd();
        lastAction_ = "closed the ad";
        keys_.Hold(false);
        return;
    }
    dovo::VehicleController* vehicle = FreeVehicle(world);
    if (!vehicle || dovo::Input::Of(world).covered()) {
        keys_.Hold(false);
        return;
    }
    std::vector<OpenZone> zones = OpenZones(world, vehicle->transform().position());
    // A drop-off point open in a level wins it; in the open world one opens only when the
    // vehicle is full, and then it is the only way on.
    if (std::any_of(zones.begin(), zones.end(), [](const OpenZone& z) { return IsDropoff(z); }))
        std::erase_if(zones, [](const OpenZone& z) { return !IsDropoff(z); });
    if (zones.empty()) {
        keys_.Hold(true);
        return;
    }
    // The zone chosen stays the goal while it is open: the nearest one changes on the way.
    const auto goalOf = [](const OpenZone& z) {
        const dovo::Vec3 at = z.zone->transform().position();
        return dovo::Vec2(at.x, at.z);
    };
    const auto kept = std::find_if(zones.begin(), zones.end(), [&](const OpenZone& z) {
        return hasTarget_ && glm::length(goalOf(z) - target_) < 0.5f;
    });
    const OpenZone* goal = kept != zones.end() ? &*kept : nullptr;
    if (!goal) {
        std::vector<KeyDriver::Goal> goals;
        for (const OpenZone& z : zones) {
            // A pickup point turns the truck like itself: the way it faces as it leaves.
            const float heading = glm::radians(z.zone->transform().heading());
            goals.push_back({goalOf(z), {std::sin(heading), std::cos(heading)}});
        }
        goal = &zones[keys_.Choose(world, *vehicle, goals)];
        target_ = goalOf(*goal);
        hasTarget_ = true;
    }
    keys_.Decide(world, *vehicle, target_, elapsed);
    lastAction_ = "driving to " + goal->zone->transform().Path();
}

namespace {

const dovo::ScriptRegistration kRegistered([] {
    dovo::RegisterScriptCommand("autopilot", [](dovo::ScriptContext& ctx,
                                                const std::vector<dovo::ScriptWord>& args) {
        static constexpr std::pair<const char*, AutopilotMode> kModes[] = {
            {"on", AutopilotMode::On}, {"keys", AutopilotMode::Keys}, {"off", AutopilotMode::Off}};
        if (args.size() == 1)
            for (const auto& [word, mode] : kModes)
                if (args[0].text == word) {
                    Autopilot::Of(ctx.world()).SetMode(mode);
                    return;
                }
        throw dovo::ScriptFailure{"usage: autopilot on|keys|off", 1};
    });
    dovo::RegisterScriptQuery(
        "autopilot", [](dovo::ScriptContext& ctx, const std::vector<dovo::ScriptWord>& args) {
            if (!args.empty())
                throw dovo::ScriptFailure{"print autopilot takes no further words", 1};
            return dovo::QueryResult{Autopilot::Of(ctx.world()).Describe(), {}};
        });
});

}  // namespace

}  // namespace game
