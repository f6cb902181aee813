// Loading scenes by name: the asynchronous switch at the end of a later frame, queued requests,
// failed loads, and what survives.
#include "platform/scene/SceneManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/TypeRegistry.h"
#include "support/EngineProbe.h"
#include "support/TempDir.h"

namespace cp::test {
namespace {

using ::testing::ElementsAre;

// Follows the switch between scenes frame by frame, on an engine whose assets are a temporary
// directory of small scene files. Probes write their lifecycle calls to a journal that Take
// returns and empties, so a Take just before a Frame narrows the next check to that frame. Tests
// request a load, step frames, then compare the journal, the active scene and the names
// onSceneChanged reported into changes_. CountFrames adds one to its probe each time it resumes
// and never ends by itself, so the number tells how many frames the routine has lived through.
Routine CountFrames(Ref<Probe> p) {
  for (;;) {
    co_await NextFrame();
    ++p->number;
  }
}

class SceneManagerTest : public EngineTest {
 protected:
  SceneManagerTest() {
    // An ofstream does not create directories; without this one each Write would fail silently and
    // the scenes would be missing.
    std::filesystem::create_directory(dir_.Path() / "scenes");
    // One probe per scene, named after the scene.
    for (const char* name : {"Splash", "MainMenu", "GamePlay"})
      Write(name, std::string(R"({"objects": [{"name": ")") + name +
                      R"(", "components": [{"type": "Probe"}]}]})");
    Write("Broken", R"({"objects": [{"name": "X", "components": [{"type": "Nope"}]}]})");
    engine_.reset();
    engine_ = MakeEngine(dir_.Path());
    // The callback belongs to this engine, so a test that makes another engine has to set it
    // again.
    engine_->Scenes().onSceneChanged = [this](const std::string& n) { changes_.push_back(n); };
  }
  // Takes the scene's name without directory or extension and replaces a file already there. The
  // stream is a temporary, closed at the end of the statement, so the file is complete before a
  // load can read it.
  void Write(const std::string& name, const std::string& json) {
    std::ofstream(dir_.Path() / "scenes" / (name + ".json")) << json;
  }

  // Scene files are read when they are loaded, not when the engine is made, so tests may add more
  // after the constructor.
  TempDir dir_;
  // Scene names in the order they were reported, those loaded with LoadNow included.
  std::vector<std::string> changes_;
};

TEST_F(SceneManagerTest, AsyncLoadSwitchesAtTheEndOfTheNextFrame) {
  ASSERT_TRUE(engine_->Scenes().LoadNow("Splash"));
  std::shared_ptr<AsyncOperation> op;
  // Only the first Update makes the request; later ones just note whether it is done. The lambda
  // holds `op` by reference, so `op` is declared outside it and lives through all the frames.
  ProbeAt("Splash").onUpdate = [&op](Probe& self) {
    if (!op) op = SceneManager::LoadSceneAsync("MainMenu");
    self.Note(op->done ? "done" : "loading");
  };
  // Drops the Awake and OnEnable that LoadNow caused.
  Take();
  Frame();
  // A request made during a frame is not due at the end of that same frame: Splash runs on and
  // nothing is torn down.
  EXPECT_THAT(Take(),
              ElementsAre("Splash.Start", "Splash.Update", "Splash.loading", "Splash.LateUpdate"));
  EXPECT_EQ(SceneManager::ActiveSceneName(), "Splash");
  Frame();
  // The old scene gets this whole frame, its Update still seeing the load unfinished. Only after
  // LateUpdate is it torn down and the new one woken, whose Start waits for the next frame.
  EXPECT_THAT(Take(), ElementsAre("Splash.Update", "Splash.loading", "Splash.LateUpdate",
                                  "Splash.OnDisable", "Splash.OnDestroy", "MainMenu.Awake",
                                  "MainMenu.OnEnable"));
  EXPECT_TRUE(op->done);
  EXPECT_FALSE(op->failed);
  EXPECT_EQ(SceneManager::ActiveSceneName(), "MainMenu");
  EXPECT_EQ(engine_->Find("Splash"), nullptr);
  Frame();
  EXPECT_THAT(Take(), ElementsAre("MainMenu.Start", "MainMenu.Update", "MainMenu.LateUpdate"));
  EXPECT_THAT(changes_, ElementsAre("Splash", "MainMenu"));
}

