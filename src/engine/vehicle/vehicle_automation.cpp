/*
 * Carries out scripted commands on the player's vehicle: feeding it input, moving it and
 * describing it as text. Goto, Place and Leave first look the vehicle up through Vehicle, which
 * fills in the error, and then share MoveTo for the move itself. Drive and ControlSchemeValue go
 * to the world's VehicleInput instead and do not look for a vehicle.
 */
#include "engine/vehicle/vehicle_automation.h"

#include <cmath>
#include <cstdio>

#include "engine/core/format.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/vehicle/vehicle_controller.h"
#include "engine/vehicle/vehicle_input.h"

namespace dovo::vehicle_automation {
namespace {

constexpr float kLeaveDistance = 50;

// `error` is written only when the result is null; on success the caller's text stays as it was.
VehicleController* Vehicle(World& world, const char* command, std::string& error) {
    VehicleController* v = VehicleController::Player(world);
    if (!v) error = std::string(command) + ": there is no active vehicle";
    return v;
}

// A scripted move starts the vehicle from rest where it lands.
void MoveTo(VehicleController& v, const Vec3& position, const Quat* rotation) {
    // A null `rotation` keeps the present one. Without a Rigidbody only the transform changes.
    Transform& t = v.transform();
    if (rotation)
        t.SetPositionAndRotation(position, *rotation);
    else
        t.SetPosition(position);
    if (auto* rb = v.gameObject().GetComponent<Rigidbody>()) {
        rb->SetVelocity({0, 0, 0});
        rb->SetAngularVelocity({0, 0, 0});
    }
}

bool HasEnabledTrigger(const GameObject& go) {
    // One collider must be both a trigger and enabled; a disabled trigger beside an enabled solid
    // one does not count.
    for (const Collider* c : go.GetComponents<Collider>())
        if (c->isTrigger() && c->isActiveAndEnabled()) return true;
    return false;
}

}  // namespace

void Drive(World& world, float throttle, float steer, float brake) {
    VehicleInput::Of(world).SetScripted(throttle, steer, brake);
}

bool Goto(World& world, const std::string& tag, int n, std::string& error) {
    VehicleController* v = Vehicle(world, "goto", error);
    if (!v) return false;
    int found = 0;
    for (GameObject* go : world.FindGameObjectsWithTag(tag)) {
        if (!HasEnabledTrigger(*go)) continue;
        // `n` counts from 0 over the objects that passed the trigger test: 1 skips the first and
        // takes the second. A negative `n` matches none.
        if (found++ != n) continue;
        const Vec3 target = go->transform().position();
        // Only x and z come from the target; the vehicle keeps its own height and rotation.
        MoveTo(*v, {target.x, v->transform().position().y, target.z}, nullptr);
        return true;
    }
    // The loop has run to its end here, so `found` is the full number of candidates.
    error = "goto: " + std::to_string(found) + " active object(s) tagged \"" + tag +
            "\" with an enabled trigger collider; no number " + std::to_string(n);
    return false;
}

bool Place(World& world, const Vec3& position, std::optional<float> yawDegrees,
           std::string& error) {
    VehicleController* v = Vehicle(world, "place", error);
    if (!v) return false;
    if (yawDegrees) {
        const Quat rotation = QuatFromHeading(*yawDegrees);
        MoveTo(*v, position, &rotation);
    } else {
        MoveTo(*v, position, nullptr);
    }
    return true;
}

bool Leave(World& world, std::string& error) {
    VehicleController* v = Vehicle(world, "leave", error);
    if (!v) return false;
    // Uses the heading rather than the transform's whole rotation to find the direction opposite
    // to forward.
    const Vec3 back = -(QuatFromHeading(v->transform().heading()) * kForward);
    MoveTo(*v, v->transform().position() + back * kLeaveDistance, nullptr);
    return true;
}

std::string PrintVehicle(World& world) {
    VehicleController* v = VehicleController::Player(world);
    if (!v) return "none";
    const Vec3 p = v->transform().position();
    const Rigidbody* rb = v->gameObject().GetComponent<Rigidbody>();
    std::string line = "(";
    line.append(dovo::FormatNumber(p.x)).append(",").append(dovo::FormatNumber(p.y)).append(",");
    line.append(dovo::FormatNumber(p.z))
        .append(") heading=")
        .append(dovo::FormatNumber(v->heading()));
    // Also prints false when the vehicle has no Rigidbody.
    line.append(" kinematic=").append(rb && rb->isKinematic ? "true" : "false");
    return line;
}

int ControlSchemeValue(World& world) { return VehicleInput::Of(world).controlScheme(); }

}  // namespace dovo::vehicle_automation
