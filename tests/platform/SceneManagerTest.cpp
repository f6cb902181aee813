// Loading scenes by name: the asynchronous switch at the end of a later frame, queued requests,
// failed loads, and what survives.
#include "platform/SceneManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "support/EngineProbe.h"
#include "support/TempDir.h"

namespace cp::test {
namespace {

using ::testing::ElementsAre;

// Adds one for each frame stepped after the start and never returns, so it ends only when its
// probe is destroyed.
Routine CountFrames(Ref<Probe> p) {
  for (;;) {
    co_await NextFrame();
    ++p->number;
  }
}

class SceneManagerTest : public EngineTest {
 protected:
  SceneManagerTest() {
    // An output file stream does not create folders, so without this the scene files would
    // silently not be written.
    std::filesystem::create_directory(dir_.Path() / "scenes");
    // One probe per scene, named after the scene.
    for (const char* name : {"Splash", "MainMenu", "GamePlay"})
      Write(name, std::string(R"({"objects": [{"name": ")") + name +
                      R"(", "components": [{"type": "Probe"}]}]})");
    // The JSON itself is well formed; loading fails on the component type, which is not
    // registered.
    Write("Broken", R"({"objects": [{"name": "X", "components": [{"type": "Nope"}]}]})");
    // Assigning alone would build the new engine while the old one still lives, as the right-hand
    // side is evaluated first. A new one is needed to read scenes from this test's folder.
    engine_.reset();
    engine_ = MakeEngine(dir_.Path());
    engine_->Scenes().onSceneChanged = [this](const std::string& n) { changes_.push_back(n); };
  }
  void Write(const std::string& name, const std::string& json) {
    std::ofstream(dir_.Path() / "scenes" / (name + ".json")) << json;
  }

  TempDir dir_;
  std::vector<std::string> changes_;
};

TEST_F(SceneManagerTest, AsyncLoadSwitchesAtTheEndOfTheNextFrame) {
  ASSERT_TRUE(engine_->Scenes().LoadNow("Splash"));
  std::shared_ptr<AsyncOperation> op;
  // The request is made inside the first Update, and the null check keeps later Updates from
  // asking again.
  ProbeAt("Splash").onUpdate = [&op](Probe& self) {
    if (!op) op = SceneManager::LoadSceneAsync("MainMenu");
    self.Note(op->done ? "done" : "loading");
  };
  // Drops the marks made by LoadNow, so that the lists below begin with the first frame.
  Take();
  Frame();
  EXPECT_THAT(Take(),
              ElementsAre("Splash.Start", "Splash.Update", "Splash.loading", "Splash.LateUpdate"));
  EXPECT_EQ(SceneManager::ActiveSceneName(), "Splash");
  Frame();
  // The old scene gets its whole frame, LateUpdate included, and is torn down before the new one
  // wakes. The new scene's Start waits for the following frame.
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

TEST_F(SceneManagerTest, TwoRequestsInOneFrameAreQueuedAndTheLastWins) {
  ASSERT_TRUE(engine_->Scenes().LoadNow("Splash"));
  Frame();
  auto first = SceneManager::LoadSceneAsync("MainMenu");
  auto second = SceneManager::LoadSceneAsync("GamePlay");
  EXPECT_TRUE(engine_->Scenes().HasPending());
  // One request is served per frame, in order, so MainMenu is really loaded and then replaced; the
  // first request is not dropped in favour of the second.
  Frame();
  EXPECT_TRUE(first->done);
  EXPECT_FALSE(second->done);
  EXPECT_EQ(SceneManager::ActiveSceneName(), "MainMenu");
  Frame();
  EXPECT_TRUE(second->done);
  EXPECT_EQ(SceneManager::ActiveSceneName(), "GamePlay");
  EXPECT_FALSE(engine_->Scenes().HasPending());
  EXPECT_THAT(changes_, ElementsAre("Splash", "MainMenu", "GamePlay"));
  Frames(3);
  EXPECT_EQ(SceneManager::ActiveSceneName(), "GamePlay");
}

TEST_F(SceneManagerTest, FailedLoadKeepsTheOldSceneAndSaysWhy) {
  ASSERT_TRUE(engine_->Scenes().LoadNow("Splash"));
  auto op = SceneManager::LoadSceneAsync("Broken");
  Frames(2);
  EXPECT_TRUE(op->failed);
  // A failed load never sets `done`, so code waiting for the end of a load has to look at `failed`
  // as well.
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
  // These references do not keep their probes alive: after the switch `gone` tests false, which is
  // why `doomed` itself is not touched again.
  Ref<Probe> survivor = &player;
  Ref<Probe> gone = &doomed;
  Frame();
  SceneManager::LoadSceneAsync("MainMenu");
  Frames(2);
  ASSERT_EQ(SceneManager::ActiveSceneName(), "MainMenu");
  EXPECT_FALSE(gone);
  ASSERT_TRUE(survivor);
  // One frame before the request and two after it make 3, so the routine missed no frame during
  // the switch.
  EXPECT_EQ(survivor->number, 3);
  EXPECT_EQ(engine_->Find("MusicPlayer/Speaker"), &player.gameObject());
  EXPECT_EQ(player.gameObject().scene(), &engine_->PersistentScene());
  // It was never disabled or destroyed, and keeps its frame calls and routines in the next scene.
  Take();
  Frames(2);
  EXPECT_EQ(survivor->number, 5);
  // Persistent objects are called before the scene's own within each phase, and all Updates come
  // before any LateUpdate. Speaker has no second Start, since it began in the previous scene.
  EXPECT_THAT(Take(), ElementsAre("Speaker.Update", "MainMenu.Update", "Speaker.LateUpdate",
                                  "MainMenu.LateUpdate", "Speaker.Update", "MainMenu.Update",
                                  "Speaker.LateUpdate", "MainMenu.LateUpdate"));
}

TEST_F(SceneManagerTest, TimeScaleSurvivesASceneLoad) {
  ASSERT_TRUE(engine_->Scenes().LoadNow("Splash"));
  // A scale of zero does not hold up the switch, which goes by frames, and loading does not set it
  // back to 1. Code that pauses and then changes scene must restore the scale itself.
  Time::SetTimeScale(0);
  SceneManager::LoadSceneAsync("MainMenu");
  Frames(2);
  EXPECT_EQ(SceneManager::ActiveSceneName(), "MainMenu");
  EXPECT_EQ(Time::timeScale(), 0);
}

}  // namespace
}  // namespace cp::test