TEST_F(SceneManagerTest, TwoRequestsInOneFrameCompleteTogetherAndTheLastWins) {
  ASSERT_TRUE(engine_->Scenes().LoadNow("Splash"));
  Frame();
  // These requests are made between frames, so they are due at the end of the very next one,
  // unlike a request made inside Update.
  auto first = SceneManager::LoadSceneAsync("MainMenu");
  auto second = SceneManager::LoadSceneAsync("GamePlay");
  EXPECT_TRUE(engine_->Scenes().HasPending());
  Take();
  Frame();
  // The first operation counts as done although its scene is already gone again.
  EXPECT_TRUE(first->done);
  EXPECT_TRUE(second->done);
  EXPECT_EQ(SceneManager::ActiveSceneName(), "GamePlay");
  EXPECT_FALSE(engine_->Scenes().HasPending());
  // The menu on the way was built and torn down within the same end-of-frame step.
  EXPECT_THAT(Take(), ElementsAre("Splash.Update", "Splash.LateUpdate", "Splash.OnDisable",
                                  "Splash.OnDestroy", "MainMenu.Awake", "MainMenu.OnEnable",
                                  "MainMenu.OnDisable", "MainMenu.OnDestroy", "GamePlay.Awake",
                                  "GamePlay.OnEnable"));
  // Only the scene that stays is reported.
  EXPECT_THAT(changes_, ElementsAre("Splash", "GamePlay"));
  // More frames show that nothing left in the queue switches the scene later.
  Frames(3);
  EXPECT_EQ(SceneManager::ActiveSceneName(), "GamePlay");
}

TEST_F(SceneManagerTest, AChainOfLoadsRunsInRequestOrderAndNoSceneOnTheWayEverStarts) {
  // Two objects per scene, so each step's teardown shows both phases.
  for (const char* name : {"First", "Second", "Third"})
    Write(name, std::string(R"({"objects": [{"name": ")") + name +
                    R"(A", "components": [{"type": "Probe"}]}, {"name": ")" + name +
                    R"(B", "components": [{"type": "Probe"}]}]})");
  ASSERT_TRUE(engine_->Scenes().LoadNow("Splash"));
  Frame();
  std::vector<std::shared_ptr<AsyncOperation>> ops;
  // Neither the order the files were written in nor the alphabetical one, so only a queue served
  // in request order gives the journal below.
  for (const char* name : {"Second", "First", "Third"})
    ops.push_back(SceneManager::LoadSceneAsync(name));
  Take();
  Frame();
  for (const auto& op : ops) EXPECT_TRUE(op->done) << op->sceneName;
  EXPECT_EQ(SceneManager::ActiveSceneName(), "Third");
  // Building goes object by object, A's Awake and OnEnable before B's. Teardown goes phase by
  // phase: both objects are disabled before the first is destroyed.
  EXPECT_THAT(Take(),
              ElementsAre("Splash.Update", "Splash.LateUpdate", "Splash.OnDisable",
                          "Splash.OnDestroy",                                            //
                          "SecondA.Awake", "SecondA.OnEnable", "SecondB.Awake",          //
                          "SecondB.OnEnable", "SecondA.OnDisable", "SecondB.OnDisable",  //
                          "SecondA.OnDestroy", "SecondB.OnDestroy",                      //
                          "FirstA.Awake", "FirstA.OnEnable", "FirstB.Awake",             //
                          "FirstB.OnEnable", "FirstA.OnDisable", "FirstB.OnDisable",     //
                          "FirstA.OnDestroy", "FirstB.OnDestroy",                        //
                          "ThirdA.Awake", "ThirdA.OnEnable", "ThirdB.Awake", "ThirdB.OnEnable"));
  EXPECT_EQ(engine_->Find("SecondA"), nullptr);
  EXPECT_EQ(engine_->Find("FirstB"), nullptr);
  Frame();
  EXPECT_THAT(Take(), ElementsAre("ThirdA.Start", "ThirdB.Start", "ThirdA.Update", "ThirdB.Update",
                                  "ThirdA.LateUpdate", "ThirdB.LateUpdate"));
  EXPECT_THAT(changes_, ElementsAre("Splash", "Third"));
}

