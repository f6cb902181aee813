// Rendering benchmark: one frame of the gameplay scene at 1280×720 on this machine's GL
// (llvmpipe, Mesa's software renderer, where there is no GPU), from the engine's step through
// the 3D and UI passes until the GPU has finished. The game's own "GamePlay" scene is measured
// when it exists and loads; otherwise a stand-in of the same make (bench/scenes: three security
// lanes, a queue of twelve passengers, guards, bags, a dog, particles and the HUD with its task
// panel). Counters: draw calls per frame and which scene was drawn. Targets: at most 16 ms a
// frame (60 frames a second) and at most 300 draw calls.
// Run: SDL_VIDEODRIVER=offscreen bench_RenderBench --benchmark_repetitions=3
#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/GameTypes.h"
#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/PlayerPrefs.h"
#include "platform/core/Scene.h"
#include "platform/present/GlProgram.h"
#include "platform/present/GpuCache.h"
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

// The game's engine, its types registered, over a fresh copy of the assets (changed first by
// `prepare` when given), with a hidden window; `presenter` is null (the benchmark skipped)
// without one. Logging is off, so that the log costs nothing in the measured frames.
struct OffscreenGame {
  explicit OffscreenGame(benchmark::State& state, void (*prepare)(const fs::path&) = nullptr)
      : assets(QuietAssets(prepare)), engine(Engine::Options{assets, nullptr, 1}) {
    RegisterGameTypes(engine.Registry());
    presenter = OpenOffscreen(engine, state);
  }
  static fs::path QuietAssets(void (*prepare)(const fs::path&)) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    Debug::SetSink(nullptr);
    fs::path root = MakeAssets();
    if (prepare) prepare(root);
    return root;
  }

  fs::path assets;
  Engine engine;
  std::unique_ptr<Presenter> presenter;  // destroyed before the engine it draws
};

// Starts the game's first level, or the stand-in when the game's scene is missing; `real` says
// which. False (the benchmark skipped) when neither loads.
bool StartGamePlay(Engine& engine, const fs::path& assets, benchmark::State& state, bool& real) {
  RegisterGameAssets(engine.Assets());
  PlayerPrefs::SetInt("CurrentLevel", 0);
  real = fs::exists(assets / "scenes/GamePlay.json") && engine.Scenes().LoadNow("GamePlay");
  if (!real && !engine.Scenes().LoadNow("GamePlayStandIn")) {
    state.SkipWithError("the stand-in scene did not load");
    return false;
  }
  // Warm up: shaders, meshes, pictures and text reach the GPU in the first frames.
  for (int i = 0; i < 30; ++i) engine.Step(1.0 / 60.0);
  return true;
}

