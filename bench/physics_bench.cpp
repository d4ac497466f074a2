// One fixed step of a city block: a vehicle circling between 300 static buildings, through
// 100 trigger zones, on one large road box; the chase camera's frame among those buildings;
// and the teardown of a world of n buildings.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/vehicle/chase_camera.h"
#include "engine/vehicle/vehicle_controller.h"

namespace {

// Counts the zones the vehicle enters, to show the step really raises events.
class ZoneCounter : public dovo::Behaviour {
    DOVO_COMPONENT(ZoneCounter)
    int entered = 0;
    void OnTriggerEnter(dovo::Collider&) override { ++entered; }
};

}  // namespace

DOVO_REFLECT(ZoneCounter, type) { type.Base<dovo::Behaviour>(); }

namespace {

using dovo::Vec3;

// A 2 km road box and 20 x 15 buildings on a 40 m grid, which leave 30 m wide streets.
void AddStreets(dovo::World& world) {
    auto& road = world.CreateObject("Road");
    road.transform().SetPosition({0, -0.5f, 0});
    road.AddComponent<dovo::BoxCollider>()->SetSize({2000, 1, 2000});
    for (int i = 0; i < 20; ++i)
        for (int j = 0; j < 15; ++j) {
            auto& b = world.CreateObject("Building");
            b.transform().SetPosition({i * 40.0f, 10, j * 40.0f});
            b.AddComponent<dovo::BoxCollider>()->SetSize({10, 20, 10});
        }
}

struct City {
    dovo::World world;
    dovo::VehicleController* vehicle = nullptr;
    ZoneCounter* counter = nullptr;

    City() {
        dovo::Log::Get().SetEcho(false);
        AddStreets(world);
        // Ten zones on the vehicle's circle, the rest along other streets.
        for (int k = 0; k < 100; ++k) {
            auto& z = world.CreateObject("Zone");
            z.SetTag("TrashPickupPoint");
            const float a = static_cast<float>(k) * 0.6283f;
            const Vec3 at = k < 10 ? Vec3{20 + 7 * std::cos(a), 1, 20 + 7 * std::sin(a)}
                                   : Vec3{20.0f + 40 * static_cast<float>(k % 19), 1,
                                          60.0f + 40 * static_cast<float>(k % 13)};
            z.transform().SetPosition(at);
            auto* box = z.AddComponent<dovo::BoxCollider>();
            box->SetTrigger(true);
            box->SetSize({4, 3, 4});
        }
        auto& car = world.CreateObject("Car");
        car.transform().SetPosition({13, 0, 20});  // circles about (20, 20)
        car.AddComponent<dovo::Rigidbody>()->mass = 1500;
        auto* chassis = car.AddComponent<dovo::BoxCollider>();
        chassis->SetSize({1.8f, 1.0f, 4.2f});
        chassis->SetCenter({0, 0.9f, 0});
        counter = car.AddComponent<ZoneCounter>();
        vehicle = car.AddComponent<dovo::VehicleController>();
        vehicle->playerControlled = false;
        vehicle->SetInputs(0.4f, 1, 0);
        for (int i = 0; i < 200; ++i) world.Step(0.02);  // settle into the circle
    }
};

void BM_PhysicsStepCityBlock(benchmark::State& state) {
    City city;
    auto& physics = dovo::PhysicsWorld::Of(city.world);
    const int before = city.counter->entered;
    const Vec3 start = city.vehicle->transform().position();
    for (auto _ : state) city.world.Step(0.02);  // exactly one fixed step per frame
    const double seconds = static_cast<double>(state.iterations()) * 0.02;
    state.counters["enters_per_s"] = (city.counter->entered - before) / seconds;
    state.counters["drift_m"] = glm::length(city.vehicle->transform().position() - start);
    state.counters["statics"] = physics.staticColliderCount();
    state.counters["triggers"] = physics.triggerCount();
    state.counters["kmh"] = city.vehicle->speedKmh();
}
BENCHMARK(BM_PhysicsStepCityBlock)->Unit(benchmark::kMicrosecond);

// A frame of the chase camera behind a parked garbage truck (its body and the camera values
// the game gives it) on the same 40 m grid of buildings: 0 on an open street (one bundle of
// rays), 1 reversed up to a building (no room behind: it searches for a lift), 2 beside a
// building with the camera swung round to that side.
void BM_ChaseCameraFrame(benchmark::State& state) {
    dovo::Log::Get().SetEcho(false);
    dovo::World world;
    AddStreets(world);
    const Vec3 parked[] = {{20, 0, 20}, {40, 0, 9.6f}, {46.55f, 0, 40}};
    auto& truck = world.CreateObject("Truck");
    truck.transform().SetPosition(parked[state.range(0)]);
    truck.AddComponent<dovo::Rigidbody>()->isKinematic = true;
    auto* body = truck.AddComponent<dovo::BoxCollider>();
    body->SetSize({2.5f, 2.7f, 8.2f});
    body->SetCenter({0, 2, 0});
    auto* camera = world.CreateObject("Camera").AddComponent<dovo::ChaseCamera>();
    camera->target = &truck.transform();
    camera->distance = 20;
    camera->height = 3.72f;
    camera->orbitReturnDelay = 0;  // the swing stays
    if (state.range(0) == 2) camera->Orbit(90, 0);
    for (int i = 0; i < 120; ++i) world.Step(1.0 / 60);  // settled where it stays
    for (auto _ : state) world.Step(1.0 / 60);
    state.counters["distance_m"] =
        glm::length(camera->transform().position() - truck.transform().position());
}
BENCHMARK(BM_ChaseCameraFrame)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

// Tearing down a world of n buildings (a solid box each, in blocks of ten), every collider
// leaving the physics world: the end of a scene.
void BM_DestroyBuildings(benchmark::State& state) {
    const auto n = static_cast<int>(state.range(0));
    dovo::Log::Get().SetEcho(false);
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<dovo::World>();
        for (int block = 0; block < n / 10; ++block) {
            auto& root = world->CreateObject("Block");
            root.transform().SetPosition({static_cast<float>(block % 100) * 60.0f, 10,
                                          static_cast<float>(block / 100) * 60.0f});
            root.AddComponent<dovo::BoxCollider>()->SetSize({10, 20, 10});
            for (int i = 1; i < 10; ++i) {
                auto& b = world->CreateObject("Building", &root.transform());
                b.transform().SetLocalPosition(
                    {static_cast<float>(i % 3) * 15.0f, 0, static_cast<float>(i / 3) * 15.0f});
                b.AddComponent<dovo::BoxCollider>()->SetSize({10, 20, 10});
            }
        }
        world->Step(0.02);  // every collider in place
        state.ResumeTiming();
        world.reset();
    }
    state.counters["per_object"] =
        benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate |
                                                       benchmark::Counter::kInvert);
}
BENCHMARK(BM_DestroyBuildings)->Arg(1000)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond);

}  // namespace
