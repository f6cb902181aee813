// Engine benchmarks: the costs that grow with the size of a scene, measured on workloads that a
// general-purpose engine can run the same way, so that the figures compare directly.
//   SceneLoad        10,000 objects (10 x 9 x 110, one scripted component each) from a scene
//                    file through the scene loader, up to the end of activation
//   SceneFileParse   the same file through the JSON library alone: the floor under SceneLoad
//   SceneFileVsCode  the same scene from its file and the same tree built in code, each up to
//                    the end of activation, in one run: "file_vs_code" is the ratio of the two
//   FrameUpdate      one frame of 10,000 enabled components, each doing a float update
//   Routines         10,000 routines (100 components x 100) waiting 0.1 s in a loop, stepped
//                    600 frames of 1/60 s; each must fire exactly 100 times
//   EventListInvoke  100 runtime listeners, the list invoked 10,000 times
//   SceneMemory      resident memory that the 10,000-object scene adds to an empty engine, and
//                    the load's peak against it ("peak_vs_kept")
// Per-frame, per-call and memory figures are counters; wall time is measured only here, never
// in tests. Run: bench_EngineBench --benchmark_repetitions=3
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <time.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/EventList.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/TypeRegistry.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/SceneManager.h"
#include "platform/storage/PrefStore.h"

namespace cp {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kRoots = 10;
constexpr int kChildren = 9;         // per root
constexpr int kGrandchildren = 110;  // per child
constexpr int kSceneObjects = kRoots + kRoots * kChildren + kRoots * kChildren * kGrandchildren;
static_assert(kSceneObjects == 10000);
constexpr double kFrame = 1.0 / 60.0;

// The processor time this thread has used, in microseconds.
double ThreadCpuUs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

double MicrosecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

// ---- Components ------------------------------------------------------------------------------

// A scripted component of the kind levels are made of: three editor-set fields and a per-frame
// float update that reads the frame time.
class BenchMover final : public Component {
 public:
  float speed = 1;
  int count = 0;
  std::string label;
  float phase = 0;
  int updates = 0;

  void Update() override {
    phase += speed * Time::deltaTime();
    ++updates;
  }

  static void Describe(TypeBuilder<BenchMover>& t) {
    t.Field("speed", &BenchMover::speed)      // units per second, 1: how fast the phase grows
        .Field("count", &BenchMover::count)   // 0: a number the level designer sets
        .Field("label", &BenchMover::label);  // "": a display name
  }
};

// A component that only holds data (a marker, a reference list, a setting): it overrides no
// per-frame hook, so the frame should not pay for it.
class BenchStill final : public Component {
 public:
  float speed = 1;
  int count = 0;
  static void Describe(TypeBuilder<BenchStill>& t) {
    t.Field("speed", &BenchStill::speed).Field("count", &BenchStill::count);
  }
};

// Owns routines that each count their wake-ups in their own slot.
class BenchTicker final : public Component {
 public:
  Routine Tick(int* fired) {
    for (;;) {
      co_await Seconds(0.1f);
      ++*fired;
    }
  }
};

void RegisterBenchTypes(Engine& engine) {
  engine.Registry().Add<BenchMover>("BenchMover");
  engine.Registry().Add<BenchTicker>("BenchTicker");
  engine.Registry().Add<BenchStill>("BenchStill");
}

// ---- Scene files -----------------------------------------------------------------------------

std::string ObjectJson(const std::string& name, int index, const std::string& children) {
  std::ostringstream out;
  out << R"({"name": ")" << name << R"(", "components": [{"type": "BenchMover", "speed": )"
      << 0.5 + (index % 7) * 0.25 << R"(, "count": )" << index << R"(, "label": "Item )" << index
      << R"("}])";
  if (!children.empty()) out << R"(, "children": [)" << children << "]";
  out << "}";
  return out.str();
}

std::string BigSceneJson() {
  int index = 0;
  std::string roots;
  for (int r = 0; r < kRoots; ++r) {
    std::string children;
    for (int c = 0; c < kChildren; ++c) {
      std::string leaves;
      for (int g = 0; g < kGrandchildren; ++g) {
        if (g) leaves += ",\n";
        leaves += ObjectJson("Leaf" + std::to_string(g), index++, "");
      }
      if (c) children += ",\n";
      children += ObjectJson("Group" + std::to_string(c), index++, leaves);
    }
    if (r) roots += ",\n";
    roots += ObjectJson("Zone" + std::to_string(r), index++, children);
  }
  return "{\"objects\": [\n" + roots + "\n]}\n";
}

// An assets directory holding the 10,000-object scene "Big" and the empty scene "Empty", written
// once per run and removed at exit.
class BenchAssets {
 public:
  static const std::filesystem::path& Dir() {
    static BenchAssets assets;
    return assets.dir_;
  }

