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

#include "core/GameTypes.h"
#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/PlayerPrefs.h"
#include "platform/present/Presenter.h"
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

void GamePlayFrame(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  Debug::SetSink(nullptr);
  const fs::path assets = MakeAssets();
  Engine engine(Engine::Options{assets, nullptr, 1});
  RegisterGameTypes(engine.Registry());
  Presenter::Options options;
  options.width = 1280;
  options.height = 720;
  options.hidden = options.offscreen = true;
  options.vsync = options.audio = false;
  std::string error;
  std::unique_ptr<Presenter> presenter = Presenter::Open(engine, options, error);
  if (!presenter) {
    state.SkipWithError(("no offscreen rendering: " + error).c_str());
    return;
  }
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

}  // namespace
}  // namespace cp

BENCHMARK_MAIN();
