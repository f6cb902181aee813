// Entering a level: the frame that tears the level selection down and starts "GamePlay" against
// the median of the gameplay frames that follow it, in the same run, for every level. The scene
// file's parsing happens in that frame too; it is timed on its own (SceneLoader::Load of the same
// scene in a fresh engine, before the run) and reported beside it, so that the part that is not
// parsing can be read off. The navigation mesh is baked on the first entry of a level in the
// process and loaded on the next ones: the first iteration bakes, the median is of entries that
// load it, as a level entered again or in a later run of the game does.
//   EnterGamePlay/<level>/0  headless: the engine's step alone
//   EnterGamePlay/<level>/1  with an offscreen 1280x720 renderer drawing every frame
// Counters (milliseconds): enter_ms (the entering frame), first_enter_ms (the first iteration's,
// which bakes the mesh unless an earlier argument's run baked the same one), parse_ms (reading the
// scene file), frame_ms (median gameplay frame), ratio = enter_ms / frame_ms and ratio_unparsed =
// (enter_ms - parse_ms) / frame_ms. Target: ratio at most 3. Run:
//   SDL_VIDEODRIVER=offscreen bench_EnterGamePlayBench
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/GameTypes.h"
#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/PlayerPrefs.h"
#include "platform/core/Scene.h"
#include "platform/present/Presenter.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/SceneManager.h"
#include "platform/storage/PrefStore.h"

namespace cp {
namespace {

using Clock = std::chrono::steady_clock;
constexpr double kFrame = 1.0 / 60.0;
constexpr int kGameplayFrames = 240;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

// One engine from the level selection into level `level`, as a player taps it; the times of the
// entering frame and of the median gameplay frame after it.
struct Entry {
  double enter = 0, frame = 0, parse = 0;
  bool ok = false;
};

// Reads the gameplay scene file for `level` in an engine of its own, cold as the run's will be
// (the asset cache holds what a scene reads once): the parsing part of the entering frame.
double ParseMs(int level) {
  Engine engine(Engine::Options{CHECKPOINT_SOURCE_ASSETS, nullptr, 1});
  RegisterGameTypes(engine.Registry());
  RegisterGameAssets(engine.Assets());
  PlayerPrefs::SetInt("CurrentLevel", level);
  std::vector<std::string> errors;
  const auto start = Clock::now();
  std::unique_ptr<Scene> parsed = SceneLoader::Load(engine, "GamePlay", errors);
  const double ms = Ms(Clock::now() - start);
  return parsed ? ms : -1;
}

Entry Enter(int level, bool draw, benchmark::State& state) {
  Entry out;
  out.parse = ParseMs(level);
  if (out.parse < 0) {
    state.SkipWithError("GamePlay did not load");
    return out;
  }
  Engine engine(Engine::Options{CHECKPOINT_SOURCE_ASSETS, nullptr, 1});
  RegisterGameTypes(engine.Registry());
  RegisterGameAssets(engine.Assets());
  std::unique_ptr<Presenter> presenter;
  if (draw) {
    Presenter::Options options;
    options.width = 1280;
    options.height = 720;
    options.hidden = options.offscreen = true;
    options.vsync = options.audio = false;
    std::string error;
    presenter = Presenter::Open(engine, options, error);
    if (!presenter) {
      state.SkipWithError(("no offscreen rendering: " + error).c_str());
      return out;
    }
  }
  auto finish = [&] {
    if (presenter) presenter->Finish();
  };
  PlayerPrefs::SetInt("CurrentLevel", level);
  if (!engine.Scenes().LoadNow("LevelSelection")) {
    state.SkipWithError("LevelSelection did not load");
    return out;
  }
  for (int i = 0; i < 30; ++i) engine.Step(kFrame);
  finish();
  // A load asked for between frames completes at the end of the next one, as after a tap.
  engine.Scenes().Request("GamePlay");
  auto start = Clock::now();
  engine.Step(kFrame);
  finish();
  out.enter = Ms(Clock::now() - start);
  if (engine.ActiveScene().name() != "GamePlay") {
    state.SkipWithError("GamePlay was not entered");
    return out;
  }
  std::vector<double> frames;
  for (int i = 0; i < kGameplayFrames; ++i) {
    start = Clock::now();
    engine.Step(kFrame);
    finish();
    frames.push_back(Ms(Clock::now() - start));
  }
  out.frame = Median(frames);
  out.ok = true;
  return out;
}

void EnterGamePlay(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  Debug::SetSink(nullptr);
  const int level = static_cast<int>(state.range(0));
  const bool draw = state.range(1) == 1;
  std::vector<double> enter, frame, parse;
  for (auto _ : state) {
    const Entry e = Enter(level, draw, state);
    if (!e.ok) return;
    enter.push_back(e.enter);
    frame.push_back(e.frame);
    parse.push_back(e.parse);
    state.SetIterationTime(e.enter / 1000.0);
  }
  const double en = Median(enter), fr = Median(frame), pa = Median(parse);
  state.counters["enter_ms"] = en;
  state.counters["first_enter_ms"] = enter.empty() ? 0 : enter.front();
  state.counters["parse_ms"] = pa;
  state.counters["frame_ms"] = fr;
  state.counters["ratio"] = fr > 0 ? en / fr : 0;
  state.counters["ratio_unparsed"] = fr > 0 ? std::max(en - pa, 0.0) / fr : 0;
  state.SetLabel(draw ? "drawn" : "headless");
}
BENCHMARK(EnterGamePlay)
    ->ArgsProduct({benchmark::CreateDenseRange(0, 9, 1), {0, 1}})
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace cp

BENCHMARK_MAIN();
