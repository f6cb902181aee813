// The chase frame: 20 AI traffic cars on a loop of lanes, the gangster's car on its own lane and
// the player's car, each on its raycast wheels, over a 400 x 400 m road with a few buildings.
//   ChaseFrame  one 1/60 s frame of logic and physics: the AI drivers and car controllers update,
//               Bullet steps the cars (a 0.02 s step on most frames) and the zones are queried
//               (target: at most 0.17 ms, 1% of a 60 Hz frame)
// Counters give the cars still moving, to show the traffic really drives. Run:
//   bench_ChaseBench --benchmark_repetitions=3
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/packages/CarController.h"
#include "platform/packages/TrafficAIDriver.h"
#include "platform/packages/TrafficLane.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RaycastVehicle.h"
#include "platform/physics/Rigidbody.h"

namespace cp {
namespace {

constexpr int kTraffic = 20;
constexpr double kFrame = 1.0 / 60.0;

struct Chase {
  std::unique_ptr<Engine> engine = std::make_unique<Engine>();
  std::vector<CarController*> cars;
  CarController* player = nullptr;

  TrafficLane& Lane(const std::string& name, const std::vector<Vec3>& points) {
    GameObject& lane = engine->CreateObject(name);
    TrafficLane& l = lane.AddComponent<TrafficLane>();
    for (size_t i = 0; i < points.size(); ++i) {
      GameObject& p = engine->CreateObject(name + "P" + std::to_string(i));
      p.transform().SetParent(&lane.transform(), false);
      p.transform().localPosition = points[i];
    }
    return l;
  }

  CarController& Car(const std::string& name, Vec3 at, float heading, TrafficLane* lane) {
    GameObject& car = engine->CreateObject(name);
    car.transform().localPosition = at;
    car.transform().SetLocalEulerAngles({0, heading, 0});
    BoxCollider& box = car.AddComponent<BoxCollider>();
    box.center = {0, 0.85f, 0};
    box.size = {1.8f, 0.9f, 4.2f};
    car.AddComponent<Rigidbody>().mass = 1200;
    car.AddComponent<RaycastVehicle>();
    CarController& controller = car.AddComponent<CarController>();
    if (lane) {
      TrafficAIDriver& driver = car.AddComponent<TrafficAIDriver>();
      driver.lane = lane;
      driver.cruiseSpeed = 9;
    }
    cars.push_back(&controller);
    return controller;
  }

  Chase() {
    GameObject& road = engine->CreateObject("Road");
    road.transform().localPosition = {0, -0.5f, 0};
    road.AddComponent<BoxCollider>().size = {400, 1, 400};
    for (int i = 0; i < 12; ++i) {
      GameObject& block = engine->CreateObject("Block" + std::to_string(i));
      block.transform().localPosition = {-60.0f + 40.0f * static_cast<float>(i % 4), 10,
                                         -40.0f + 40.0f * static_cast<float>(i / 4)};
      block.AddComponent<BoxCollider>().size = {20, 20, 20};
    }
    TrafficLane& loop = Lane("Loop", {{-95, 0, -95}, {-95, 0, 95}, {95, 0, 95}, {95, 0, -95}});
    TrafficLane& getaway =
        Lane("Getaway", {{-85, 0, -85}, {-85, 0, 85}, {85, 0, 85}, {85, 0, -85}});
    // Spread round the loop's four sides, heading along them.
    for (int i = 0; i < kTraffic; ++i) {
      const int side = i % 4;
      const float t = -80.0f + 32.0f * static_cast<float>(i / 4);
      const Vec3 at[] = {{-95, 0.05f, t}, {t, 0.05f, 95}, {95, 0.05f, -t}, {-t, 0.05f, -95}};
      const float heading[] = {0, 90, 180, 270};
      Car("Traffic" + std::to_string(i), at[side], heading[side], &loop);
    }
    Car("Gangster", {-85, 0.05f, -60}, 0, &getaway);
    player = &Car("Player", {-85, 0.05f, -80}, 0, nullptr);
  }

  int Moving() const {
    int n = 0;
    for (const CarController* c : cars)
      if (std::fabs(c->Speed()) > 1) ++n;
    return n;
  }
};

void ChaseFrame(benchmark::State& state) {
  Chase chase;
  // Warm up: the cars settle on their springs and get under way.
  for (int i = 0; i < 300; ++i) {
    chase.player->SetInput(1, 0.1f, false);
    chase.engine->Step(kFrame);
  }
  int frame = 0;
  for (auto _ : state) {
    chase.player->SetInput(1, (frame++ / 120) % 2 ? 0.4f : -0.4f, false);
    chase.engine->Step(kFrame);
  }
  state.counters["moving"] = chase.Moving();
  state.counters["cars"] = static_cast<double>(chase.cars.size());
}
BENCHMARK(ChaseFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace cp

BENCHMARK_MAIN();
