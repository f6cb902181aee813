// Physics and navigation benchmarks, on a busy level: a 100 x 100 m floor with 200 static boxes,
// 60 trigger zones and 30 walking agents (capsule colliders, crowd steering), each agent sent to a
// new random place whenever it arrives.
//   PhysicsNavigationStep  one fixed step: the crowd moves the agents, then Bullet steps and the
//                          zones are queried and notified (target: at most 1 ms)
//   NavMeshBuild           building the navigation mesh of that level from its colliders
// Counters give trigger notifications per step. Run: bench_PhysicsBench --benchmark_repetitions=3
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavigationWorld.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsWorld.h"

namespace cp {
namespace {

constexpr int kBoxes = 200;
constexpr int kZones = 60;
constexpr int kAgents = 30;
constexpr float kHalf = 48;  // agents and boxes stay this far from the centre

int g_notifications = 0;

class CountingZone final : public Component {
 public:
  void OnTriggerEnter(Collider&) override { ++g_notifications; }
  void OnTriggerExit(Collider&) override { ++g_notifications; }
};

struct Level {
  std::unique_ptr<Engine> engine = std::make_unique<Engine>();
  std::vector<NavMeshAgent*> agents;
  std::mt19937 random{12345};

  Vec3 RandomPoint() {
    std::uniform_real_distribution<float> d(-kHalf, kHalf);
    return {d(random), 0, d(random)};
  }

  Level() {
    engine->Registry().Add<CountingZone>("CountingZone");
    GameObject& floor = engine->CreateObject("Floor");
    floor.transform().localPosition = {0, -0.5f, 0};
    floor.AddComponent<BoxCollider>().size = {100, 1, 100};
    for (int i = 0; i < kBoxes; ++i) {
      GameObject& box = engine->CreateObject("Box" + std::to_string(i));
      box.transform().localPosition = RandomPoint() + Vec3{0, 1, 0};
      box.transform().SetLocalEulerAngles({0, static_cast<float>(i * 37 % 90), 0});
      box.AddComponent<BoxCollider>().size = {1.5f, 2, 1.5f};
    }
    for (int i = 0; i < kZones; ++i) {
      GameObject& zone = engine->CreateObject("Zone" + std::to_string(i));
      zone.transform().localPosition = RandomPoint() + Vec3{0, 1, 0};
      BoxCollider& c = zone.AddComponent<BoxCollider>();
      c.isTrigger = true;
      c.size = {3, 2, 3};
      zone.AddComponent<CountingZone>();
    }
    for (int i = 0; i < kAgents; ++i) {
      GameObject& walker = engine->CreateObject("Agent" + std::to_string(i));
      walker.transform().localPosition = RandomPoint();
      CapsuleCollider& capsule = walker.AddComponent<CapsuleCollider>();
      capsule.center = {0, 1, 0};
      capsule.radius = 0.4f;
      NavMeshAgent& agent = walker.AddComponent<NavMeshAgent>();
      agent.radius = 0.4f;
      agents.push_back(&agent);
    }
  }

  void Retarget() {
    for (NavMeshAgent* a : agents)
      if (!a->hasPath()) a->SetDestination(RandomPoint());
  }
};

void PhysicsNavigationStep(benchmark::State& state) {
  Level level;
  NavigationWorld& navigation = level.engine->Service<NavigationWorld>();
  PhysicsWorld& physics = level.engine->Service<PhysicsWorld>();
  // Warm up: the mesh is built, every agent has a path and the crowd is under way.
  for (int i = 0; i < 100; ++i) {
    level.Retarget();
    navigation.FixedStep(0.02f);
    physics.FixedStep(0.02f);
  }
  g_notifications = 0;
  int64_t steps = 0;
  for (auto _ : state) {
    level.Retarget();
    navigation.FixedStep(0.02f);
    physics.FixedStep(0.02f);
    ++steps;
  }
  state.counters["notifications/step"] =
      benchmark::Counter(static_cast<double>(g_notifications) / static_cast<double>(steps));
  state.counters["hasMesh"] = navigation.HasMesh() ? 1 : 0;
}
BENCHMARK(PhysicsNavigationStep)->Unit(benchmark::kMicrosecond);

void NavMeshBuild(benchmark::State& state) {
  Level level;
  NavigationWorld& navigation = level.engine->Service<NavigationWorld>();
  for (auto _ : state) navigation.Build();
  state.counters["hasMesh"] = navigation.HasMesh() ? 1 : 0;
}
BENCHMARK(NavMeshBuild)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace cp

BENCHMARK_MAIN();
