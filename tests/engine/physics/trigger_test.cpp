/*
 * Checks which trigger events reach which objects, and in what order, when zones and bodies
 * overlap, separate, or are switched off. A recorder component on the objects appends a line for
 * each event to a list owned by the current scene, reached through one global pointer, so only one
 * scene may be in use at a time. Each table row scripts a scene by moving or changing objects
 * between steps. The test then compares the whole list with the expected one, so a missing, extra
 * or reordered event fails the row.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace {

// Does not own the list. It points into the live Scene and is null otherwise, so handlers may run
// only while a Scene exists.
std::vector<std::string>* g_events = nullptr;

// Writes "Receiver enter Other" lines; optionally disables a collider when it is entered.
class TriggerRecorder : public dovo::Behaviour {
    DOVO_COMPONENT(TriggerRecorder)
    dovo::Collider* disableOnEnter = nullptr;
    bool freezeOnEnter = false;  // as the vehicle handlers do at a pickup point
    void OnTriggerEnter(dovo::Collider& other) override {
        // Recorded before the reactions below, so the event that sets them off is itself in the
        // list.
        g_events->push_back(gameObject().name() + " enter " + other.gameObject().name());
        if (disableOnEnter) disableOnEnter->SetEnabled(false);
        if (freezeOnEnter) {
            // Needs a Rigidbody on the same object, so the flag is only for objects such as those
            // made by Car. Both changes happen while the step's events are still being handed out.
            gameObject().GetComponent<dovo::Rigidbody>()->SetKinematic(true);
            transform().SetPosition(other.transform().position());  // placed on the point
        }
    }
    void OnTriggerExit(dovo::Collider& other) override {
        g_events->push_back(gameObject().name() + " exit " + other.gameObject().name());
    }
};

}  // namespace

DOVO_REFLECT(TriggerRecorder, type) { type.Base<dovo::Behaviour>(); }

namespace {

using dovo::Vec3;

struct Scene {
    dovo::World world;
    std::vector<std::string> events;

    Scene() {
        g_events = &events;
        dovo::Log::Get().SetEcho(false);
    }
    // Runs before the members are destroyed, so the pointer is already null when the world goes.
    // Tearing the world down must therefore raise no events.
    ~Scene() { g_events = nullptr; }

    // Has no Rigidbody, so it is a static trigger. The 4-unit cube reaches 2 units from its centre
    // in each direction.
    dovo::GameObject& Zone(const std::string& name, Vec3 at, std::string tag = "Untagged") {
        auto& go = world.CreateObject(name);
        go.SetTag(std::move(tag));
        go.transform().SetPosition(at);
        auto* box = go.AddComponent<dovo::BoxCollider>();
        box->SetSize({4, 4, 4});
        box->SetTrigger(true);
        go.AddComponent<TriggerRecorder>();
        return go;
    }
    // A gravity-free body so it stays where tests put it.
    dovo::GameObject& Car(const std::string& name, Vec3 at, bool kinematic = false,
                          bool trigger = false) {
        auto& go = world.CreateObject(name);
        go.transform().SetPosition(at);
        auto* rb = go.AddComponent<dovo::Rigidbody>();
        rb->useGravity = false;
        rb->isKinematic = kinematic;
        auto* box = go.AddComponent<dovo::BoxCollider>();
        box->SetSize({2, 1, 4});
        box->SetTrigger(trigger);
        go.AddComponent<TriggerRecorder>();
        return go;
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) world.Step(0.02);
    }
    // Only writes the transform. Physics finds out in the next step, so events from a move need at
    // least one step to appear.
    static void MoveTo(dovo::GameObject& go, Vec3 at) { go.transform().SetPosition(at); }
};

// Zone and car each reach 2 along z, so they overlap when their centres are less than 4 apart.
// Thirty away is far outside.
const Vec3 kInside{0, 0, 0};
const Vec3 kOutside{0, 0, -30};

struct TriggerCase {
    const char* name;
    std::function<void(Scene&)> run;
    std::vector<std::string> expected;
};

// Built on the first call and reused. The rows hold only scripts and expected text, and each
// script gets its scene passed in, so no row leaves state for another.
const std::vector<TriggerCase>& Cases() {
    static const std::vector<TriggerCase> cases = {
        {"enter and exit once on both objects, whatever the tags",
         [](Scene& s) {
             s.Zone("Zone", kInside, "TrashPickupPoint");
             auto& car = s.Car("Car", kOutside);
             car.SetTag("Player");
             s.Steps(2);
             Scene::MoveTo(car, kInside);
             // Several steps inside with one enter expected: a lasting overlap must not be
             // reported again.
             s.Steps(5);
             Scene::MoveTo(car, kOutside);
             s.Steps(5);
         },
         {"Zone enter Car", "Car enter Zone", "Zone exit Car", "Car exit Zone"}},
        {"disabled collider ends the overlap with no exit; enabled again it re-enters",
         [](Scene& s) {
             auto& zone = s.Zone("Zone", kInside);
             s.Car("Car", kInside);
             s.Steps(2);
             // Switching off forgets the overlap silently, which is why the expected list holds
             // two enters and no exit between them.
             zone.GetComponent<dovo::BoxCollider>()->SetEnabled(false);
             s.Steps(3);
             zone.GetComponent<dovo::BoxCollider>()->SetEnabled(true);
             s.Steps(2);
         },
         {"Zone enter Car", "Car enter Zone", "Zone enter Car", "Car enter Zone"}},
        {"deactivated zone ends the overlap with no exit; reactivated it re-enters",
         [](Scene& s) {
             auto& zone = s.Zone("Zone", kInside);
             s.Car("Car", kInside);
             s.Steps(2);
             zone.SetActive(false);
             s.Steps(3);
             zone.SetActive(true);
             s.Steps(2);
         },
         {"Zone enter Car", "Car enter Zone", "Zone enter Car", "Car enter Zone"}},
        {"destroyed body raises nothing more",
         [](Scene& s) {
             s.Zone("Zone", kInside);
             auto& car = s.Car("Car", kInside);
             s.Steps(2);
             // The zone hears no exit for the destroyed car either. The reference must not be used
             // after this.
             s.world.Destroy(car);
             s.Steps(3);
         },
         {"Zone enter Car", "Car enter Zone"}},
        {"disabled body collider ends the overlap with no exit",
         [](Scene& s) {
             s.Zone("Zone", kInside);
             auto& car = s.Car("Car", kInside);
             s.Steps(2);
             // The body itself stays in the world. Losing its only collider is enough to end the
             // overlap.
             car.GetComponent<dovo::BoxCollider>()->SetEnabled(false);
             s.Steps(3);
         },
         {"Zone enter Car", "Car enter Zone"}},
        {"frozen (kinematic) vehicle moved into a zone by code enters it",
         [](Scene& s) {
             s.Zone("Zone", kInside);
             auto& car = s.Car("Car", kOutside, /*kinematic=*/true);
             s.Steps(2);
             // The car has no velocity and jumps in a single move, so the overlap must be found
             // from its new place and not from its motion.
             Scene::MoveTo(car, kInside);
             s.Steps(2);
             Scene::MoveTo(car, kOutside);
             s.Steps(2);
         },
         {"Zone enter Car", "Car enter Zone", "Zone exit Car", "Car exit Zone"}},
        {"static collider inside a trigger raises nothing",
         [](Scene& s) {
             s.Zone("Zone", kInside);
             auto& wall = s.world.CreateObject("Wall");
             // Neither object has a Rigidbody, and at least one body is needed for an event.
             wall.AddComponent<dovo::BoxCollider>();
             wall.AddComponent<TriggerRecorder>();
             s.Steps(3);
         },
         {}},
        {"trigger against trigger raises nothing",
         [](Scene& s) {
             s.Zone("Zone", kInside);
             s.Car("Sensor", kInside, /*kinematic=*/true, /*trigger=*/true);
             s.Steps(3);
         },
         {}},
        {"a body's own trigger never reports the body",
         [](Scene& s) {
             auto& car = s.Car("Car", kOutside);
             // Sits inside the car's own box, but as a child without a Rigidbody it belongs to the
             // same body, so the pair is ignored.
             auto& sensor = s.world.CreateObject("Sensor", &car.transform());
             sensor.AddComponent<dovo::BoxCollider>()->SetTrigger(true);
             sensor.AddComponent<TriggerRecorder>();
             s.Steps(3);
         },
         {}},
        {"collider on a child reaches the child and the body's object",
         [](Scene& s) {
             s.Zone("Zone", kInside);
             // Put together by hand because Car places the collider on the body's object, while
             // here it must be on a child. The zone hears once, about the child, and then both the
             // child and the object with the Rigidbody hear about the zone.
             auto& car = s.world.CreateObject("Car");
             car.transform().SetPosition(kOutside);
             car.AddComponent<dovo::Rigidbody>()->useGravity = false;
             car.AddComponent<TriggerRecorder>();
             auto& chassis = s.world.CreateObject("Chassis", &car.transform());
             chassis.AddComponent<dovo::BoxCollider>();
             chassis.AddComponent<TriggerRecorder>();
             s.Steps(2);
             Scene::MoveTo(car, kInside);
             s.Steps(2);
         },
         {"Zone enter Chassis", "Chassis enter Zone", "Car enter Zone"}},
        {"a handler that disables the zone stops the step's later events",
         [](Scene& s) {
             auto& zone = s.Zone("Zone", kInside);
             zone.GetComponent<TriggerRecorder>()->disableOnEnter =
                 zone.GetComponent<dovo::BoxCollider>();
             auto& a = s.Car("CarA", kOutside);
             auto& b = s.Car("CarB", {10, 0, -30});
             s.Steps(2);
             Scene::MoveTo(a, kInside);
             // Both cars arrive in the same step. The zone's handler for CarA switches the zone
             // off: CarA still gets its half of that pair, but nothing is raised for CarB.
             Scene::MoveTo(b, {0, 0, 0.5f});
             s.Steps(3);
         },
         {"Zone enter CarA", "CarA enter Zone"}},
        {"freezing and placing a body inside a zone raises nothing until it leaves",
         [](Scene& s) {
             s.Zone("Zone", kInside);
             auto& car = s.Car("Car", {0, 0, -6});
             car.GetComponent<TriggerRecorder>()->freezeOnEnter = true;
             // The car's front is at z -4 and the zone begins at -2, so at speed 10 contact comes
             // after about 0.2 s, or 10 of the 30 steps. The handler then freezes the car and puts
             // it on the zone's centre.
             car.GetComponent<dovo::Rigidbody>()->SetVelocity({0, 0, 10});
             s.Steps(30);
             car.GetComponent<TriggerRecorder>()->freezeOnEnter = false;
             // Changing the kind of body in the middle of an overlap must not start it anew.
             // Without gravity the car stays put, and the only exit comes from the move below.
             car.GetComponent<dovo::Rigidbody>()->SetKinematic(false);  // released
             s.Steps(5);
             Scene::MoveTo(car, kOutside);
             s.Steps(2);
         },
         {"Zone enter Car", "Car enter Zone", "Zone exit Car", "Car exit Zone"}},
        {"a zone grown by code to reach a body enters it",
         [](Scene& s) {
             auto& zone = s.Zone("Zone", {0, 0, 8});
             s.Car("Car", kInside);
             s.Steps(2);
             // The zone covers z 6 to 10 at first, clear of the car's front at 2. At length 14 it
             // covers 1 to 15 and overlaps by 1, though nothing has moved.
             zone.GetComponent<dovo::BoxCollider>()->SetSize({4, 4, 14});
             s.Steps(2);
         },
         {"Zone enter Car", "Car enter Zone"}},
        {"dynamic body falling through a zone enters and leaves it",
         [](Scene& s) {
             s.Zone("Zone", {0, -5, 0});
             auto& ball = s.Car("Ball", {0, 0, 0});
             ball.GetComponent<dovo::Rigidbody>()->useGravity = true;
             // Three seconds are ample: the ball touches the zone's top at y -3 after about 0.7 s
             // and clears its bottom at -7 after about 1.2 s.
             s.Steps(150);
         },
         {"Zone enter Ball", "Ball enter Zone", "Zone exit Ball", "Ball exit Zone"}},
    };
    return cases;
}

TEST(Triggers, Cases) {
    for (const TriggerCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        // A new scene for each row, destroyed at the end of the pass, so events and world start
        // empty each time.
        Scene scene;
        c.run(scene);
        EXPECT_EQ(scene.events, c.expected);
    }
}

TEST(Triggers, NothingIsRaisedWhileTimeIsStopped) {
    Scene s;
    s.Zone("Zone", kInside);
    auto& car = s.Car("Car", kOutside);
    s.Steps(2);
    s.world.time().timeScale = 0;
    // Moved while time stands still. The move is not lost: the overlap is reported once stepping
    // resumes.
    Scene::MoveTo(car, kInside);
    for (int i = 0; i < 60; ++i) s.world.Step(1.0 / 60);
    EXPECT_TRUE(s.events.empty());
    s.world.time().timeScale = 1;
    s.Steps(2);
    EXPECT_EQ(s.events, (std::vector<std::string>{"Zone enter Car", "Car enter Zone"}));
}

}  // namespace