 private:
  BenchAssets() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "checkpoint-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed for " + pattern);
    dir_ = pattern;
    std::filesystem::create_directories(dir_ / "scenes");
    std::ofstream(dir_ / "scenes" / "Big.json") << BigSceneJson();
    std::ofstream(dir_ / "scenes" / "Empty.json") << "{\"objects\": []}\n";
  }
  ~BenchAssets() {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  std::filesystem::path dir_{};
};

std::unique_ptr<Engine> MakeEngine() {
  Engine::Options options;
  options.assetsDir = BenchAssets::Dir();
  options.randomSeed = 1;
  auto engine = std::make_unique<Engine>(std::move(options));
  RegisterBenchTypes(*engine);
  return engine;
}

// True if the big scene is active with every one of its components created and enabled.
bool BigSceneReady(Engine& engine) {
  return engine.ActiveScene().name() == "Big" &&
         engine.LiveComponentCount() == static_cast<size_t>(kSceneObjects);
}

// ---- Memory ----------------------------------------------------------------------------------

// A "VmRSS" or "VmHWM" figure of this process, in kB (0 if unavailable).
long StatusKb(const std::string& key) {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.compare(0, key.size() + 1, key + ":") == 0)
      return std::stol(line.substr(key.size() + 1));
  return 0;
}

// Gives freed heap pages back to the system so that resident memory shows what is still in use.
void TrimHeap() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

// Starts a new peak-memory measurement (VmHWM restarts from the current resident size).
bool ResetPeak() { return static_cast<bool>(std::ofstream("/proc/self/clear_refs") << "5"); }

// ---- Benchmarks ------------------------------------------------------------------------------

void BM_SceneLoad(benchmark::State& state) {
  auto engine = MakeEngine();
  double totalUs = 0;
  for (auto _ : state) {
    // The previous copy is torn down outside the measurement.
    engine->Scenes().LoadNow("Empty");
    const auto start = Clock::now();
    const bool loaded = engine->Scenes().LoadNow("Big");
    const double us = MicrosecondsSince(start);
    state.SetIterationTime(us / 1e6);
    totalUs += us;
    if (!loaded || !BigSceneReady(*engine)) {
      state.SkipWithError("the scene did not load with all of its components");
      break;
    }
  }
  state.counters["ms_per_load"] =
      benchmark::Counter(totalUs / 1000, benchmark::Counter::kAvgIterations);
  state.counters["objects"] = kSceneObjects;
}

// The tree of the big scene file, built in code the way a scene file would build it (names,
// hierarchy, one mover with its three fields each), ready to be activated.
std::unique_ptr<Scene> BigSceneInCode() {
  auto scene = std::make_unique<Scene>("Big");
  auto add = [&](const std::string& name, GameObject* parent, int index) -> GameObject& {
    GameObject& object = GameObject::Attach(std::make_unique<GameObject>(name), parent,
                                            parent ? nullptr : scene.get());
    auto& mover = object.AddComponent<BenchMover>();
    mover.speed = 0.5f + static_cast<float>(index % 7) * 0.25f;
    mover.count = index;
    mover.label = "Item " + std::to_string(index);
    return object;
  };
  // The file numbers an object's children before the object itself (BigSceneJson).
  constexpr int kPerGroup = kGrandchildren + 1;
  constexpr int kPerRoot = kChildren * kPerGroup + 1;
  for (int r = 0; r < kRoots; ++r) {
    GameObject& root = add("Zone" + std::to_string(r), nullptr, r * kPerRoot + kPerRoot - 1);
    for (int c = 0; c < kChildren; ++c) {
      const int first = r * kPerRoot + c * kPerGroup;
      GameObject& group = add("Group" + std::to_string(c), &root, first + kGrandchildren);
      for (int g = 0; g < kGrandchildren; ++g) add("Leaf" + std::to_string(g), &group, first + g);
    }
  }
  return scene;
}

