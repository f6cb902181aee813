#include "core/Splash.h"

#include "core/SceneLoading.h"
#include "platform/PlayerPrefs.h"
#include "platform/Time.h"
#include "support/GameFixture.h"

namespace cp {
namespace {

class SplashTest : public test::GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    UseGameScene("Splash");
    for (const char* menu : {"MainMenu", "TutorialMainMenu"})
      WriteScene(menu, R"({"objects": [{"name": "Menu"}]})");
  }
};

TEST_F(SplashTest, LoadsTheMainMenuAfterThreeSecondsOfGameTime) {
  Start("Splash");
  // The splash starts its wait on the first frame (clock 1/64 s), so it ends in frame 193.
  Run(3.0);
  EXPECT_EQ(ActiveScene(), "Splash");
  Frame();  // the 3-s wait ends: the load is requested in this frame
  EXPECT_EQ(ActiveScene(), "Splash");
  Frame();  // and the new scene replaces the old one at the end of the next
  EXPECT_EQ(ActiveScene(), "MainMenu");
  EXPECT_EQ(sceneChanges_, (std::vector<std::string>{"Splash", "MainMenu"}));
}

TEST_F(SplashTest, TheWaitStandsStillWhileTheGameIsPaused) {
  Start("Splash");
  Time::SetTimeScale(0);
  Run(10);
  EXPECT_EQ(ActiveScene(), "Splash");
  Time::SetTimeScale(1);
  Run(3.1);
  EXPECT_EQ(ActiveScene(), "MainMenu");
}

TEST_F(SplashTest, TutorialFlagChoosesTheMenuLoadedAfterTheFirstFrameLoad) {
  struct Case {
    int flag;
    std::vector<std::string> scenes;
  };
  const Case cases[] = {
      {0, {"Splash", "MainMenu", "TutorialMainMenu"}},
      {1, {"Splash", "MainMenu", "MainMenu"}},
      {2, {"Splash", "MainMenu"}},  // any other value starts nothing
  };
  for (const Case& c : cases) {
    sceneChanges_.clear();
    StartEmpty();
    PlayerPrefs::SetInt("tutorialhelp", c.flag);
    ASSERT_TRUE(engine_->Scenes().LoadNow("Splash"));
    Frame();  // first frame: the splash's own load of the main menu starts
    Find("Splash").GetComponent<Splash>()->LoadingMainMenuScene();
    Run(3.2);
    EXPECT_EQ(sceneChanges_, c.scenes) << "tutorialhelp " << c.flag;
  }
}

TEST_F(SplashTest, LoadingRoutineShowsItsPanelAndASecondStartMeansASecondLoad) {
  WriteScene("Owner", R"({"objects": [
    {"name": "Owner", "components": [{"type": "Splash", "enabled": false}]},
    {"name": "Loading", "active": false}]})");
  Start("Owner");
  Component& owner = *Find("Owner").GetComponent<Splash>();
  Ref<GameObject> panel = &Find("Loading");
  owner.StartRoutine("loadScene", SceneLoading::Run(panel, "MainMenu"));
  EXPECT_TRUE(panel->activeSelf());  // at once, inside the call
  Frame();
  // A second press one frame later: its request is made before the first load completes.
  owner.StartRoutine("loadScene", SceneLoading::Run(panel, "TutorialMainMenu"));
  Run(3.1);
  EXPECT_EQ(sceneChanges_, (std::vector<std::string>{"Owner", "MainMenu", "TutorialMainMenu"}));
}

}  // namespace
}  // namespace cp
