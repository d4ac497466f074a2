#pragma once
// A drivable vehicle: raycast wheels on the Rigidbody of its object.
//
// Each wheel casts a ray down from its suspension mount; springs hold the body up, the tyres
// push it along and sideways. Tuned for city driving: the centre of mass is put low between the
// wheels, anti-roll bars and a reduced roll moment keep it upright in full-lock turns, steering
// narrows with speed, rolling resistance stops it when the player lets go, and the brakes stop
// it hard. Forces are in newtons and assume a body of about 1000 to 2000 kg; spring, damper and
// anti-roll rates are per kilogram of body, so they suit any mass.
//
// Inputs (each fixed step): throttle -1..1 (negative: brakes while rolling forward, then
// reverses), steer -1..1 (+1 turns right, so the heading increases), brake 0..1 (brakes, never
// reverses). A vehicle with playerControlled reads the player's controls (VehicleInput);
// otherwise it holds what SetInputs gave it. The keyboard's steer is all or nothing, so the
// vehicle eases it as driving games do: in quickly at a crawl and slowly at speed, and back to
// the centre faster than in (a quick flick does not throw a fast truck across the road); the
// gamepad, the on-screen controls and scripted inputs steer as they are.
//
// A frozen (kinematic) body is left alone: the wheels neither push nor steer it.
//
// The controller owns its Rigidbody's centerOfMass: it puts it between the wheels,
// centerOfMassHeight above the ground.
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/registry.h"

namespace dovo {

class Rigidbody;
class World;
template <class S>
class StructBuilder;

struct VehicleWheel {
    Vec3 position{0, 0, 0};  // wheel centre at rest, in the vehicle's local space
    float radius = 0.4f;     // m
    bool steer = false;      // turned by the steering
    bool drive = false;      // driven by the engine (every wheel brakes)
    Ref<Transform> visual;   // follows the wheel (spin, steering, suspension); carries no collider
    static void Reflect(StructBuilder<VehicleWheel>& b);
};

/// Pitch factor of the engine hum (the sound clip "engine") at `speedKmh` (either direction) for
/// a vehicle whose top speed is `topSpeedKmh`: 0.8 standing, rising evenly to 1.8 at top speed
/// and no further.
float EngineHumPitch(float speedKmh, float topSpeedKmh);

struct VehicleInputs {
    float throttle = 0;  // -1..1
    float steer = 0;     // -1..1, +1 = right
    float brake = 0;     // 0..1
};

class VehicleController final : public Behaviour {
    DOVO_COMPONENT(VehicleController)
    VehicleController();
    ~VehicleController() override;

    // Layout: by default a car with four driven wheels, the front two steering, 2.7 m apart,
    // on a 1.7 m track; the object's origin on the ground under the middle.
    std::vector<VehicleWheel> wheels;
    float engineForce = 7000;           // N, all driven wheels together
    float brakeForce = 16000;           // N, all wheels together
    float maxSteerAngle = 35;           // degrees, at a standstill
    float highSpeedSteerAngle = 10;     // degrees, at top speed
    float steerSpeed = 200;             // degrees per second the wheels turn
    float topSpeed = 90;                // km/h forward
    float reverseTopSpeed = 25;         // km/h
    float coastDeceleration = 1.5f;     // m/s^2 of rolling resistance with no throttle
    float centerOfMassHeight = 0.35f;   // m above the ground under the wheels
    float suspensionRestLength = 0.3f;  // m
    float suspensionTravel = 0.2f;      // m either way from rest
    float suspensionStiffness = 40;     // N/m per kg of body
    float suspensionDamping = 4.5f;     // rebound, per kg of body
    float suspensionCompression = 3;    // bump, per kg of body
    float tireGrip = 1.6f;              // friction coefficient of the tyres
    float rollInfluence = 0.1f;         // 0..1: how much of the tyres' sideways push rolls the body
    float antiRoll = 30;                // anti-roll bar rate, N/m per kg of body
    bool playerControlled = true;
    // The keyboard's steer, in full locks per second, at a standstill and at top speed (in
    // between by speed): towards a held key, and back to the centre (also first, when the
    // other key is pressed while still turned).
    float keySteerRate = 5;
    float keySteerRateAtTopSpeed = 1.5f;
    float keyCentreRate = 8;
    float keyCentreRateAtTopSpeed = 4;

    /// Inputs for a vehicle that is not player controlled; clamped; held until replaced.
    void SetInputs(float throttle, float steer, float brake);
    /// The inputs used in the last fixed step.
    const VehicleInputs& inputs() const { return applied_; }
    /// Speed along the vehicle's forward axis in m/s (negative when reversing).
    float speed() const;
    /// The same in km/h.
    float speedKmh() const { return speed() * 3.6f; }
    /// Heading in degrees [0, 360), 0 along +z, 90 along +x.
    float heading() const;
    /// The steering angle of the steered wheels now, degrees (+ = right).
    float steerAngle() const { return steerAngle_; }
    /// The steering angle at full lock at this speed (km/h, either way), degrees: from
    /// maxSteerAngle at a standstill to highSpeedSteerAngle at top speed.
    float SteerRange(float kmh) const;
    /// The keyboard's eased steer `dt` seconds on from `steer` (-1..1) with the keys at `keys`
    /// (-1, 0 or +1) at this speed (km/h): what a player's held key gives the wheels.
    float EaseKeySteer(float steer, float keys, float kmh, float dt) const;
    int wheelCount() const { return static_cast<int>(wheels.size()); }
    /// Whether wheel `i` touched the ground in the last fixed step.
    bool grounded(int i) const;

    /// The player's vehicle in `world`: the one set here while it lives and is active, else the
    /// first active VehicleController in the hierarchy, else null. Each world keeps its own
    /// weak handle (null clears it).
    static void SetPlayer(World& world, VehicleController* vehicle);
    static VehicleController* Player(World& world);
    /// Only the vehicle set with SetPlayer, while it lives and is active in `world`; no search.
    static VehicleController* Marked(World& world);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void FixedUpdate() override;
    void LateUpdate() override;

private:
    struct Chassis;
    Rigidbody* Body();
    bool EnsureChassis(Rigidbody& rb);
    void DropChassis();
    void PlaceCenterOfMass(Rigidbody& rb);
    void Tune(Rigidbody& rb);
    void Drive(const VehicleInputs& in, Rigidbody& rb, float dt);
    void ApplyAntiRoll(Rigidbody& rb);
    void Spin(Rigidbody& rb, float dt);
    /// The player's inputs with the keyboard's steer eased over `dt` seconds.
    VehicleInputs PlayerInputs(float dt);

    std::unique_ptr<Chassis> chassis_;
    Ref<Rigidbody> body_;
    VehicleInputs held_;
    VehicleInputs applied_;
    float steerAngle_ = 0;
    float keySteer_ = 0;  // the keyboard's eased steer, -1..1
    bool warned_ = false;
};

}  // namespace dovo