// The big scene from its file against the same tree built in code, alternating in one run;
// both end with the scene active, every component created and enabled. A third side is the floor
// under the file: the JSON reader alone reading the same text into a handler that does nothing
// (tokens_ms), so tokens_vs_code says how much of the ratio the tokenising costs before a
// single object is made.
void BM_SceneFileVsCode(benchmark::State& state) {
  auto engine = MakeEngine();
  std::ifstream in(BenchAssets::Dir() / "scenes" / "Big.json", std::ios::binary);
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  double tokensUs = 0;
  // Wall time, and this thread's processor time, which a machine busy with other work disturbs
  // less. Each side is also split where the tree is complete: building it, and starting it
  // (activation up to the end of the first creation pass).
  double fileUs = 0, codeUs = 0, fileCpuUs = 0, codeCpuUs = 0;
  double fileStartCpuUs = 0, codeStartCpuUs = 0;
  for (auto _ : state) {
    engine->Scenes().LoadNow("Empty");
    auto start = Clock::now();
    double cpu = ThreadCpuUs();
    // What a load of the scene does (SceneManager::LoadNow), in its two steps.
    std::vector<std::string> errors;
    std::unique_ptr<Scene> scene = SceneLoader::Load(*engine, "Big", errors);
    const double built = ThreadCpuUs();
    if (scene) engine->ReplaceActiveScene(std::move(scene));
    const double now = ThreadCpuUs();
    fileStartCpuUs += now - built;
    fileCpuUs += now - cpu;
    fileUs += MicrosecondsSince(start);
    if (!errors.empty() || !BigSceneReady(*engine)) {
      state.SkipWithError("the scene did not load from its file");
      return;
    }
    engine->Scenes().LoadNow("Empty");
    start = Clock::now();
    cpu = ThreadCpuUs();
    std::unique_ptr<Scene> inCode = BigSceneInCode();
    const double codeBuilt = ThreadCpuUs();
    engine->ReplaceActiveScene(std::move(inCode));
    const double codeNow = ThreadCpuUs();
    codeStartCpuUs += codeNow - codeBuilt;
    codeCpuUs += codeNow - cpu;
    codeUs += MicrosecondsSince(start);
    if (!BigSceneReady(*engine)) {
      state.SkipWithError("the scene built in code did not start");
      return;
    }
    start = Clock::now();
    rapidjson::MemoryStream stream(text.data(), text.size());
    rapidjson::BaseReaderHandler<> nothing;
    rapidjson::Reader reader;
    const bool read = !reader.Parse<rapidjson::kParseFullPrecisionFlag>(stream, nothing).IsError();
    tokensUs += MicrosecondsSince(start);
    if (!read) {
      state.SkipWithError("the scene file is not JSON");
      return;
    }
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["file_ms"] = fileUs / n / 1000;
  state.counters["code_ms"] = codeUs / n / 1000;
  state.counters["file_vs_code"] = fileUs / codeUs;
  state.counters["file_vs_code_cpu"] = fileCpuUs / codeCpuUs;
  state.counters["tokens_ms"] = tokensUs / n / 1000;
  state.counters["tokens_vs_code"] = tokensUs / codeUs;
  state.counters["file_start_cpu_ms"] = fileStartCpuUs / n / 1000;
  state.counters["code_start_cpu_ms"] = codeStartCpuUs / n / 1000;
}

// The JSON library alone on the same file (parse and free), the floor under SceneLoad.
void BM_SceneFileParse(benchmark::State& state) {
  std::ifstream in(BenchAssets::Dir() / "scenes" / "Big.json", std::ios::binary);
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  double totalUs = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    {
      nlohmann::json doc = nlohmann::json::parse(text);
      benchmark::DoNotOptimize(doc);
    }
    const double us = MicrosecondsSince(start);
    state.SetIterationTime(us / 1e6);
    totalUs += us;
  }
  state.counters["ms_per_parse"] =
      benchmark::Counter(totalUs / 1000, benchmark::Counter::kAvgIterations);
  state.counters["file_MB"] = static_cast<double>(text.size()) / (1024 * 1024);
}

void BM_FrameUpdate(benchmark::State& state) {
  auto engine = MakeEngine();
  if (!engine->Scenes().LoadNow("Big") || !BigSceneReady(*engine)) {
    state.SkipWithError("the scene did not load");
    return;
  }
  engine->Step(kFrame);  // first-frame calls
  const auto start = Clock::now();
  for (auto _ : state) engine->Step(kFrame);
  const double totalUs = MicrosecondsSince(start);
  // Every mover has run once per frame.
  bool allRan = true;
  for (const char* path : {"Zone0/Group0/Leaf0", "Zone9/Group8/Leaf109", "Zone4"}) {
    const GameObject* object = engine->Find(path);
    const BenchMover* mover = object ? object->GetComponent<BenchMover>() : nullptr;
    allRan &= mover && mover->updates == static_cast<int>(state.iterations()) + 1;
  }
  if (!allRan) state.SkipWithError("a component missed its updates");
  state.counters["us_per_frame"] = benchmark::Counter(totalUs, benchmark::Counter::kAvgIterations);
  state.counters["components"] = static_cast<double>(engine->LiveComponentCount());
}

