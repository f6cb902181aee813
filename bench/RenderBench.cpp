// Rendering benchmark: one frame of the gameplay scene at 1280×720 on this machine's GL
// (llvmpipe, Mesa's software renderer, where there is no GPU), from the engine's step through
// the 3D and UI passes until the GPU has finished. The game's own "GamePlay" scene is measured
// when it exists and loads; otherwise a stand-in of the same make (bench/scenes: three security
// lanes, a queue of twelve passengers, guards, bags, a dog, particles and the HUD with its task
// panel). Counters: draw calls per frame and which scene was drawn. Targets: at most 16 ms a
// frame (60 frames a second) and at most 300 draw calls.
// Run: SDL_VIDEODRIVER=offscreen bench_RenderBench --benchmark_repetitions=3
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "core/GameTypes.h"
#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/PlayerPrefs.h"
#include "platform/core/Scene.h"
#include "platform/present/Presenter.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/scene/SceneManager.h"
#include "platform/storage/PrefStore.h"

namespace cp {
namespace {

namespace fs = std::filesystem;

// An assets directory with the game's folders and the stand-in scene beside its own scenes.
fs::path MakeAssets() {
  const fs::path root = fs::temp_directory_path() / "checkpoint-render-bench";
  fs::remove_all(root);
  fs::create_directories(root / "scenes");
  const fs::path source = CHECKPOINT_SOURCE_ASSETS;
  for (const auto& entry : fs::directory_iterator(source))
    if (entry.is_directory() && entry.path().filename() != "scenes")
      fs::create_directory_symlink(entry.path(), root / entry.path().filename());
  for (const fs::path& dir : {source / "scenes", fs::path(CHECKPOINT_BENCH_SCENES)})
    for (const auto& entry : fs::directory_iterator(dir))
      fs::copy_file(entry.path(), root / "scenes" / entry.path().filename(),
                    fs::copy_options::overwrite_existing);
  return root;
}

// A hidden 1280x720 window without vsync or sound; nullptr (the benchmark skipped) without one.
std::unique_ptr<Presenter> OpenOffscreen(Engine& engine, benchmark::State& state) {
  Presenter::Options options;
  options.width = 1280;
  options.height = 720;
  options.hidden = options.offscreen = true;
  options.vsync = options.audio = false;
  std::string error;
  std::unique_ptr<Presenter> presenter = Presenter::Open(engine, options, error);
  if (!presenter) state.SkipWithError(("no offscreen rendering: " + error).c_str());
  return presenter;
}

void GamePlayFrame(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  Debug::SetSink(nullptr);
  const fs::path assets = MakeAssets();
  Engine engine(Engine::Options{assets, nullptr, 1});
  RegisterGameTypes(engine.Registry());
  std::unique_ptr<Presenter> presenter = OpenOffscreen(engine, state);
  if (!presenter) return;
  PlayerPrefs::SetInt("CurrentLevel", 0);
  const bool real =
      fs::exists(assets / "scenes/GamePlay.json") && engine.Scenes().LoadNow("GamePlay");
  if (!real && !engine.Scenes().LoadNow("GamePlayStandIn")) {
    state.SkipWithError("the stand-in scene did not load");
    return;
  }
  // Warm up: shaders, meshes, pictures and text reach the GPU in the first frames.
  for (int i = 0; i < 30; ++i) engine.Step(1.0 / 60.0);
  presenter->Finish();
  for (auto _ : state) {
    engine.Step(1.0 / 60.0);
    presenter->Finish();
  }
  state.counters["draw_calls"] = presenter->drawCalls();
  state.counters["real_gameplay_scene"] = real ? 1 : 0;
  state.SetLabel(presenter->RendererName());
}
BENCHMARK(GamePlayFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

// ---- Skinned characters against the old primitive ones ----------------------------------------
// The gameplay stand-in (bench/scenes: three lanes, twelve passengers, four guards and a dog, all
// in view) at 1280x720 with every character a skinned model posed by its animator (argument 1),
// and the same frame with the characters built from capsules and boxes as they were before the
// models (argument 0: the old prefabs, animator controllers and stand-in, kept in
// bench/primitive-people). Both crowds are animated, as in the game, so both redraw the shadow
// map every frame. Target: the skinned frame costs at most 1.3 times the other. The
// machine is shared, so compare medians of interleaved runs:
//   bench_RenderBench --benchmark_filter=Characters --benchmark_repetitions=5
//       --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true

// Replaces the people's prefabs and controllers in a copy of the assets by the primitive ones.
void UsePrimitivePeople(const fs::path& root) {
  const fs::path source = CHECKPOINT_SOURCE_ASSETS;
  const fs::path old = fs::path(CHECKPOINT_BENCH_SCENES).parent_path() / "primitive-people";
  for (const char* dir : {"prefabs", "animators"}) {
    fs::remove(root / dir);
    fs::copy(source / dir, root / dir, fs::copy_options::recursive);
  }
  fs::copy(old, root, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

// Active skinned renderers that draw a model file.
int SkinnedModels(const GameObject& object) {
  if (!object.activeInHierarchy()) return 0;
  int n = 0;
  if (const auto* r = object.GetComponent<SkinnedMeshRenderer>())
    n += r->mesh.kind == MeshRef::Kind::Model ? 1 : 0;
  for (const auto& child : object.children()) n += SkinnedModels(*child);
  return n;
}

void Characters(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  Debug::SetSink(nullptr);
  const bool skinned = state.range(0) == 1;
  const fs::path assets = MakeAssets();
  if (!skinned) UsePrimitivePeople(assets);
  Engine engine(Engine::Options{assets, nullptr, 1});
  RegisterGameTypes(engine.Registry());
  std::unique_ptr<Presenter> presenter = OpenOffscreen(engine, state);
  if (!presenter) return;
  if (!engine.Scenes().LoadNow("GamePlayStandIn")) {
    state.SkipWithError("the stand-in scene did not load");
    return;
  }
  for (int i = 0; i < 30; ++i) engine.Step(1.0 / 60.0);
  presenter->Finish();
  for (auto _ : state) {
    engine.Step(1.0 / 60.0);
    presenter->Finish();
  }
  int models = 0;
  for (const auto& root : engine.ActiveScene().roots()) models += SkinnedModels(*root);
  state.counters["draw_calls"] = presenter->drawCalls();
  state.counters["skinned_models"] = models;
  state.SetLabel(skinned ? "skinned models" : "primitive characters");
}
BENCHMARK(Characters)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

}  // namespace
}  // namespace cp

BENCHMARK_MAIN();
