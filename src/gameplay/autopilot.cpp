#include "gameplay/autopilot.h"

#include <cmath>
#include <memory>
#include <vector>

#include "engine/automation/automation.h"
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

constexpr float kArrived = 0.01f;  // m: on the zone already, waiting for physics to see it

}  // namespace

Autopilot& Autopilot::Of(dovo::World& world) { return world.GetOrAddSubsystem<Autopilot>(world); }

void Autopilot::SetOn(bool on) {
    on_ = on;
    lastAction_.clear();
    if (on)
        dovo::VehicleInput::Of(world_).SetScripted(0, 0, 1);
    else
        dovo::VehicleInput::Of(world_).ClearScripted();
}

void Autopilot::Poll(dovo::World& world) {
    if (!on_) return;
    lastAction_.clear();
    if (PressFlowButton(world)) return;
    MoveToNearestZone(world);
}

bool Autopilot::PressFlowButton(dovo::World& world) {
    for (const char* method : kFlowButtons) {
        for (const dovo::ButtonMatch& match :
             dovo::FindPressableButtonsBinding(world, "DovovOzuzuGameManager", method)) {
            if (match.button->Click()) {
                lastAction_ = "pressed " + match.path;
                return true;
            }
        }
    }
    return false;
}

bool Autopilot::MoveToNearestZone(dovo::World& world) {
    dovo::VehicleController* vehicle = dovo::VehicleController::Player(world);
    if (!vehicle) return false;
    // A frozen vehicle is busy at a zone, in a cutscene, or done with the level.
    if (const auto* body = vehicle->gameObject().GetComponent<dovo::Rigidbody>();
        body && body->isKinematic)
        return false;
    const game::OpenZone best = game::NearestOpenZone(world, vehicle->transform().position());
    if (!best.zone || best.distance < kArrived) return false;
    std::string error;
    if (!dovo::vehicle_automation::Goto(world, best.tag, best.index, error)) return false;
    lastAction_ = "moved to " + best.zone->transform().Path();
    return true;
}

namespace {

const dovo::ScriptRegistration kRegistered([] {
    dovo::RegisterScriptCommand(
        "autopilot", [](dovo::ScriptContext& ctx, const std::vector<dovo::ScriptWord>& args) {
            if (args.size() != 1 || (args[0].text != "on" && args[0].text != "off"))
                throw dovo::ScriptFailure{"usage: autopilot on|off", 1};
            Autopilot::Of(ctx.world()).SetOn(args[0].text == "on");
        });
});

}  // namespace

}  // namespace game