/// A probe that asks for the scene named in `text` when it is enabled.
class LoadingProbe final : public Probe {
 public:
  void OnEnable() override {
    // The base call keeps the OnEnable entry in the journal; the request follows while the chain
    // of loads is still running.
    Probe::OnEnable();
    SceneManager::LoadSceneAsync(text);
  }
  // Taking over Probe's description is what lets a scene file set `text` on this type.
  static void Describe(TypeBuilder<LoadingProbe>& t) { t.Base<Probe>(); }
};

TEST_F(SceneManagerTest, ALoadRequestedWhileAChainActivatesWaitsForTheNextFrame) {
  // The registry belongs to the engine, so the type is added to the current one, and before the
  // load that meets its name in Hop.json.
  engine_->Registry().Add<LoadingProbe>("LoadingProbe");
  Write("Hop", R"({"objects": [{"name": "Hop", "components": [
    {"type": "LoadingProbe", "text": "GamePlay"}]}]})");
  ASSERT_TRUE(engine_->Scenes().LoadNow("Splash"));
  Frame();
  SceneManager::LoadSceneAsync("Hop");
  SceneManager::LoadSceneAsync("MainMenu");
  Frame();
  // Hop asked for the game while it was enabled: that load queues behind the menu and is not
  // due in this step, so the menu stays for one full frame.
  EXPECT_EQ(SceneManager::ActiveSceneName(), "MainMenu");
  EXPECT_TRUE(engine_->Scenes().HasPending());
  Take();
  Frame();
  EXPECT_EQ(SceneManager::ActiveSceneName(), "GamePlay");
  // MainMenu starts and updates before it is torn down. Had the new request been served in the
  // earlier step, the menu would have gone without a Start.
  EXPECT_THAT(Take(), ElementsAre("MainMenu.Start", "MainMenu.Update", "MainMenu.LateUpdate",
                                  "MainMenu.OnDisable", "MainMenu.OnDestroy", "GamePlay.Awake",
                                  "GamePlay.OnEnable"));
  // Hop was only passed through and is not reported; MainMenu is, because it stayed for a frame.
  EXPECT_THAT(changes_, ElementsAre("Splash", "MainMenu", "GamePlay"));
}

TEST_F(SceneManagerTest, AFailedLoadInAChainKeepsTheSceneBeforeIt) {
  struct Case {
    std::vector<std::string> requests;
    std::string active;
  };
  const Case cases[] = {
      {{"Broken", "MainMenu"}, "MainMenu"},  // the chain goes on past the failure
      {{"MainMenu", "Broken"}, "MainMenu"},  // the scene passed through stays and starts
      {{"Broken"}, "Splash"},
  };
  for (const Case& c : cases) {
    // Each case gets a fresh engine, so no active scene, queued request or failure carries over
    // from the case before.
    engine_.reset();
    engine_ = MakeEngine(dir_.Path());
    changes_.clear();
    engine_->Scenes().onSceneChanged = [this](const std::string& n) { changes_.push_back(n); };
    ASSERT_TRUE(engine_->Scenes().LoadNow("Splash"));
    Frame();
    for (const std::string& r : c.requests) SceneManager::LoadSceneAsync(r);
    Frame();
    EXPECT_EQ(SceneManager::ActiveSceneName(), c.active) << c.requests.front();
    // A failed load is never reported, so the list grows past Splash only when another scene ended
    // up active.
    std::vector<std::string> expected{"Splash"};
    if (c.active != "Splash") expected.push_back(c.active);
    EXPECT_EQ(changes_, expected) << c.requests.front();
    Take();
    Frame();
    // Splash already had its Start in the frame before the requests, so only a newly loaded scene
    // is checked for one.
    if (c.active != "Splash") {
      EXPECT_THAT(Take(), ::testing::Contains(c.active + ".Start")) << c.requests.front();
    }
  }
}

