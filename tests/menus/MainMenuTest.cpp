/*
 * Runs the main menu inside a real engine scene that is written out as JSON, then presses its
 * buttons by calling the menu's methods directly. Open builds and loads that scene, and a callback
 * can store preferences before the menu starts and reads them. After each call the tests look at
 * which objects are active, which mark a model is heading for and which animator state plays.
 * Panel hides and the scene change are delayed, so the tests advance game time with RunFor and
 * check on both sides of the deadline. Marks are compared by transform address, which makes the
 * checks independent of how far a model has moved.
 */
#include "menus/MainMenu.h"

#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "core/PlayerPrefsManager.h"
#include "core/soundHandler.h"
#include "mission/MissionFixture.h"
#include "mission/MoveCharacter.h"
#include "platform/animation/Animator.h"
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/PlayerPrefs.h"
#include "platform/core/Time.h"
#include "platform/device/Device.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneManager.h"
#include "platform/storage/AssetDatabase.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace cp {
namespace {

// A model with a mover; `active` is false for the models the menu switches on itself.
std::string Model(const std::string& name, bool active = false) {
  // The flag goes in as a bare true or false because JSON needs a boolean here, not a quoted
  // string.
  return R"({"name": ")" + name + R"(", "active": )" + (active ? "true" : "false") +
         R"(, "components": [{"type": "MoveCharacter", "trasitionSpeed": 5}]})";
}
// A panel with the menu's closing states.
std::string Panel(const std::string& name, bool active) {
  // Panels share one controller, the one Open writes, so a closing state can be entered on a wrong
  // panel too; the tests therefore ask a named panel for its state.
  return R"({"name": ")" + name + R"(", "active": )" + (active ? "true" : "false") +
         R"(, "components": [{"type": "Animator",
           "runtimeAnimatorController": "test/animators/Menu.json"}]})";
}
// A bare object used as a destination. The x values differ between marks, but the tests compare
// the transform itself, not its position.
std::string Mark(const std::string& name, float x) {
  return R"({"name": ")" + name + R"(", "position": [)" + std::to_string(x) + ", 0, 0]}";
}