void GamePlayFrame(benchmark::State& state) {
  OffscreenGame game(state);
  if (!game.presenter) return;
  Engine& engine = game.engine;
  Presenter* presenter = game.presenter.get();
  const fs::path& assets = game.assets;
  bool real = false;
  if (!StartGamePlay(engine, assets, state, real)) return;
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

// ---- The gameplay frame against one full-screen textured quad ----------------------------------
// What a frame costs in units of the cheapest full-screen pass there is: one quad over the whole
// 1280x720 window sampling a picture, no blending, no depth. On a software renderer the pixels
// are the cost, so the ratio says how much shading and overdraw a frame holds (target: at most
// 2.5). Frames and quad passes alternate in one run, so a busy machine slows both alike. The
// argument is the render scale in percent (the 3D drawn at that fraction of the window, then
// scaled up; the UI at full size). Counters: medians of the frame and of the quad pass in
// milliseconds, their ratio and the frames a second the median frame allows; cpu_ms is the
// processor time of a frame summed over all the process's threads (the game's and the software
// renderer's), which a busy machine does not inflate: two free cores draw a frame in at least
// half of it. For two cores:
//   taskset -c 0,1 bench_RenderBench --benchmark_filter=FrameAgainstQuad

// One full-screen quad sampling a 256x256 picture, through the UI's shader.
class QuadPass {
 public:
  bool Init(std::string& error) {
    if (!program_.Build(GlProgram::kUiVertex, GlProgram::kUiFragment, error, "#define TEXTURED\n"))
      return false;
    Image2D picture;
    picture.width = picture.height = 256;
    picture.rgba.resize(256 * 256 * 4);
    for (size_t i = 0; i < picture.rgba.size(); ++i)
      picture.rgba[i] = static_cast<uint8_t>((i * 2654435761u) >> 24);
    texture_ = GpuCache::Upload(picture, false);
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const GLsizei stride = 8 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(2 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(4 * sizeof(float)));
    glBindVertexArray(0);
    return true;
  }
  ~QuadPass() {
    glDeleteBuffers(1, &vbo_);
    glDeleteVertexArrays(1, &vao_);
    glDeleteTextures(1, &texture_);
  }
  void Draw(int width, int height) {
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    const float v[] = {0, 0, 0, 1, 1, 1, 1, 1, w, 0, 1, 1, 1, 1, 1, 1, w, h, 1, 0, 1, 1, 1, 1,
                       0, 0, 0, 1, 1, 1, 1, 1, w, h, 1, 0, 1, 1, 1, 1, 0, h, 0, 0, 1, 1, 1, 1};
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    program_.Use();
    glUniform2f(program_.Uniform("uScreen"), w, h);
    glUniform1i(program_.Uniform("uTex"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, sizeof v, v, GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, 6);
    glBindVertexArray(0);
  }

 private:
  GlProgram program_;
  unsigned vao_ = 0, vbo_ = 0, texture_ = 0;
};

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
  return v[v.size() / 2];
}

void FrameAgainstQuad(benchmark::State& state) {
  OffscreenGame game(state);
  if (!game.presenter) return;
  Engine& engine = game.engine;
  Presenter* presenter = game.presenter.get();
  const fs::path& assets = game.assets;
  presenter->SetRenderScale(static_cast<float>(state.range(0)) / 100.0f);
  QuadPass quad;
  std::string error;
  if (!quad.Init(error)) {
    state.SkipWithError(("the quad pass cannot start: " + error).c_str());
    return;
  }
  bool real = false;
  if (!StartGamePlay(engine, assets, state, real)) return;
  quad.Draw(1280, 720);
  presenter->Finish();
  using Clock = std::chrono::steady_clock;
  auto ms = [](Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); };
  auto cpuMs = [] {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
  };
  std::vector<double> frames, quads, cpu;
  for (auto _ : state) {
    const double c0 = cpuMs();
    const Clock::time_point t0 = Clock::now();
    engine.Step(1.0 / 60.0);
    presenter->Finish();
    const Clock::time_point t1 = Clock::now();
    cpu.push_back(cpuMs() - c0);
    quad.Draw(1280, 720);
    presenter->Finish();
    const Clock::time_point t2 = Clock::now();
    frames.push_back(ms(t1 - t0));
    quads.push_back(ms(t2 - t1));
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
  }
  const double frame = Median(frames), pass = Median(quads);
  state.counters["frame_ms"] = frame;
  state.counters["quad_ms"] = pass;
  state.counters["frame_per_quad"] = pass > 0 ? frame / pass : 0;
  state.counters["fps"] = frame > 0 ? 1000.0 / frame : 0;
  state.counters["cpu_ms"] = Median(cpu);
  state.counters["draw_calls"] = presenter->drawCalls();
  state.counters["real_gameplay_scene"] = real ? 1 : 0;
  state.SetLabel("render scale " + std::to_string(state.range(0)) + "%");
}
BENCHMARK(FrameAgainstQuad)
    ->Arg(100)
    ->Arg(75)
    ->Arg(50)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0)
    ->UseManualTime();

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
  const bool skinned = state.range(0) == 1;
  OffscreenGame game(state, skinned ? nullptr : UsePrimitivePeople);
  if (!game.presenter) return;
  Engine& engine = game.engine;
  Presenter* presenter = game.presenter.get();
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