TEST_F(SceneManagerTest, FailedLoadKeepsTheOldSceneAndSaysWhy) {
  ASSERT_TRUE(engine_->Scenes().LoadNow("Splash"));
  auto op = SceneManager::LoadSceneAsync("Broken");
  Frames(2);
  EXPECT_TRUE(op->failed);
  // A failed operation never becomes done; code that waits on `done` alone would wait forever and
  // has to look at `failed` too.
  EXPECT_FALSE(op->done);
  EXPECT_TRUE(engine_->Scenes().loadFailed);
  EXPECT_EQ(SceneManager::ActiveSceneName(), "Splash");
  EXPECT_NE(engine_->Find("Splash"), nullptr);
  EXPECT_TRUE(
      Debug::Contains("scenes/Broken.json: X: components[0]: unknown component type \"Nope\""));
}

TEST_F(SceneManagerTest, DontDestroyOnLoadObjectsSurviveWithTheirRoutines) {
  ASSERT_TRUE(engine_->Scenes().LoadNow("Splash"));
  GameObject& music = engine_->CreateObject("MusicPlayer");
  Probe& player = NewProbe("Speaker", &music);
  player.StartRoutine("count", CountFrames(&player));
  Probe& doomed = NewProbe("Doomed");
  doomed.StartRoutine("count", CountFrames(&doomed));
  DontDestroyOnLoad(player.gameObject());  // a child marks its whole top-level object
  // A Ref turns false when its object is destroyed, while the plain reference `doomed` would
  // dangle after the switch. The tests below therefore ask the Refs first.
  Ref<Probe> survivor = &player;
  Ref<Probe> gone = &doomed;
  Frame();
  SceneManager::LoadSceneAsync("MainMenu");
  Frames(2);
  ASSERT_EQ(SceneManager::ActiveSceneName(), "MainMenu");
  EXPECT_FALSE(gone);
  ASSERT_TRUE(survivor);
  // One count for each of the three frames: the first before the request, the second ending with
  // the switch, the third already in MainMenu.
  EXPECT_EQ(survivor->number, 3);
  EXPECT_EQ(engine_->Find("MusicPlayer/Speaker"), &player.gameObject());
  // The object has moved to the persistent scene together with its parent, so the path
  // MusicPlayer/Speaker still finds it.
  EXPECT_EQ(player.gameObject().scene(), &engine_->PersistentScene());
  // It was never disabled or destroyed, and keeps its frame calls and routines in the next scene.
  Take();
  Frames(2);
  EXPECT_EQ(survivor->number, 5);
  // In each phase the persistent object's call comes before those of the loaded scene.
  EXPECT_THAT(Take(), ElementsAre("Speaker.Update", "MainMenu.Update", "Speaker.LateUpdate",
                                  "MainMenu.LateUpdate", "Speaker.Update", "MainMenu.Update",
                                  "Speaker.LateUpdate", "MainMenu.LateUpdate"));
}

TEST_F(SceneManagerTest, TimeScaleSurvivesASceneLoad) {
  ASSERT_TRUE(engine_->Scenes().LoadNow("Splash"));
  // With the scale at zero the load must still complete, so the switch depends on frames and not
  // on scaled time.
  Time::SetTimeScale(0);
  SceneManager::LoadSceneAsync("MainMenu");
  Frames(2);
  EXPECT_EQ(SceneManager::ActiveSceneName(), "MainMenu");
  EXPECT_EQ(Time::timeScale(), 0);
}

}  // namespace
}  // namespace cp::test