// The frame cost of 10,000 components that override no per-frame hook, against 10,000 that
// update, built the same way in one run: "idle_vs_updating" is the ratio of the two.
void BM_IdleComponents(benchmark::State& state) {
  constexpr int kComponents = 10'000;
  constexpr int kFrames = 200;
  auto frameUs = [](bool updating) {
    auto engine = MakeEngine();
    engine->Scenes().LoadNow("Empty");
    for (int i = 0; i < kComponents; ++i) {
      GameObject& object = engine->CreateObject("Item" + std::to_string(i));
      if (updating)
        object.AddComponent<BenchMover>();
      else
        object.AddComponent<BenchStill>();
    }
    engine->Step(kFrame);  // first-frame calls
    const auto start = Clock::now();
    for (int f = 0; f < kFrames; ++f) engine->Step(kFrame);
    return MicrosecondsSince(start) / kFrames;
  };
  double idleUs = 0, updatingUs = 0;
  for (auto _ : state) {
    idleUs += frameUs(false);
    updatingUs += frameUs(true);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["idle_us_per_frame"] = idleUs / n;
  state.counters["updating_us_per_frame"] = updatingUs / n;
  state.counters["idle_vs_updating"] = idleUs / updatingUs;
}

void BM_Routines(benchmark::State& state) {
  constexpr int kOwners = 100;
  constexpr int kPerOwner = 100;
  constexpr int kFrames = 600;
  double totalUs = 0;
  for (auto _ : state) {
    std::vector<int> fired(kOwners * kPerOwner, 0);  // outlives the engine and its routines
    auto engine = MakeEngine();
    for (int o = 0; o < kOwners; ++o) {
      auto& ticker = engine->CreateObject("Ticker" + std::to_string(o)).AddComponent<BenchTicker>();
      for (int k = 0; k < kPerOwner; ++k)
        ticker.StartRoutine("Tick", ticker.Tick(&fired[o * kPerOwner + k]));
    }
    const auto start = Clock::now();
    for (int f = 0; f < kFrames; ++f) engine->Step(kFrame);
    const double us = MicrosecondsSince(start);
    state.SetIterationTime(us / 1e6);
    totalUs += us;
    for (int n : fired)
      if (n != kFrames / 6) {
        state.SkipWithError(("a routine fired " + std::to_string(n) + " times, not 100").c_str());
        return;
      }
  }
  state.counters["us_per_frame"] =
      benchmark::Counter(totalUs / kFrames, benchmark::Counter::kAvgIterations);
  state.counters["routines"] = kOwners * kPerOwner;
}

void BM_EventListInvoke(benchmark::State& state) {
  constexpr int kListeners = 100;
  constexpr int kInvokes = 10000;
  auto engine = MakeEngine();
  EventList list;
  long long calls = 0;
  for (int i = 0; i < kListeners; ++i) list.AddListener([&calls] { ++calls; });
  const auto start = Clock::now();
  for (auto _ : state)
    for (int i = 0; i < kInvokes; ++i) list.Invoke();
  const double totalUs = MicrosecondsSince(start);
  const double perIteration = static_cast<double>(kListeners) * kInvokes;
  if (calls != static_cast<long long>(perIteration) * static_cast<long long>(state.iterations()))
    state.SkipWithError("a listener call was lost");
  state.counters["ns_per_call"] =
      benchmark::Counter(totalUs * 1000 / perIteration, benchmark::Counter::kAvgIterations);
}

void BM_SceneMemory(benchmark::State& state) {
  for (auto _ : state) {
    auto engine = MakeEngine();
    engine->Scenes().LoadNow("Empty");
    TrimHeap();
    const long emptyKb = StatusKb("VmRSS");
    const bool peakReset = ResetPeak();
    const bool loaded = engine->Scenes().LoadNow("Big");
    engine->Step(kFrame);  // first-frame calls: the scene as it plays
    const long peakKb = StatusKb("VmHWM");
    // What the scene keeps, without the freed scene-file data the heap still holds.
    TrimHeap();
    const long loadedKb = StatusKb("VmRSS");
    if (!loaded || !BigSceneReady(*engine)) {
      state.SkipWithError("the scene did not load");
      return;
    }
    if (emptyKb == 0 || !peakReset) {
      state.SkipWithError("/proc/self/status or /proc/self/clear_refs is not available");
      return;
    }
    state.counters["rss_growth_MB"] = static_cast<double>(loadedKb - emptyKb) / 1024;
    state.counters["peak_growth_MB"] = static_cast<double>(peakKb - emptyKb) / 1024;
    state.counters["peak_vs_kept"] =
        static_cast<double>(peakKb - emptyKb) / static_cast<double>(loadedKb - emptyKb);
    state.PauseTiming();
    engine.reset();
    TrimHeap();
    state.ResumeTiming();
  }
}

BENCHMARK(BM_SceneMemory)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SceneLoad)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SceneFileParse)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SceneFileVsCode)->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameUpdate)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IdleComponents)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Routines)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EventListInvoke)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace cp

BENCHMARK_MAIN();