// The main menu scene as the menu scenes wire it: six character models (0..2 gangsters, 3..5
// police), both three-model groups, the marks, every panel with its animator, the weapon model,
// the canvas with two cameras, the music player and the audio button.
class MainMenuTest : public test::MissionFixture {
 protected:
  // Builds and loads the scene anew, so a test can call it once per table row. beforeStart runs
  // after the empty start and before the load; preferences that the menu should see at start must
  // be stored there, since setting them after Open is too late for that.
  void Open(const std::function<void()>& beforeStart = {}) {
    // The state names must match those the menu plays when it closes a panel;
    // EveryClosingPanelStaysUntilItsDelay checks them by name.
    WriteTestAsset("animators/Menu.json", R"({"layers": [{"name": "Base", "states": [
      {"name": "Idle"}, {"name": "MainMenuReverse"}, {"name": "CharacterTypeSelectReverse"},
      {"name": "CharacterReverse"}, {"name": "WeaponReverse"}]}]})");
    std::string marks, models;
    for (int i = 0; i < 6; ++i) {
      if (i < 3) {
        const std::string n = std::to_string(i);
        // Three marks of each of these two kinds are enough because a group has three models,
        // while the P2 marks run to six.
        marks += Mark("P1_" + n, 1.0f + i) + "," + Mark("PS_" + n, 10.0f + i) + ",";
      }
      // The trailing comma is valid only because the View and Bat marks are appended after the
      // loop. The models list has nothing after it, so it puts its commas in front instead.
      marks += Mark("P2_" + std::to_string(i), 20.0f + i) + ",";
      models += std::string(i ? "," : "") + Model("M" + std::to_string(i));
    }
    marks += Mark("View0", 30) + "," + Mark("View1", 31) + "," + Mark("Bat0", 40) + "," +
             Mark("Bat1", 41);
    // References are given by object name, or by parent and child such as Marks/P1_0, so renaming
    // an object means changing its entry in the MainMenu component too. Models M0 to M5 start
    // inactive, so one that is shown was switched on by the menu. The two groups are inactive
    // while their children are active, so switching a group on reveals all three.
    WriteScene("MainMenu", R"({"objects": [
      {"name": "Music", "prefab": "prefabs/MusicPlayer.json"},
      {"name": "Menu", "components": [{"type": "MainMenu",
        "Loading": "Loading", "AudioButton": "Audio",
        "Position1": ["Marks/P1_0", "Marks/P1_1", "Marks/P1_2"],
        "Position2": ["Marks/P2_0", "Marks/P2_1", "Marks/P2_2", "Marks/P2_3", "Marks/P2_4",
                      "Marks/P2_5"],
        "PositionStart": ["Marks/PS_0", "Marks/PS_1", "Marks/PS_2"],
        "GangsterCharacters": "Gangsters", "PoliceCharacters": "Police",
        "MainMenuCanvas": "Canvas", "MainMenuPanel": "Main",
        "SelectCharacterTypePanel": "Type", "SelectPoliceCharacter": "PolicePanel",
        "SelectGangsterCharacter": "GangsterPanel", "WeaponPanel": "WeaponPanel",
        "Weapon": "Bat", "ModeTypeSelect": "Mode", "Cash": "CashLabel",
        "MainMenuRandomChracter": ["Models/M0", "Models/M1", "Models/M2", "Models/M3",
                                   "Models/M4", "Models/M5"],
        "NewView": ["Marks/View0", "Marks/View1"], "BaseBallBatView": ["Marks/Bat0", "Marks/Bat1"]
      }]},
      {"name": "Loading", "active": false},
      {"name": "Audio", "components": [{"type": "Image"}, {"type": "Button"}]},
      {"name": "CashLabel", "components": [{"type": "Text"}]},
      {"name": "Marks", "children": [)" +
                               marks + R"(]},
      {"name": "Models", "children": [)" +
                               models + R"(]},
      {"name": "Gangsters", "active": false, "children": [)" +
                               Model("G0", true) + "," + Model("G1", true) + "," +
                               Model("G2", true) + R"(]},
      {"name": "Police", "active": false, "children": [)" +
                               Model("C0", true) + "," + Model("C1", true) + "," +
                               Model("C2", true) + R"(]},
      )" + Model("Bat") + R"(,
      {"name": "Cam1", "components": [{"type": "Camera"}]},
      {"name": "Cam2", "active": false, "components": [{"type": "Camera"}]},
      {"name": "Canvas", "components": [{"type": "Canvas", "worldCamera": "Cam1"}]},
      )" + Panel("Main", true) +
                               "," + Panel("Mode", false) + "," + Panel("Type", false) + "," +
                               Panel("PolicePanel", false) + "," + Panel("GangsterPanel", false) +
                               "," + Panel("WeaponPanel", false) + R"(]})");
    StartEmpty();
    RegisterProbe();
    if (beforeStart) beforeStart();
    // ASSERT_TRUE returns from the function it stands in, which is why Open has to return void.
    ASSERT_TRUE(engine_->Scenes().LoadNow("MainMenu"));
    Tick();  // first frame: the menu starts
  }

  MainMenu& Menu() { return Get<MainMenu>("Menu"); }
  bool Shown(const std::string& path) { return Find(path).activeSelf(); }
  // Gives the mark the model is heading for, not where it is now, so a new target can be checked
  // without waiting for the movement.
  const Transform* TargetOf(const std::string& path) {
    return Get<MoveCharacter>(path).currentview.Get();
  }
  const Transform* MarkAt(const std::string& name) { return &Find("Marks/" + name).transform(); }
  std::string StateOf(const std::string& panel) {
    return Get<Animator>(panel).GetCurrentStateName(0);
  }
  // The shown model: exactly one of the six is active.
  std::string ShownModel() {
    // Joins the names of all active models, so one comparison covers both errors: two active
    // models give "M0M4" and none gives an empty string.
    std::string shown;
    for (int i = 0; i < 6; ++i)
      if (Shown("Models/M" + std::to_string(i))) shown += "M" + std::to_string(i);
    return shown;
  }
  // Replaces the link in the device settings. It needs the engine that Open starts, so call it
  // after Open and before pressing a link button.
  void SetDeveloperPage(const std::string& link) {
    nlohmann::json patch;
    patch[MainMenu::kDeveloperPageKey] = link;
    engine_->Assets().OverrideSettings("device", patch);
  }
};

TEST_F(MainMenuTest, FreshInstallShowsTheGangsterAndTheStartingCash) {
  Open([] { Time::SetTimeScale(0); });  // left paused by a level: the menu runs at normal speed
  // No preference was stored, so character 0 and 500 in cash are the defaults.
  EXPECT_EQ(ShownModel(), "M0");
  EXPECT_EQ(Get<Text>("CashLabel").text, "500$");
  EXPECT_EQ(Time::timeScale(), 1.0f);
  EXPECT_EQ(Get<Image>("Audio").sprite, soundHandler::instSound->On);
}

TEST_F(MainMenuTest, SavedCharacterAndSilencedMusicAreShownAtStart) {
  Open([] {
    // With an argument these functions store the value; without one they read it back.
    PlayerPrefsManager::CharacterPref(4);
    PlayerPrefsManager::CashPref(1501);
    // 1 means silenced and 0 means playing, so the button press below turns 1 into 0 and brings
    // back the On sprite.
    PlayerPrefsManager::SoundPref(1);
  });
  EXPECT_EQ(ShownModel(), "M4");
  EXPECT_EQ(Get<Text>("CashLabel").text, "1501$");
  EXPECT_EQ(Get<Image>("Audio").sprite, soundHandler::instSound->Off);
  Menu().AudioButtonFunction();
  EXPECT_EQ(PlayerPrefsManager::SoundPref(), 0);
  EXPECT_EQ(Get<Image>("Audio").sprite, soundHandler::instSound->On);
}

TEST_F(MainMenuTest, SavedCharacterOutsideTheModelsShowsModelZeroAndKeepsTheValue) {
  // The valid range is 0 to 5: 6 is the first value past the end, -1 lies just below the start and
  // 99 is far outside.
  for (int stored : {99, -1, 6}) {
    SCOPED_TRACE(stored);
    // Without this, a warning logged for the previous value could satisfy the check below.
    Debug::Clear();
    Open([stored] { PlayerPrefsManager::CharacterPref(stored); });
    EXPECT_EQ(ShownModel(), "M0");
    EXPECT_TRUE(Debug::ContainsFragment("outside 0..5"));
    EXPECT_EQ(PlayerPrefsManager::CharacterPref(), stored);
    Menu().CharacterSelected();  // the shop's choice is read again: still safe
    EXPECT_EQ(ShownModel(), "M0");
  }
}

TEST_F(MainMenuTest, ChoosingAModeResetsItsStartingCharacterAndKeepsBoughtOnes) {
  struct Case {
    const char* mode;
    int before;
    int after;
    const char* shown;
  };
  // Police start at character 3 and gangsters at 0. Choosing Police with 4 stored goes back to 3,
  // although 4 is already a police character.
  const Case cases[] = {
      {"Police", 0, 3, "M3"},
      {"Gangster", 5, 0, "M0"},  // a bought police character was chosen
      {"Police", 4, 3, "M3"},    // a bought police character: back to the free one
      {"Pirates", 2, 2, "M2"},   // not a mode: the character stays
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    Open([&c] {
      PlayerPrefsManager::CharacterPref(c.before);
      // Marks character 5 as bought; the last check of the loop makes sure that resetting the
      // choice leaves this purchase in place.
      PlayerPrefs::SetInt("Character5", 1);
    });
    Menu().SelectGameMode();
    // Lets the 0.75 s hide of the main panel finish, so that finding it shown afterwards proves
    // GameModeSelected opened it again.
    RunFor(1);
    Menu().GameModeSelected(c.mode);
    EXPECT_TRUE(Debug::Contains(c.mode));
    // The name is stored even for "Pirates", which leaves the character unchanged.
    EXPECT_EQ(PlayerPrefs::GetString("modePref", ""), c.mode);
    EXPECT_EQ(PlayerPrefsManager::CharacterPref(), c.after);
    EXPECT_EQ(ShownModel(), c.shown);
    EXPECT_EQ(TargetOf(std::string("Models/") + c.shown), MarkAt("View1"));
    EXPECT_EQ(StateOf("Mode"), "CharacterTypeSelectReverse");
    EXPECT_TRUE(Shown("Main"));
    EXPECT_EQ(PlayerPrefs::GetInt("Character5", 0), 1);
  }
}

// Every deferred step: the outgoing panel stays until its delay has passed (scaled time).
TEST_F(MainMenuTest, EveryClosingPanelStaysUntilItsDelay) {
  using Step = std::function<void(MainMenu&)>;
  // One row per button: before brings the menu to the right panel, op is the call being timed, and
  // delay is the game time in seconds until the hidden objects go away.
  struct Case {
    const char* what;
    Step before;
    Step op;
    const char* animated;  // the panel whose closing state plays
    const char* state;
    std::vector<std::string> hidden;  // hidden by the deferred step
    double delay;
  };
  const Step none = [](MainMenu&) {};
  const Case cases[] = {
      {"mode",
       none,
       [](MainMenu& m) { m.SelectGameMode(); },
       "Main",
       "MainMenuReverse",
       {"Main"},
       0.75},
      {"characters",
       none,
       [](MainMenu& m) { m.SelectCharacterMode(); },
       "Main",
       "MainMenuReverse",
       {"Main"},
       0.75},
      {"weapon",
       none,
       [](MainMenu& m) { m.SelectWeapon(); },
       "Main",
       "MainMenuReverse",
       {"Main"},
       0.75},
      {"mode chosen",
       [](MainMenu& m) { m.SelectGameMode(); },
       [](MainMenu& m) { m.GameModeSelected("Gangster"); },
       "Mode",
       "CharacterTypeSelectReverse",
       {"Mode"},
       0.75},
      {"mode back",
       [](MainMenu& m) { m.SelectGameMode(); },
       [](MainMenu& m) { m.BackFromModeSlection(); },
       "Mode",
       "CharacterTypeSelectReverse",
       {"Mode"},
       0.75},
      {"police",
       [](MainMenu& m) { m.SelectCharacterMode(); },
       [](MainMenu& m) { m.ActivePoliceCharacterSelectPanel(); },
       "Type",
       "CharacterTypeSelectReverse",
       {"Type"},
       1.5},
      {"gangsters",
       [](MainMenu& m) { m.SelectCharacterMode(); },
       [](MainMenu& m) { m.ActiveGangsterCharacterSelectPanel(); },
       "Type",
       "CharacterTypeSelectReverse",
       {"Type"},
       0.75},
      {"type back",
       [](MainMenu& m) { m.SelectCharacterMode(); },
       [](MainMenu& m) { m.BackFromCharacterSelection(); },
       "Type",
       "CharacterTypeSelectReverse",
       {"Type"},
       0.75},
      {"character chosen",
       [](MainMenu& m) {
         // Opens both character panels in turn so that all four objects in the hidden list are
         // active when the choice is made; otherwise the check that they stay until the delay
         // would fail.
         m.SelectCharacterMode();
         m.ActivePoliceCharacterSelectPanel();
         m.ActiveGangsterCharacterSelectPanel();
       },
       [](MainMenu& m) { m.CharacterSelected(); },
       "PolicePanel",
       "CharacterReverse",
       {"PolicePanel", "GangsterPanel", "Police", "Gangsters"},
       1.75},
      {"weapon chosen",
       [](MainMenu& m) { m.SelectWeapon(); },
       [](MainMenu& m) { m.WeaponSelected(); },
       "WeaponPanel",
       "WeaponReverse",
       {"WeaponPanel", "Bat"},
       1.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Open();
    c.before(Menu());
    // The longest delay among the setup calls is 1.5 s, so 2 s leaves none of them pending.
    RunFor(2);  // earlier transitions are over
    c.op(Menu());
    EXPECT_EQ(StateOf(c.animated), c.state);
    // Checks a narrow window around the deadline: for 0.75 s the panel must still be there at 0.73
    // s and be gone at 0.77 s.
    RunFor(c.delay - 0.02);
    for (const std::string& panel : c.hidden) EXPECT_TRUE(Shown(panel)) << panel;
    RunFor(0.04);
    for (const std::string& panel : c.hidden) EXPECT_FALSE(Shown(panel)) << panel;
  }
}

TEST_F(MainMenuTest, DelaysFollowScaledTime) {
  Open();
  Menu().SelectWeapon();
  // Slowed down after the call, so the test also shows that a delay already running follows the
  // new scale.
  Time::SetTimeScale(0.5f);
  RunFor(1.4);  // 0.7 s of game time
  EXPECT_TRUE(Shown("Main"));
  // Now 1.6 s have run at half speed, which is 0.8 s of game time and past the 0.75 s delay.
  RunFor(0.2);
  EXPECT_FALSE(Shown("Main"));
}

// Going back before the main panel's pending hide has run: the hide still runs, so no panel is
// left open (the menu scene keeps the closing panels from taking touches instead).
TEST_F(MainMenuTest, BackingOutBeforeTheMainPanelIsHiddenLeavesNoPanel) {
  Open();
  Menu().SelectGameMode();
  RunFor(0.3);
  Menu().BackFromModeSlection();
  EXPECT_TRUE(Shown("Main"));
  // The main panel's hide was due at 0.75 s and the mode panel's at 0.3 + 0.75 = 1.05 s; this runs
  // to 1.1 s, past both.
  RunFor(0.8);
  EXPECT_FALSE(Shown("Main"));
  EXPECT_FALSE(Shown("Mode"));
}

TEST_F(MainMenuTest, OpeningAPanelSendsTheShownModelAwayAndReturningBringsItBack) {
  Open([] { PlayerPrefsManager::CharacterPref(3); });
  Menu().SelectWeapon();
  EXPECT_TRUE(Shown("WeaponPanel"));
  EXPECT_TRUE(Shown("Bat"));
  // View0 is the mark for a model sent away and View1 the one for a model brought back.
  EXPECT_EQ(TargetOf("Models/M3"), MarkAt("View0"));
  Menu().WeaponSelected();
  EXPECT_TRUE(Shown("Main"));
  EXPECT_EQ(TargetOf("Models/M3"), MarkAt("View1"));
  // The weapon changes target twice: to Bat1 at once, then to Bat0 when the 1.5 s step that hides
  // it has run.
  EXPECT_EQ(TargetOf("Bat"), MarkAt("Bat1"));
  RunFor(1.52);
  EXPECT_EQ(TargetOf("Bat"), MarkAt("Bat0"));
}

TEST_F(MainMenuTest, CharacterGroupsStepTheChosenModelForward) {
  Open();
  Menu().SelectCharacterMode();
  // Police models are numbered from 3 in the preference but from 0 in their group, so 4 means C1.
  PlayerPrefsManager::CharacterPref(4);
  Menu().ActivePoliceCharacterSelectPanel();
  EXPECT_TRUE(Shown("Police"));
  EXPECT_TRUE(Shown("PolicePanel"));
  EXPECT_FALSE(Shown("Gangsters"));
  EXPECT_EQ(TargetOf("Police/C1"), MarkAt("P2_1")) << "the saved officer is on the stage";
  EXPECT_EQ(TargetOf("Police/C0"), MarkAt("P1_0"));
  // Takes the index within the group, not the stored character number. The chosen model goes to
  // its P2 mark and the other two return to their P1 marks.
  Menu().SelectCharacterPolice(2);
  EXPECT_EQ(TargetOf("Police/C0"), MarkAt("P1_0"));
  EXPECT_EQ(TargetOf("Police/C1"), MarkAt("P1_1"));
  EXPECT_EQ(TargetOf("Police/C2"), MarkAt("P2_2"));
  Menu().SelectCharacterPolice(0);
  EXPECT_EQ(TargetOf("Police/C0"), MarkAt("P2_0"));
  EXPECT_EQ(TargetOf("Police/C2"), MarkAt("P1_2"));
  // The gangster group was never opened here, yet its models still take new targets.
  Menu().SelectCharacterGangster(1);
  EXPECT_EQ(TargetOf("Gangsters/G1"), MarkAt("P2_1"));

  PlayerPrefsManager::CharacterPref(5);  // the shop stored the choice
  Menu().CharacterSelected();
  EXPECT_EQ(ShownModel(), "M5");
  EXPECT_EQ(TargetOf("Models/M5"), MarkAt("View1"));
  // Both groups are sent to their PS marks at once, whichever of them was open. When the 1.75 s
  // step has run they are given their P1 marks, ready for the next visit.
  for (const char* group : {"Police/C", "Gangsters/G"})
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(TargetOf(group + std::to_string(i)), MarkAt("PS_" + std::to_string(i)));
  RunFor(1.77);
  for (const char* group : {"Police/C", "Gangsters/G"})
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(TargetOf(group + std::to_string(i)), MarkAt("P1_" + std::to_string(i)));
}

TEST_F(MainMenuTest, PlayShowsTheLoadingPanelAndLoadsLevelSelectionAfterThreeSeconds) {
  Open();
  // The target scene has to exist before Play's three seconds are over, because it is loaded by
  // name.
  WriteScene("LevelSelection", R"({"objects": [{"name": "Levels"}]})");
  Menu().Play();
  EXPECT_TRUE(Shown("Loading"));
  EXPECT_EQ(TargetOf("Models/M0"), MarkAt("View0"));
  RunFor(2.9);
  EXPECT_EQ(ActiveScene(), "MainMenu");
  // Total 3.2 s, a little more than the three seconds, which leaves some frames for the scene
  // change.
  RunFor(0.3);
  EXPECT_EQ(ActiveScene(), "LevelSelection");
}

TEST_F(MainMenuTest, AllLinkButtonsOpenTheDeveloperPageSettingOnly) {
  struct Case {
    const char* link;
    bool opened;
  };
  // Just the https link is opened; an empty setting, plain http and another scheme open nothing.
  const Case cases[] = {
      {"https://store.example.com/developer?id=Checkpoint", true},
      {"", false},
      {"http://store.example.com/developer", false},
      {"javascript:alert(1)", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.link);
    Open();
    SetDeveloperPage(c.link);
    Menu().MoreGames();
    Menu().RateUs();
    Menu().PrivacyPolicy();
    // The three buttons share one setting, so a link that opens is expected three times. The
    // comparison covers the whole list, so links from an earlier row must not remain in it.
    const std::vector<std::string> expected =
        c.opened ? std::vector<std::string>(3, c.link) : std::vector<std::string>{};
    EXPECT_EQ(Device::OpenedLinks(), expected);
  }
}

TEST_F(MainMenuTest, TutorialDoneAndCanvasCameraSwitch) {
  // Stored as 0 first, so the 1 read below can come only from the menu's call.
  Open([] { PlayerPrefsManager::TutorialHelp(0); });
  Menu().ChangePlayerPrefTutorialValue();
  EXPECT_EQ(PlayerPrefsManager::TutorialHelp(), 1);

  // Cam2 starts inactive and Cam1 is the canvas camera. The call must swap which object is active
  // and also point the canvas at the new camera.
  Menu().ChangeSceneToCharacterSelectionScene(&Get<Camera>("Cam2"));
  EXPECT_FALSE(Shown("Cam1"));
  EXPECT_TRUE(Shown("Cam2"));
  EXPECT_EQ(Get<Canvas>("Canvas").worldCamera.Get(), &Get<Camera>("Cam2"));
}

}  // namespace
}  // namespace cp
