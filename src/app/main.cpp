// The executable: reads the command line, opens the saved store in the data directory, starts
// the first scene and runs the frame loop: headless at a fixed step, in a window in real time,
// or offscreen for one screenshot.
#include <unistd.h>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <nlohmann/json.hpp>
#include <optional>
#include <thread>

#include "action/HealthSteps.h"
#include "app/BrowserLoop.h"
#include "app/CommandLine.h"
#include "core/GameTypes.h"
#include "core/LevelIndex.h"
#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/EngineService.h"
#include "platform/core/PlayerPrefs.h"
#include "platform/core/Scene.h"
#include "platform/navigation/NavMeshCache.h"
#include "platform/packages/AnalyticsService.h"
#include "platform/present/AssetContentCheck.h"
#include "platform/present/Presenter.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/SceneManager.h"
#include "platform/storage/AssetDatabase.h"
#include "platform/storage/DataDir.h"
#include "platform/storage/PrefStore.h"
#include "tooling/SoakBot.h"
#include "tooling/WalkthroughDriver.h"

namespace {

constexpr const char* kFirstScene = cp::WalkthroughDriver::kFirstScene;
constexpr double kStep = 1.0 / 60.0;
// SIGTERM and SIGINT end every kind of run: the frame loops and the walkthrough driver look at
// g_stopSignal before every frame and leave through the store's commit. While a scene file is
// read and built no frame runs, so then the store has been committed just before and the
// handler ends the process at once.
volatile std::sig_atomic_t g_stopSignal = 0;
volatile std::sig_atomic_t g_exitOnSignal = 0;

void OnStopSignal(int signal) {
  g_stopSignal = signal;
  if (g_exitOnSignal) ::_exit(128 + signal);
}

bool StopRequested() { return g_stopSignal != 0; }

// The status of a run that ended: a stopped one reports its signal as a shell does.
int Finish(int status) {
  cp::PlayerPrefs::Save();
  return g_stopSignal ? 128 + g_stopSignal : status;
}

// Messages name files and keys from outside: escaped as the debug log escapes its lines.
int Fail(const std::string& message) {
  std::cerr << "checkpoint: " << cp::Debug::Escape(message) << "\n";
  return 2;
}

std::filesystem::path FindAssets(const cp::CommandLine& cl, const char* argv0) {
  namespace fs = std::filesystem;
  if (cl.assetsDir) return *cl.assetsDir;
  if (const char* env = std::getenv("CHECKPOINT_ASSETS"); env && *env) return env;
  std::error_code ec;
  fs::path exe = fs::canonical("/proc/self/exe", ec);
  if (ec) exe = fs::absolute(argv0, ec);
  for (fs::path candidate :
       {exe.parent_path() / "assets", exe.parent_path().parent_path() / "assets"})
    if (fs::is_directory(candidate / "scenes", ec)) return candidate;
  return CHECKPOINT_SOURCE_ASSETS;
}

int Validate(const std::filesystem::path& assets) {
  cp::Engine engine(cp::Engine::Options{assets, nullptr, 1});
  cp::RegisterGameTypes(engine.Registry());
  cp::RegisterGameAssets(engine.Assets());
  int files = 0;
  std::vector<std::string> errors = cp::SceneLoader::ValidateAll(engine, &files);
  // Every picture, model and sound those files refer to, decoded as play would decode it.
  for (std::string& line : cp::AssetContentCheck::Run(engine.Assets()))
    errors.push_back(std::move(line));
  for (const std::string& e : errors) std::cerr << cp::Debug::Escape(e) << "\n";
  if (files == 0) return Fail("no scenes or prefabs found under " + assets.string());
  if (!errors.empty()) {
    std::cerr << "checkpoint: " << errors.size() << " error(s) in " << files << " file(s)\n";
    return 2;
  }
  std::cout << "validated " << files
            << " scene and prefab file(s) and the pictures, models and sounds they use: no "
               "errors\n";
  return 0;
}

// How large the 3D world is drawn, as a fraction of the window: --render-scale, else
// "renderScale" in settings/display.json, else full size. A bad value in the file is said once
// and drawn at full size.
float RenderScale(const cp::CommandLine& cl, cp::Engine& engine) {
  if (cl.renderScale) return static_cast<float>(*cl.renderScale);
  static bool said = false;  // screenshots of a walkthrough ask again for each picture
  auto fullSize = [](const std::string& why) {
    if (!said) cp::Debug::Log("Render: " + why + "; the world is drawn at full size");
    said = true;
    return 1.0f;
  };
  std::string error;
  const nlohmann::json* display = engine.Assets().Settings("display", error);
  if (!display)
    return std::filesystem::exists(engine.Assets().Root() / "settings/display.json")
               ? fullSize(error)
               : 1.0f;
  const auto it = display->find("renderScale");
  if (it == display->end()) return 1.0f;
  if (!it->is_number() || it->get<double>() < cp::Presenter::kMinRenderScale ||
      it->get<double>() > 1)
    return fullSize("renderScale in settings/display.json must be a number from 0.25 to 1, not " +
                    it->dump());
  return it->get<float>();
}

// Steps at the fixed rate until `after` seconds have passed, then renders the next frame and
// writes it to `file`.
int Screenshot(cp::Engine& engine, cp::Presenter& presenter, const std::string& file,
               double after) {
  after += engine.Clock().realTime;
  while (engine.Clock().realTime + 1e-9 < after && !engine.QuitRequested() && !g_stopSignal) {
    engine.Step(kStep);
    if (engine.Scenes().loadFailed) return Fail("a scene failed to load; see the lines above");
  }
  if (g_stopSignal) return 0;
  engine.Step(kStep);
  std::string error;
  if (!presenter.SaveScreenshot(file, error)) return Fail(error);
  std::cout << "screenshot: " << cp::Debug::Escape(file) << " (" << presenter.RendererName() << ", "
            << presenter.drawCalls() << " draw calls)" << std::endl;
  return 0;
}

// Real time in a window: one frame per display refresh (at most 60 a second), nothing while the
// app is in the background.
int Windowed(cp::Engine& engine, cp::Presenter& presenter, std::optional<double> seconds) {
  using Clock = std::chrono::steady_clock;
  if (seconds) *seconds += engine.Clock().realTime;
  auto last = Clock::now();
  while (!engine.QuitRequested() && !g_stopSignal) {
    if (presenter.Pump().quit) break;
    if (presenter.paused()) {
      presenter.WaitForEvent(100);
      last = Clock::now();
      continue;
    }
    if (seconds && engine.Clock().realTime + 1e-9 >= *seconds) break;
    const auto start = Clock::now();
    engine.Step(std::chrono::duration<double>(start - last).count());
    last = start;
    if (engine.Scenes().loadFailed) return Fail("a scene failed to load; see the lines above");
    presenter.Swap();
    std::this_thread::sleep_until(start + std::chrono::microseconds(16000));
  }
  return engine.ExitCode();
}

// With --stop-at-frame N: once frame N has ended (its preferences committed), the process stops
// itself, so that a test can kill it at exactly that point of the game, as a crash would.
class StopAtFrame final : public cp::EngineService {
 public:
  StopAtFrame(cp::Engine& engine, long long frame) : engine_(engine), frame_(frame) {}
  StopAtFrame(const StopAtFrame&) = delete;
  StopAtFrame& operator=(const StopAtFrame&) = delete;
  ~StopAtFrame() override { engine_.RemoveService(this); }
  void Render() override {
    if (static_cast<long long>(engine_.Clock().frameCount) != frame_) return;
    // The frame's commit is written off the frame: it is on disk before the stop.
    engine_.Prefs().Flush();
    std::cout.flush();
    std::cerr.flush();
    ::raise(SIGSTOP);
  }

