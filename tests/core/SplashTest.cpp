#include "core/Splash.h"

#include <algorithm>

#include "core/SceneLoading.h"
#include "core/soundHandler.h"
#include "menus/MenuControllerFixture.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/PlayerPrefs.h"
#include "platform/core/Time.h"
#include "platform/scene/SceneManager.h"

namespace cp {
namespace {

// The game's own splash scene (its artwork asks for the menu the tutorial flag chooses) over a
// main menu whose controller logs "MainMenu" and starts the menu music on its first frame.
class SplashTest : public test::MenuControllerFixture {
 protected:
  void SetUp() override {
    MenuControllerFixture::SetUp();
    UseGameScene("Splash");
    WriteMenuScene("MainMenu", R"({"type": "MenuManager"})");
    WriteScene("TutorialMainMenu", R"({"objects": [{"name": "Tutorial"}]})");
  }
  /// A new run with the tutorial flag `flag` stored, in the splash scene.
  void Boot(int flag) {
    sceneChanges_.clear();
    StartEmpty();
    PlayerPrefs::SetInt("tutorialhelp", flag);
    ASSERT_TRUE(engine_->Scenes().LoadNow("Splash"));
  }
};

TEST_F(SplashTest, LoadsTheMainMenuAfterThreeSecondsOfGameTime) {
  Boot(1);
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
  Boot(1);
  Time::SetTimeScale(0);
  Run(10);
  EXPECT_EQ(ActiveScene(), "Splash");
  Time::SetTimeScale(1);
  Run(3.1);
  EXPECT_EQ(ActiveScene(), "MainMenu");
}

TEST_F(SplashTest, AFreshInstallLandsInTheTutorialAndLaterRunsInTheMenu) {
  struct Case {
    int flag;
    std::string lands;
    std::vector<std::string> events;
  };
  const Case cases[] = {
      {0, "TutorialMainMenu", {}},    // the menu on the way never starts: no event, no music
      {1, "MainMenu", {"MainMenu"}},  // both loads name the menu; it starts once
      {2, "MainMenu", {"MainMenu"}},  // only the first-frame load
  };
  for (const Case& c : cases) {
    Boot(c.flag);
    bool menuShown = false;
    for (int frame = 0; frame < 4 * 64; ++frame) {
      Frame();
      menuShown = menuShown || ActiveScene() == "MainMenu";
    }
    EXPECT_EQ(ActiveScene(), c.lands) << "tutorialhelp " << c.flag;
    EXPECT_EQ(sceneChanges_, (std::vector<std::string>{"Splash", c.lands}))
        << "tutorialhelp " << c.flag;
    EXPECT_EQ(menuShown, c.lands == "MainMenu") << "tutorialhelp " << c.flag;
    EXPECT_EQ(Events(), c.events) << "tutorialhelp " << c.flag;
    const AudioClip* music = soundHandler::instSound->bgAudio->clip.get();
    EXPECT_EQ(music != nullptr && music->path == "sounds/music_menu.ogg", c.lands == "MainMenu")
        << "tutorialhelp " << c.flag;
    EXPECT_EQ(PlayerPrefs::GetInt("tutorialhelp", -1), c.flag);
  }
}

TEST_F(SplashTest, TutorialFlagChoosesTheMenuAndAnyOtherValueStartsNothing) {
  WriteScene("Owner", R"({"objects": [
    {"name": "Owner", "components": [{"type": "Splash", "enabled": false}]}]})");
  struct Case {
    int flag;
    std::vector<std::string> scenes;
  };
  const Case cases[] = {
      {0, {"Owner", "TutorialMainMenu"}},
      {1, {"Owner", "MainMenu"}},
      {2, {"Owner"}},
      {-1, {"Owner"}},
  };
  for (const Case& c : cases) {
    sceneChanges_.clear();
    StartEmpty();
    PlayerPrefs::SetInt("tutorialhelp", c.flag);
    ASSERT_TRUE(engine_->Scenes().LoadNow("Owner"));
    Frame();
    Get<Splash>("Owner").LoadingMainMenuScene();
    Run(3.2);
    EXPECT_EQ(sceneChanges_, c.scenes) << "tutorialhelp " << c.flag;
  }
}

TEST_F(SplashTest, LoadingRoutineShowsItsPanelAndASecondStartMeansASecondLoad) {
  WriteScene("Owner", R"({"objects": [
    {"name": "Owner", "components": [{"type": "Splash", "enabled": false}]},
    {"name": "Loading", "active": false}]})");
  StartEmpty();
  ASSERT_TRUE(engine_->Scenes().LoadNow("Owner"));
  Component& owner = Get<Splash>("Owner");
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
