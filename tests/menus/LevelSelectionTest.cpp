/*
 * Boots a level screen of ten buttons with a prepared store, then checks which levels look open,
 * what a press stores and which scene loads. SetUp writes the scene with the levels in their
 * locked look, and OpenLevels fills PlayerPrefs before the screen reads them. The saved
 * "UnlockedLevel" is the zero-based index of the last open level, while "CurrentLevel" takes the
 * level pressed. Adverts and analytics are side effects: they are counted, and their failure must
 * not stop the load or the display.
 */
#include "menus/LevelSelection.h"

#include "menus/MenuControllerFixture.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace cp {
namespace {

class LevelSelectionTest : public test::MenuControllerFixture {
 protected:
  void SetUp() override {
    MenuControllerFixture::SetUp();
    // Ten level buttons, each covered by its lock overlay; the unlocked look starts hidden.
    std::string buttons;
    // The comma goes before every button but the first, which keeps the JSON list valid. Button L4
    // passes 4 to PLay, so the number in the name is also the level stored.
    for (int i = 0; i < 10; ++i)
      buttons += std::string(i ? "," : "") + R"({"name": "L)" + std::to_string(i) +
                 R"(", "components": [{"type": "Image"}, {"type": "Button", "onClick": [
                   {"target": "Menu", "call": "LevelSelection.PLay", "arg": )" +
                 std::to_string(i) + R"(}]}], "children": [
                   {"name": "Lock", "components": [{"type": "Image"}]},
                   {"name": "Open", "active": false}]})";
    WriteMenuScene("Levels", R"({"type": "LevelSelection", "levels": "Levels"})",
                   R"(, {"name": "Levels", "children": [)" + buttons + "]}");
  }
  // prefs runs before the screen reads the store. boot picks the boot scene, and the failure tests
  // pass one that lacks a service.
  void OpenLevels(const std::function<void()>& prefs = {}, const std::string& boot = "Boot") {
    Open("Levels", prefs, boot);
  }
  // Also checks that exactly one of the two looks is shown, so a caller that asks about the open
  // look covers the lock as well.
  bool ShownOpen(int i) {
    const std::string button = "Levels/L" + std::to_string(i);
    const bool lock = Find(button + "/Lock").activeSelf();
    const bool open = Find(button + "/Open").activeSelf();
    EXPECT_NE(lock, open) << "level " << i << " shows both or neither look";
    return open;
  }
  LevelSelection& Menu() { return Controller<LevelSelection>(); }
};

TEST_F(LevelSelectionTest, ShowsLevelsUpToTheSavedIndexOpenAndKeepsTheOthersLocked) {
  // The number of open levels is the saved index held within 0..9, plus one: 3 opens four levels,
  // 15 opens ten and -3 opens one.
  struct Case {
    const char* name;
    bool saved;
    int unlocked;
    int openLevels;
  } cases[] = {
      {"fresh install", false, 0, 1},
      {"0", true, 0, 1},
      {"3", true, 3, 4},
      {"9", true, 9, 10},
      {"15 (edited)", true, 15, 10},
      {"-3 (edited)", true, -3, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OpenLevels([&] {
      if (c.saved) PlayerPrefs::SetInt("UnlockedLevel", c.unlocked);
    });
    for (int i = 0; i < 10; ++i) EXPECT_EQ(ShownOpen(i), i < c.openLevels) << "level " << i;
    // A locked level is kept by its overlay, never by switching its button off.
    for (int i = 0; i < 10; ++i)
      EXPECT_TRUE(Get<Button>("Levels/L" + std::to_string(i)).interactable);
    EXPECT_EQ(Events(), std::vector<std::string>{"LevelSelection"});
    EXPECT_FALSE(Debug::ContainsFragment("Fault: "));
    // The saved index itself is left as found.
    if (c.saved) {
      EXPECT_EQ(PlayerPrefs::GetInt("UnlockedLevel", 0), c.unlocked);
    }
  }
}

TEST_F(LevelSelectionTest, TheDisplayIsComputedOnceOnTheFirstFrame) {
  OpenLevels([] { PlayerPrefs::SetInt("UnlockedLevel", 2); });
  // This write comes after the screen has read 2. If the display were worked out again during the
  // next second, levels 3 to 7 would open.
  PlayerPrefs::SetInt("UnlockedLevel", 7);
  Run(1.0);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(ShownOpen(i), i <= 2) << "level " << i;
}

TEST_F(LevelSelectionTest, ALevelButtonStoresItsLevelAndLoadsGamePlayWithAnAdvertDuringTheWait) {
  OpenLevels([] { PlayerPrefs::SetInt("UnlockedLevel", 5); });
  Get<Button>("Levels/L4").Click();
  // A missing key would read as 0, which cannot pass for level 4.
  EXPECT_EQ(PlayerPrefs::GetInt("CurrentLevel", 0), 4);
  EXPECT_EQ(AdvertRequests(), 1);  // requested at once, while the loading panel shows
  ExpectLoad("GamePlay");
  EXPECT_EQ(AdvertRequests(), 1);
}

TEST_F(LevelSelectionTest, BackLoadsTheMainMenuWithoutAnAdvert) {
  OpenLevels();
  Menu().BackFun();
  ExpectLoad("MainMenu");
  EXPECT_EQ(AdvertRequests(), 0);
}

TEST_F(LevelSelectionTest, AFailingAdvertOrEventIsIgnored) {
  {
    SCOPED_TRACE("no interstitial wrapper: the advert request fails, the load goes on");
    OpenLevels([] { PlayerPrefs::SetInt("Show_Ads", 1); }, "BootNoAds");
    // Drops what the boot logged, so the fault found below comes from the press.
    Debug::Clear();
    Menu().PLay(0);
    EXPECT_TRUE(Debug::ContainsFragment("Fault: "));
    ExpectLoad("GamePlay");
    // The default of -1 tells a stored level 0 from a key that was not written.
    EXPECT_EQ(PlayerPrefs::GetInt("CurrentLevel", -1), 0);
  }
  {
    SCOPED_TRACE("no analytics logger: the event is lost, the levels still show");
    OpenLevels([] { PlayerPrefs::SetInt("UnlockedLevel", 3); }, "BootNoAnalytics");
    // The log is not cleared here because the event is sent, and fails, while the screen opens.
    EXPECT_TRUE(Debug::ContainsFragment("Fault: "));
    EXPECT_TRUE(Events().empty());
    for (int i = 0; i < 10; ++i) EXPECT_EQ(ShownOpen(i), i <= 3) << "level " << i;
  }
}

TEST_F(LevelSelectionTest, TheAudioButtonShowsAndTogglesTheMusicSwitch) {
  // The switch is inverted: "soundpref" 1 means the music is off and 0 means it is on.
  OpenLevels([] { PlayerPrefs::SetInt("soundpref", 1); });
  EXPECT_EQ(AudioSprite(), "sprites/audio_off.png");
  PressAudio();
  EXPECT_EQ(PlayerPrefs::GetInt("soundpref", -1), 0);
  EXPECT_EQ(AudioSprite(), "sprites/audio_on.png");
  PressAudio();
  EXPECT_EQ(PlayerPrefs::GetInt("soundpref", -1), 1);
  EXPECT_EQ(AudioSprite(), "sprites/audio_off.png");
}

}  // namespace
}  // namespace cp
