/*
 * Turns throttle, steer and brake into wheel forces on a Bullet rigid body, through a
 * btRaycastVehicle that is built on demand and rebuilt when the body or the wheel count changes.
 * Each fixed step places the centre of mass, ensures that vehicle exists, copies the tunable
 * fields into it and picks the inputs; if the body is simulated, it then sets drive, brakes and
 * steering, adds anti-roll forces and advances the wheel spin. The helpers of that step
 * dereference chassis_, so they may run only after EnsureChassis has succeeded. LateUpdate poses
 * the wheel visuals from the resulting suspension lengths, steering angle and spin.
 */
#include "engine/vehicle/vehicle_controller.h"

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "engine/core/world.h"
#include "engine/physics/bullet_bridge.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/vehicle/vehicle_input.h"

namespace dovo {

using physics_detail::Bridge;
using physics_detail::FromBt;
using physics_detail::ToBt;

namespace {

// Only scales the suspension force cap in Tune; the gravity of the physics world is not read here.
constexpr float kGravity = 9.81f;
constexpr float kDirectionThreshold = 0.5f;  // m/s: slower than this counts as standing
constexpr float kTopSpeedTaper = 5;          // km/h below the top speed where the engine fades
constexpr float kMaxSuspensionForceG = 8;    // per wheel, in multiples of the body's weight

// NaN and infinities become 0 rather than the nearest bound, since std::clamp would let a NaN
// through to the forces. The ranges used in this file all contain 0, so the fallback is a neutral
// value.
float Clamp(float v, float lo, float hi) { return std::isfinite(v) ? std::clamp(v, lo, hi) : 0; }

// The wheels ignore triggers and the vehicle's own body.
struct WheelRaycaster final : btVehicleRaycaster {
    WheelRaycaster(PhysicsWorld& p, const btCollisionObject* c) : physics(p), chassis(c) {}
    void* castRay(const btVector3& from, const btVector3& to,
                  btVehicleRaycasterResult& result) override {
        btVector3 point, normal;
        btScalar fraction = 0;
        // Null tells Bullet that the wheel hangs in the air. On a hit, the fraction along the ray
        // is what Bullet derives the suspension length from.
        if (!Bridge::CastRay(physics, from, to, chassis, point, normal, fraction)) return nullptr;
        result.m_hitPointInWorld = point;
        result.m_hitNormalInWorld = normal;
        result.m_distFraction = fraction;
        return this;  // anything non-null: the ground counts as fixed
    }
    PhysicsWorld& physics;
    // Not owned. A rebuilt body has another address, which makes EnsureChassis build a new
    // raycaster along with the vehicle.
    const btCollisionObject* chassis;
};

// Which vehicle of a world the player drives: the world keeps it, so each world has its own.
struct PlayerVehicle final : Subsystem {
    Ref<VehicleController> vehicle;
};

}  // namespace

// The negated comparison also catches a NaN top speed. With a top speed of 90, 45 km/h gives 0.8 +
// 0.5 = 1.3, and -120 km/h gives the full 1.8.
float EngineHumPitch(float speedKmh, float topSpeedKmh) {
    if (!(topSpeedKmh > 0) || !std::isfinite(speedKmh)) return 0.8f;
    return 0.8f + std::min(std::abs(speedKmh) / topSpeedKmh, 1.0f);
}

// Everything tied to one Bullet body, built and dropped as a unit. The vehicle keeps a raw pointer
// to the raycaster, so it is declared after it and destroyed before it. The vectors spin,
// visualPos and visualRot run parallel to wheels.
struct VehicleController::Chassis {
    btRigidBody* body = nullptr;
    std::unique_ptr<WheelRaycaster> raycaster;
    std::unique_ptr<btRaycastVehicle> vehicle;
    std::vector<std::pair<int, int>> axles;  // left and right wheel of each anti-roll bar
    std::vector<float> spin;                 // radians, per wheel
    std::vector<Vec3> visualPos;             // visuals' rest positions, vehicle space
    std::vector<Quat> visualRot;             // visuals' rest rotations, vehicle space
};

VehicleController::VehicleController() {
    // Origin on the ground under the middle; wheel centres one radius up.
    const float x = 0.85f, z = 1.35f, y = 0.4f;
    // Order: front left, front right, rear left, rear right. A positive z marks the front pair,
    // which steers.
    for (const Vec3 p : {Vec3(-x, y, z), Vec3(x, y, z), Vec3(-x, y, -z), Vec3(x, y, -z)}) {
        VehicleWheel w;
        w.position = p;
        w.steer = p.z > 0;
        w.drive = true;
        wheels.push_back(w);
    }
}

// Defined here because unique_ptr needs the complete Chassis type to delete it, and the header
// only declares it.
VehicleController::~VehicleController() = default;

// Only stores the values. FixedUpdate picks them up, and only while playerControlled is false.
void VehicleController::SetInputs(float throttle, float steer, float brake) {
    held_ = {Clamp(throttle, -1, 1), Clamp(steer, -1, 1), Clamp(brake, 0, 1)};
}

// Looks again for as long as the reference is empty, so a Rigidbody added later is still found.
Rigidbody* VehicleController::Body() {
    if (!body_) body_ = gameObject().GetComponent<Rigidbody>();
    return body_.Get();
}

// Projects the velocity on the forward axis, so a sideways slide counts as no speed. Being const
// it cannot fill the cache, hence its own lookup; without a body the speed is 0.
float VehicleController::speed() const {
    const Rigidbody* rb = body_.Get();
    if (!rb) rb = gameObject().GetComponent<Rigidbody>();
    return rb ? glm::dot(rb->velocity(), transform().forward()) : 0;
}

float VehicleController::heading() const { return transform().heading(); }

bool VehicleController::grounded(int i) const {
    // Checks against Bullet's wheel count, not the wheels vector, which may have been edited since
    // the chassis was built.
    if (!chassis_ || i < 0 || i >= chassis_->vehicle->getNumWheels()) return false;
    return chassis_->vehicle->getWheelInfo(i).m_raycastInfo.m_isInContact;
}

void VehicleController::SetPlayer(World& world, VehicleController* vehicle) {
    world.GetOrAddSubsystem<PlayerVehicle>().vehicle = vehicle;
}

// Asking does not create the subsystem. The world is compared too, since SetPlayer accepts a
// vehicle without checking where it lives.
VehicleController* VehicleController::Marked(World& world) {
    const PlayerVehicle* player = world.GetSubsystem<PlayerVehicle>();
    VehicleController* set = player ? player->vehicle.Get() : nullptr;
    return set && &set->world() == &world && set->gameObject().activeInHierarchy() ? set : nullptr;
}

VehicleController* VehicleController::Player(World& world) {
    if (VehicleController* set = Marked(world)) return set;
    return world.FindObjectOfType<VehicleController>();
}

// Sets the centre of mass ahead of the first step; the chassis waits for FixedUpdate.
void VehicleController::OnEnable() {
    if (Rigidbody* rb = Body()) PlaceCenterOfMass(*rb);
}

void VehicleController::OnDisable() { DropChassis(); }

void VehicleController::OnDestroy() { DropChassis(); }

// May be called repeatedly, as both disabling and destroying lead here. The action is detached
// before it is freed, or the physics world would keep stepping a dangling pointer. The wheels'
// spin is lost with the chassis, while steerAngle_ and keySteer_ survive.
void VehicleController::DropChassis() {
    if (!chassis_) return;
    // A body destroyed first has already taken the action out of its world.
    if (Rigidbody* rb = body_.Get(); rb && Bridge::Body(*rb) == chassis_->body)
        Bridge::DetachAction(*rb, chassis_->vehicle.get());
    chassis_.reset();
}

// Low and between the wheels, whatever the body's box looks like: the main reason the
// vehicle stays on its wheels.
void VehicleController::PlaceCenterOfMass(Rigidbody& rb) {
    // Without wheels there is no average to take, and the division below would be by zero.
    if (wheels.empty()) return;
    Vec3 sum{0, 0, 0};
    float ground = 0;
    for (const auto& w : wheels) {
        sum += w.position;
        ground += w.position.y - w.radius;
    }
    const float n = static_cast<float>(wheels.size());
    // Averages the wheels in x and z and measures height from the mean bottom of the wheels. The
    // default layout has its bottoms at 0.4 - 0.4 = 0, which gives (0, 0.35, 0).
    const Vec3 com{sum.x / n, ground / n + centerOfMassHeight, sum.z / n};
    if (rb.centerOfMass != com) rb.centerOfMass = com;
}

// Returns false while the Rigidbody has no Bullet body; chassis_ is then not to be used in this
// step.
bool VehicleController::EnsureChassis(Rigidbody& rb) {
    btRigidBody* body = Bridge::Body(rb);
    if (!body) return false;
    // Moving or resizing a wheel does not rebuild, because Tune copies those values each step.
    // Anti-roll pairs and visual rest poses, however, are taken once per build.
    if (chassis_ && chassis_->body == body &&
        chassis_->vehicle->getNumWheels() == static_cast<int>(wheels.size()))
        return true;
    DropChassis();
    auto c = std::make_unique<Chassis>();
    c->body = body;
    c->raycaster = std::make_unique<WheelRaycaster>(PhysicsWorld::Of(world()), body);
    btRaycastVehicle::btVehicleTuning tuning;
    c->vehicle = std::make_unique<btRaycastVehicle>(tuning, body, c->raycaster.get());
    c->vehicle->setCoordinateSystem(0, 1, 2);  // +x right, +y up, +z forward
    const Quat inv = glm::inverse(transform().rotation());
    for (std::size_t i = 0; i < wheels.size(); ++i) {
        const VehicleWheel& w = wheels[i];
        // Positions are set each step in Tune; the axle points left so forward is +z.
        c->vehicle->addWheel(btVector3(0, 0, 0), btVector3(0, -1, 0), btVector3(-1, 0, 0),
                             suspensionRestLength, w.radius, tuning, w.steer);
        c->spin.push_back(0);
        Transform* v = w.visual.Get();
        // The visual's pose at this moment becomes its rest pose. A wheel without a visual still
        // gets an entry, so that the indices stay aligned.
        c->visualPos.push_back(v ? transform().InverseTransformPoint(v->position()) : w.position);
        c->visualRot.push_back(v ? inv * v->rotation() : Quat(1, 0, 0, 0));
    }
    // Anti-roll bars join mirrored wheels of one axle.
    for (std::size_t i = 0; i < wheels.size(); ++i)
        for (std::size_t j = 0; j < wheels.size(); ++j) {
            // The left wheel must come first, so each pair is found once. The default layout gives
            // (0,1) and (2,3); wheels 0 and 3 are 2.7 m apart in z and do not match.
            const Vec3 a = wheels[i].position, b = wheels[j].position;
            if (a.x < 0 && b.x > 0 && std::abs(a.z - b.z) < 0.25f && std::abs(a.x + b.x) < 0.25f)
                c->axles.emplace_back(static_cast<int>(i), static_cast<int>(j));
        }
    chassis_ = std::move(c);
    // Attached last, when all wheels exist, and undone by DropChassis.
    Bridge::AttachAction(rb, chassis_->vehicle.get());
    return true;
}

// Runs every step, so an edited field takes effect at the next one. The lower bounds keep zero or
// negative settings from reaching Bullet as masses, lengths or radii.
void VehicleController::Tune(Rigidbody& rb) {
    btRaycastVehicle& v = *chassis_->vehicle;
    const float mass = std::max(rb.mass, 0.001f);
    const float rest = std::max(suspensionRestLength, 0.01f);
    for (std::size_t i = 0; i < wheels.size(); ++i) {
        const VehicleWheel& w = wheels[i];
        btWheelInfo& info = v.getWheelInfo(static_cast<int>(i));
        // Bullet measures from the centre of mass, not from the object's origin. The mount sits
        // one rest length above the wheel centre: for the default front left wheel, y is 0.4 + 0.3
        // - 0.35 = 0.35.
        info.m_chassisConnectionPointCS = ToBt(w.position + Vec3(0, rest, 0) - rb.centerOfMass);
        info.m_wheelsRadius = std::max(w.radius, 0.05f);
        info.m_suspensionRestLength1 = rest;
        // Bullet wants centimetres here: 0.2 m becomes 20.
        info.m_maxSuspensionTravelCm = std::max(suspensionTravel, 0.0f) * 100;
        info.m_suspensionStiffness = std::max(suspensionStiffness, 0.0f);
        info.m_wheelsDampingRelaxation = std::max(suspensionDamping, 0.0f);
        info.m_wheelsDampingCompression = std::max(suspensionCompression, 0.0f);
        info.m_frictionSlip = std::max(tireGrip, 0.0f);
        info.m_rollInfluence = Clamp(rollInfluence, 0, 1);
        // For 1500 kg this is 1500 * 9.81 * 8, about 117,700 N per wheel.
        info.m_maxSuspensionForce = mass * kGravity * kMaxSuspensionForceG;
        info.m_bIsFrontWheel = w.steer;
    }
}

// Turns one step's inputs into per-wheel engine force, brake and steering angle. These are only
// handed to Bullet, which applies them when it steps the vehicle.
void VehicleController::Drive(const VehicleInputs& in, Rigidbody& rb, float dt) {
    btRaycastVehicle& v = *chassis_->vehicle;
    const float forward = speed();
    const float kmh = forward * 3.6f;
    const float top = std::max(topSpeed, 1.0f);

    // Steering narrows with speed and turns the wheels at a finite rate.
    const float target = in.steer * SteerRange(kmh);
    // At 200 degrees per second and a step of 0.02 s the wheels turn up to 4 degrees, so full lock
    // of 35 takes 9 steps.
    const float step = std::max(steerSpeed, 1.0f) * dt;
    steerAngle_ += std::clamp(target - steerAngle_, -step, step);

    // The brake input wins over any throttle. Throttle against the motion brakes until the speed
    // is within 0.5 m/s of standing, and only then drives the other way. Near the limit the engine
    // fades: at 87 of 90 km/h full throttle gives (90 - 87) / 5 = 0.6 of the force, and at -23
    // with a reverse limit of 25 it gives 0.4.
    float drive = 0;  // -1..1 of engineForce
    float braking = in.brake;
    if (braking <= 0) {
        if (in.throttle > 0 && forward < -kDirectionThreshold)
            braking = in.throttle;
        else if (in.throttle < 0 && forward > kDirectionThreshold)
            braking = -in.throttle;
        else if (in.throttle > 0)
            drive = in.throttle * Clamp((top - kmh) / kTopSpeedTaper, 0, 1);
        else if (in.throttle < 0)
            drive =
                in.throttle * Clamp((std::max(reverseTopSpeed, 1.0f) + kmh) / kTopSpeedTaper, 0, 1);
    }

    int driven = 0;
    for (const auto& w : wheels) driven += w.drive ? 1 : 0;
    const float n = static_cast<float>(wheels.size());
    // Example for 1500 kg, four wheels, full brake and 0.02 s: (16000 + 1.5 * 1500) / 4 * 0.02 =
    // 91.25 Ns per wheel.
    const float mass = std::max(rb.mass, 0.001f);
    // Bullet takes brakes as an impulse limit per wheel and step; rolling resistance always acts
    // when the engine does not.
    const float brakeImpulse =
        (braking * std::max(brakeForce, 0.0f) + std::max(coastDeceleration, 0.0f) * mass) / n * dt;
    for (std::size_t i = 0; i < wheels.size(); ++i) {
        const int wi = static_cast<int>(i);
        // Decided per wheel: an undriven wheel keeps its rolling resistance while the others pull.
        // The engine force is shared among the driven wheels, 7000 / 4 = 1750 N each by default.
        const bool engine = drive != 0 && wheels[i].drive && driven > 0;
        v.applyEngineForce(engine ? drive * engineForce / static_cast<float>(driven) : 0, wi);
        v.setBrake(engine ? 0 : brakeImpulse, wi);
        v.setSteeringValue(wheels[i].steer ? glm::radians(steerAngle_) : 0, wi);
    }
}

float VehicleController::SteerRange(float kmh) const {
    // By the square of the speed: a street's speeds keep most of the lock, so a junction can
    // be taken at them, and only real speed narrows it hard.
    const float fast = Clamp(std::abs(kmh) / std::max(topSpeed, 1.0f), 0, 1);
    // At half the top speed the default lock is 35 - 25 * 0.25 = 28.75 degrees.
    return maxSteerAngle + (highSpeedSteerAngle - maxSteerAngle) * fast * fast;
}

float VehicleController::EaseKeySteer(float steer, float keys, float kmh, float dt) const {
    const float fast = Clamp(std::abs(kmh) / std::max(topSpeed, 1.0f), 0, 1);
    // Blends the rates linearly with speed. At half the top speed the defaults give 3.25 locks per
    // second towards a key and 6 back to the centre.
    const auto rate = [fast](float still, float top) {
        return std::max(still + (top - still) * fast, 0.0f);
    };
    const float target = Clamp(keys, -1, 1);
    // Back towards the centre first when letting go or turning the other way.
    const bool centring = std::abs(target) < std::abs(steer) || target * steer < 0;
    // Turning the other way aims at 0 first, so one step cannot cross the centre at the faster
    // centring rate. From 0.5 with the opposite key at a standstill and 0.02 s steps: 0.34, 0.18,
    // 0.02, 0, then -0.1.
    const float goal = target * steer < 0 ? 0 : target;
    const float step = (centring ? rate(keyCentreRate, keyCentreRateAtTopSpeed)
                                 : rate(keySteerRate, keySteerRateAtTopSpeed)) *
                       dt;
    return steer + std::clamp(goal - steer, -step, step);
}

// Advances keySteer_, so it must run once per fixed step; a second call would ease twice as fast.
VehicleInputs VehicleController::PlayerInputs(float dt) {
    const VehicleInput& player = VehicleInput::Of(world());
    VehicleInputs in = player.Current();
    const VehicleInput::SteerParts steer = player.CurrentSteer();
    keySteer_ = EaseKeySteer(keySteer_, steer.keys, speedKmh(), dt);
    // Replaces the uneased steer from Current(). Clamping follows the sum, so a full right key
    // with a direct -0.3 gives 0.7.
    in.steer = Clamp(keySteer_ + steer.direct, -1, 1);
    return in;
}

void VehicleController::ApplyAntiRoll(Rigidbody& rb) {
    btRaycastVehicle& v = *chassis_->vehicle;
    btRigidBody& body = *chassis_->body;
    const btVector3 up = body.getWorldTransform().getBasis().getColumn(1);
    const float rate = std::max(antiRoll, 0.0f) * std::max(rb.mass, 0.001f);
    // Metres shorter than the rest length; a wheel in the air counts as 0.
    auto compression = [&v](int i) {
        const btWheelInfo& w = v.getWheelInfo(i);
        return w.m_raycastInfo.m_isInContact
                   ? w.getSuspensionRestLength() - w.m_raycastInfo.m_suspensionLength
                   : 0;
    };
    for (const auto& [left, right] : chassis_->axles) {
        // Lifts the more compressed side and presses the other down. For 1500 kg, 0.05 m left
        // against 0.01 m right gives 0.04 * 30 * 1500 = 1800 N.
        const float force = (compression(left) - compression(right)) * rate;
        for (const auto& [wheel, sign] : {std::pair{left, 1.0f}, std::pair{right, -1.0f}}) {
            const btWheelInfo& w = v.getWheelInfo(wheel);
            if (!w.m_raycastInfo.m_isInContact) continue;
            // The second argument is the lever arm from the centre of mass in world axes, which is
            // what turns the force into a righting moment.
            body.applyForce(up * (sign * force),
                            w.m_raycastInfo.m_hardPointWS - body.getCenterOfMassPosition());
        }
    }
}

void VehicleController::Spin(Rigidbody& rb, float dt) {
    btRaycastVehicle& v = *chassis_->vehicle;
    const Vec3 fwd = transform().forward();
    const Vec3 vel = rb.velocity();
    for (std::size_t i = 0; i < wheels.size(); ++i) {
        const btWheelInfo& w = v.getWheelInfo(static_cast<int>(i));
        if (!w.m_raycastInfo.m_isInContact) continue;  // keeps its last spin
        // Distance over radius: 10 m/s for 0.02 s on a 0.4 m wheel is 0.5 rad. The wrap keeps the
        // angle small, so that float precision does not fade on long drives.
        chassis_->spin[i] = std::fmod(
            chassis_->spin[i] + glm::dot(vel, fwd) * dt / w.m_wheelsRadius, glm::two_pi<float>());
    }
}

void VehicleController::FixedUpdate() {
    Rigidbody* rb = Body();
    if (!rb) {
        if (!warned_)
            LogWarning("vehicle: [" + transform().Path() + "] has no Rigidbody; it cannot drive");
        warned_ = true;
        return;
    }
    // Must precede Tune, which subtracts centerOfMass from each wheel mount.
    PlaceCenterOfMass(*rb);
    PhysicsWorld::Of(world()).SyncMoves();
    if (!EnsureChassis(*rb)) return;
    Tune(*rb);
    const float dt = static_cast<float>(world().time().fixedDeltaTime);
    // Set before the frozen check, so inputs() stays current and the key steer goes on easing
    // while the body is frozen.
    applied_ = playerControlled ? PlayerInputs(dt) : held_;
    if (!Bridge::Simulated(*rb)) return;  // frozen or out of the simulation
    Drive(applied_, *rb, dt);
    ApplyAntiRoll(*rb);
    Spin(*rb, dt);
}

void VehicleController::LateUpdate() {
    if (!chassis_) return;
    const btRaycastVehicle& v = *chassis_->vehicle;
    const Quat rot = transform().rotation();
    for (std::size_t i = 0; i < wheels.size(); ++i) {
        Transform* visual = wheels[i].visual.Get();
        if (!visual) continue;
        const btWheelInfo& w = v.getWheelInfo(static_cast<int>(i));
        // Positive when compressed: a rest length of 0.3 and a current length of 0.25 raise the
        // visual by 0.05 m.
        const float lift = w.getSuspensionRestLength() - w.m_raycastInfo.m_suspensionLength;
        const Vec3 local = chassis_->visualPos[i] + Vec3(0, lift, 0);
        // The spin about the axle applies first and the steering second, so the axle itself turns
        // with the steering.
        const Quat turn = glm::angleAxis(wheels[i].steer ? glm::radians(steerAngle_) : 0.0f, kUp) *
                          glm::angleAxis(chassis_->spin[i], kRight);
        visual->SetPositionAndRotation(transform().TransformPoint(local),
                                       rot * turn * chassis_->visualRot[i]);
    }
}

void VehicleWheel::Reflect(StructBuilder<VehicleWheel>& b) {
    b.Field("position", &VehicleWheel::position)
        .Field("radius", &VehicleWheel::radius)
        .Field("steer", &VehicleWheel::steer)
        .Field("drive", &VehicleWheel::drive)
        .Field("visual", &VehicleWheel::visual);
}

// Registers the settings only; running state such as held inputs, steering angle and eased key
// steer is left out.
DOVO_REFLECT(VehicleController, type) {
    type.Base<Behaviour>()
        .Field("wheels", &VehicleController::wheels)
        .Field("engineForce", &VehicleController::engineForce)
        .Field("brakeForce", &VehicleController::brakeForce)
        .Field("maxSteerAngle", &VehicleController::maxSteerAngle)
        .Field("highSpeedSteerAngle", &VehicleController::highSpeedSteerAngle)
        .Field("steerSpeed", &VehicleController::steerSpeed)
        .Field("topSpeed", &VehicleController::topSpeed)
        .Field("reverseTopSpeed", &VehicleController::reverseTopSpeed)
        .Field("coastDeceleration", &VehicleController::coastDeceleration)
        .Field("centerOfMassHeight", &VehicleController::centerOfMassHeight)
        .Field("suspensionRestLength", &VehicleController::suspensionRestLength)
        .Field("suspensionTravel", &VehicleController::suspensionTravel)
        .Field("suspensionStiffness", &VehicleController::suspensionStiffness)
        .Field("suspensionDamping", &VehicleController::suspensionDamping)
        .Field("suspensionCompression", &VehicleController::suspensionCompression)
        .Field("tireGrip", &VehicleController::tireGrip)
        .Field("rollInfluence", &VehicleController::rollInfluence)
        .Field("antiRoll", &VehicleController::antiRoll)
        .Field("playerControlled", &VehicleController::playerControlled)
        .Field("keySteerRate", &VehicleController::keySteerRate)
        .Field("keySteerRateAtTopSpeed", &VehicleController::keySteerRateAtTopSpeed)
        .Field("keyCentreRate", &VehicleController::keyCentreRate)
        .Field("keyCentreRateAtTopSpeed", &VehicleController::keyCentreRateAtTopSpeed);
}

}  // namespace dovo