 private:
  cp::Engine& engine_;
  long long frame_;
};

}  // namespace

int main(int argc, char** argv) {
  std::string error;
  std::optional<cp::CommandLine> parsed = cp::CommandLine::Parse(argc, argv, error);
  if (!parsed) return Fail(error);
  const cp::CommandLine& cl = *parsed;
  if (cl.help) {
    std::cout << cp::CommandLine::Usage();
    return 0;
  }
  const std::filesystem::path assets = FindAssets(cl, argv[0]);
  if (!std::filesystem::is_directory(assets))
    return Fail("the assets directory " + assets.string() + " does not exist");
  if (cl.validate) return Validate(assets);
  // A malformed walkthrough is bad input: refused before anything starts.
  std::optional<cp::WalkthroughDriver::Script> walkthrough;
  if (cl.walkthrough) {
    walkthrough = cp::WalkthroughDriver::Load(*cl.walkthrough, error, cp::kLevelCount);
    if (!walkthrough) return Fail(error);
  }

  const std::filesystem::path dataDir = cp::DataDir::Resolve(cl.dataDir);
  if (!cp::DataDir::EnsureWritable(dataDir, error)) return Fail(error);

  cp::Debug::SetSink([](const std::string& line) { std::cerr << line << "\n"; });
  auto store = std::make_unique<cp::PrefStore>(
      dataDir / "prefs.json", [](const std::string& line) { cp::Debug::Log(line); });
  // The analytics log lives beside the preferences for the whole run.
  cp::AnalyticsService::SetDataDirectory(dataDir);
  // Navigation meshes baked in one run are loaded by the next, until the colliders change.
  cp::NavMeshCache::SetDirectory(dataDir / "navmesh");
  cp::Engine engine(cp::Engine::Options{assets, std::move(store),
                                        walkthrough ? walkthrough->seed : cl.soak.value_or(0)});
  cp::RegisterGameTypes(engine.Registry());
  cp::RegisterGameAssets(engine.Assets());
  engine.Scenes().onSceneChanged = [](const std::string& name) {
    std::cout << "Scene: " << cp::Debug::Escape(name) << std::endl;
  };

  std::signal(SIGINT, OnStopSignal);
  std::signal(SIGTERM, OnStopSignal);
  engine.Scenes().onLoading = [](bool loading) {
    if (loading) cp::PlayerPrefs::Save();
    g_exitOnSignal = loading;
    if (loading && g_stopSignal) ::_exit(128 + g_stopSignal);
  };
  std::optional<StopAtFrame> stopAtFrame;
  if (cl.stopAtFrame) engine.AddService(&stopAtFrame.emplace(engine, *cl.stopAtFrame));

  // A walkthrough plays headless at its fixed step, from the scene its file names. With --shots
  // an offscreen renderer draws the frames its screenshot steps ask for, and only those.
  if (walkthrough) {
    cp::WalkthroughDriver driver(engine, *walkthrough, std::cout);
    driver.readHealth = cp::HealthSteps::HealthOf;
    driver.stopRequested = StopRequested;
    std::unique_ptr<cp::Presenter> shooter;
    if (cl.shots) {
      std::error_code ec;
      std::filesystem::create_directories(*cl.shots, ec);
      if (ec) return Fail("cannot make the screenshot folder " + *cl.shots + ": " + ec.message());
      cp::Presenter::Options options;
      options.hidden = options.offscreen = true;
      options.vsync = options.audio = options.drawEachFrame = false;
      shooter = cp::Presenter::Open(engine, options, error);
      if (!shooter) return Fail("cannot render screenshots: " + error);
      driver.takeScreenshot = [&](const std::string& name, std::string& why) {
        const std::filesystem::path file = std::filesystem::path(*cl.shots) / (name + ".png");
        // The walkthrough's own settings are in place by now.
        shooter->SetRenderScale(RenderScale(cl, engine));
        shooter->Draw();
        if (!shooter->SaveScreenshot(file, why)) return false;
        std::cout << "screenshot: " << cp::Debug::Escape(file.string()) << std::endl;
        return true;
      };
    }
    return Finish(driver.Run());
  }

  // A soak plays headless at the fixed step, touring every scene from the splash on.
  if (cl.soak) {
    cp::SoakBot bot(engine, {cl.seconds.value_or(60), *cl.soak, [] { return g_stopSignal != 0; }},
                    std::cout);
    const int soaked = bot.Run();
    cp::PlayerPrefs::Save();
    return soaked;
  }

  // The window comes before the first scene, so that sound and screen size are there from its
  // first frame.
  std::unique_ptr<cp::Presenter> presenter;
  if (!cl.headless || cl.screenshot) {
    cp::Presenter::Options options;
    options.hidden = options.offscreen = cl.screenshot.has_value();
    options.vsync = options.audio = !cl.screenshot;
    options.renderScale = RenderScale(cl, engine);
    presenter = cp::Presenter::Open(engine, options, error);
    if (!presenter && cl.screenshot) return Fail("cannot render a screenshot: " + error);
    if (!presenter)
      return Fail("cannot open a window: " + error + "; run with --headless to play without one");
  }

  std::string first = kFirstScene;
  if (cl.scene) first = *cl.scene;
  if (cl.level) {
    cp::PlayerPrefs::SetInt("CurrentLevel", *cl.level);
    first = "GamePlay";
  }
  // A scene started out of turn comes after a moment of splash, which starts the services that
  // live for the whole run (adverts, analytics, music), as they are on a device; a walkthrough
  // starts its scene the same way.
  std::string failed;
  if (!cp::WalkthroughDriver::StartScene(engine, first, failed, StopRequested))
    return g_stopSignal ? Finish(0) : Fail("could not start scene \"" + failed + "\"");
  // --seconds and --after count from the start of the scene asked for.
  const double started = engine.Clock().realTime;

  int status = 0;
  if (cl.screenshot) {
    status = Screenshot(engine, *presenter, *cl.screenshot, cl.after.value_or(0.0));
  } else if (presenter) {
#if defined(__EMSCRIPTEN__)
    cp::BrowserLoop::Run(engine, *presenter, dataDir / "prefs.json");  // the page's frame loop
#endif
    status = Windowed(engine, *presenter, cl.seconds);
  } else {
    while (!engine.QuitRequested() && !g_stopSignal) {
      if (cl.seconds && engine.Clock().realTime - started + 1e-9 >= *cl.seconds) break;
      engine.Step(kStep);
      if (engine.Scenes().loadFailed) return Fail("a scene failed to load; see the lines above");
    }
    status = engine.ExitCode();
  }
  // Whatever the way out, the player's progress is on disk before the process ends.
  return Finish(status);
}
