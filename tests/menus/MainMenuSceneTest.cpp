// The game's own "MainMenu" and "TutorialMainMenu" scenes, booted the way the game boots, driven
// through their real buttons: every panel button does what its label says, the shops sell the
// right entries at the prices the scene holds, the links open their settings, and the tutorial
// hands over to the menu.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/PlayerPrefsManager.h"
#include "menus/MainMenu.h"
#include "menus/MainMenuCharacterSelection.h"
#include "menus/MenuControllerFixture.h"
#include "menus/WeaponSelection.h"
#include "mission/MoveCharacter.h"
#include "mission/Slided.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/device/Device.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace cp::test {
namespace {

// Ends with a slash so that paths can be appended to it. It is a plain character pointer, so one
// side of each sum has to be a std::string.
constexpr const char* kCanvas = "MainMenu/Canvas/";

// Drives the scenes at two levels. Press calls a named button's click and fails if it is refused,
// which suits tests of what a button does. Touch goes through the event system at a screen
// position, which suits tests of whether a panel takes touches at that moment.
class MainMenuSceneTest : public MenuControllerFixture {
 protected:
  void SetUp() override {
    MenuControllerFixture::SetUp();
    // The real menu scenes replace the plain stand-in the controller fixture writes.
    std::filesystem::remove(dir_.Path() / "scenes" / "MainMenu.json");
    UseGameScene("MainMenu");
    UseGameScene("TutorialMainMenu");
  }

  /// Presses the button at `path` under the menu canvas and lets one frame pass.
  void Press(const std::string& path) {
    // The assertion leaves this helper only, not the test that called it. It still keeps the null
    // pointer from being used on the next line.
    Button* button = Find(kCanvas + path).GetComponent<Button>();
    ASSERT_NE(button, nullptr) << path << " is not a button";
    EXPECT_TRUE(button->Click()) << path << " took no click";
    Frame();
  }
  /// Touches the screen where the element at `path` under the menu canvas is, as a finger would.
  void Touch(const std::string& path) {
    // Nothing here checks that the touch hit anything, so a test can touch a panel that must
    // ignore it. Down and up fall in separate frames, so one touch takes two frames.
    const Vec2 centre = Get<RectTransform>(kCanvas + path).ScreenCenter();
    EventSystem::Current().PointerDown(0, centre);
    Frame();
    EventSystem::Current().PointerUp(0, centre);
    Frame();
  }
  // Looks at the whole chain of parents: an element that is itself active counts as hidden while
  // its panel is.
  bool Shown(const std::string& path) { return Find(path).activeInHierarchy(); }
  bool PanelShown(const std::string& panel) { return Shown(kCanvas + panel); }
  std::string TextOf(const std::string& path) { return Get<Text>(kCanvas + path).text; }
  std::string CashLabel() { return TextOf("TopBar/Cash/Amount"); }
  /// The one shown main-panel character, or "" when none or several are shown.
  std::string ShownCharacter() {
    // Counting keeps a menu that shows two models at once from passing as the last one found.
    std::string shown;
    int count = 0;
    for (int i = 0; i < 6; ++i)
      if (Shown("MainMenu/Characters/Character" + std::to_string(i))) {
        shown = std::to_string(i);
        ++count;
      }
    return count == 1 ? shown : "";
  }
  // Gives the mark the model is moving towards, so tests can check the decision without waiting
  // for the movement to end.
  const Transform* TargetOf(const std::string& model) {
    return Get<MoveCharacter>("MainMenu/" + model).currentview.Get();
  }
  const Transform* Mark(const std::string& name) {
    return &Find("MainMenu/Marks/" + name).transform();
  }
  template <class T>
  T& Shop(const std::string& name) {
    // The police and gangster shops are of one type, so a shop is picked by the name of its
    // object.
    return Get<T>("MainMenu/Controllers/Shops/" + name);
  }
};

TEST_F(MainMenuSceneTest, TheMenuStartsWithTheSavedCharacterAndTheCash) {
  // The menu has models 0 to 5. A saved 99 or -1 shows model 0, yet the stored value stays as it
  // was.
  struct Case {
    int saved;
    const char* shown;
  } cases[] = {{0, "0"}, {3, "3"}, {5, "5"}, {99, "0"}, {-1, "0"}};
  for (const Case& c : cases) {
    SCOPED_TRACE("CharacterPref " + std::to_string(c.saved));
    Open("MainMenu", [&] { PlayerPrefsManager::CharacterPref(c.saved); });
    EXPECT_EQ(ShownCharacter(), c.shown);
    // A saved index the menu has no model for is left for the next choice to repair.
    EXPECT_EQ(PlayerPrefsManager::CharacterPref(), c.saved);
    EXPECT_EQ(CashLabel(), "500$");
    EXPECT_TRUE(PanelShown("Main"));
    for (const char* panel :
         {"Mode", "CharacterType", "PolicePanel", "GangsterPanel", "WeaponPanel", "Loading"})
      EXPECT_FALSE(PanelShown(panel)) << panel;
  }
}

TEST_F(MainMenuSceneTest, TheMainPanelButtonsOpenTheirPanelsAndTheMainPanelClosesLater) {
  struct Case {
    const char* button;
    const char* panel;
    const char* model;  // a 3D model the panel brings along, or ""
  } cases[] = {{"Mode", "Mode", ""},
               {"Characters", "CharacterType", ""},
               {"Weapons", "WeaponPanel", "MainMenu/Weapon"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    Open("MainMenu");
    Press(std::string("Main/Card/") + c.button);
    EXPECT_TRUE(PanelShown(c.panel));
    // The empty string marks a panel without a 3D model; its first character is the terminating
    // zero, which reads as false.
    if (*c.model) {
      EXPECT_TRUE(Shown(c.model));
    }
    // The model is sent away in the same press that opens the panel, while the main panel itself
    // stays for its closing animation.
    EXPECT_EQ(TargetOf("Characters/Character0"), Mark("ShownAway"));
    EXPECT_TRUE(PanelShown("Main")) << "the main panel closes after its animation";
    Run(MainMenu::kPanelHideSeconds);
    EXPECT_FALSE(PanelShown("Main"));
  }
}

TEST_F(MainMenuSceneTest, ChoosingASideStoresItAndShowsItsFirstCharacterKeepingBoughtOnes) {
  struct Case {
    const char* card;
    const char* mode;
    int character;
  } cases[] = {{"Police", "Police", 3}, {"Gangster", "Gangster", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    // Character 4 is bought and current before the choice. Choosing the police still makes
    // character 3 current, although 4 is police as well, and the purchase flag must survive that.
    Open("MainMenu", [] {
      PlayerPrefs::SetInt("Character4", 1);
      PlayerPrefsManager::CharacterPref(4);
    });
    EXPECT_EQ(ShownCharacter(), "4");
    Press("Main/Card/Mode");
    // Gives the main panel's delayed hide time to finish, so that it cannot fall after the choice
    // below has brought the panel back.
    Run(1);
    Press(std::string("Mode/Card/") + c.card);
    EXPECT_EQ(PlayerPrefs::GetString("modePref"), c.mode);
    EXPECT_EQ(PlayerPrefsManager::CharacterPref(), c.character);
    EXPECT_EQ(ShownCharacter(), std::to_string(c.character));
    EXPECT_EQ(PlayerPrefs::GetInt("Character4"), 1) << "a bought character stays owned";
    EXPECT_TRUE(PanelShown("Main"));
    EXPECT_EQ(TargetOf("Characters/Character" + std::to_string(c.character)), Mark("ShownStage"));
    Run(MainMenu::kPanelHideSeconds);
    EXPECT_FALSE(PanelShown("Mode"));
  }
}

TEST_F(MainMenuSceneTest, BackAndDoneButtonsReturnToTheMainPanel) {
  struct Case {
    std::vector<std::string> path;  // buttons pressed, one second apart
    const char* closing;            // the panel that closes
    // The closing delay differs by panel, and each row takes it from the menu's own constants, so
    // the test follows them when they change.
    double closesAfter;
  } cases[] = {
      {{"Main/Card/Mode", "Mode/Back"}, "Mode", MainMenu::kPanelHideSeconds},
      {{"Main/Card/Characters", "CharacterType/Back"},
       "CharacterType",
       MainMenu::kPanelHideSeconds},
      {{"Main/Card/Characters", "CharacterType/Card/Police", "PolicePanel/Back"},
       "PolicePanel",
       MainMenu::kCharacterCloseSeconds},
      {{"Main/Card/Characters", "CharacterType/Card/Gangster", "GangsterPanel/Back"},
       "GangsterPanel",
       MainMenu::kCharacterCloseSeconds},
      {{"Main/Card/Weapons", "WeaponPanel/Back"}, "WeaponPanel", MainMenu::kWeaponCloseSeconds},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path.back());
    Open("MainMenu");
    for (const std::string& button : c.path) {
      Press(button);
      // Compares addresses to find the last button of the path. The opening presses are each
      // followed by a wait for the pending hides, while the closing press is not, so the panel can
      // be seen before its deferred hide.
      if (&button != &c.path.back()) Run(2);
    }
    EXPECT_TRUE(PanelShown("Main"));
    EXPECT_EQ(TargetOf("Characters/Character0"), Mark("ShownStage"));
    EXPECT_TRUE(PanelShown(c.closing)) << "the closing panel stays until its deferred step";
    Run(c.closesAfter);
    EXPECT_FALSE(PanelShown(c.closing));
    // These groups are checked in every row, so a shop's models must be gone and those of shops
    // that were not opened must not have appeared.
    EXPECT_FALSE(Shown("MainMenu/Police"));
    EXPECT_FALSE(Shown("MainMenu/Gangsters"));
    EXPECT_FALSE(Shown("MainMenu/Weapon"));
    EXPECT_TRUE(PanelShown("Main"));
  }
}

TEST_F(MainMenuSceneTest, APanelTakesTouchesOnlyOnceItHasOpenedAndNotWhileItCloses) {
  // Backing out of a panel before the main panel's delayed hide has run would leave the menu
  // with no panel at all, so a panel ignores touches until it has opened.
  Open("MainMenu");
  // The main panel also needs time to open before it accepts its first touch.
  Run(1);
  Touch("Main/Card/Mode");
  ASSERT_TRUE(PanelShown("Mode"));
  // Half a second is too early for the mode panel to accept the touch on Back. Half a second later
  // the main panel has hidden, and had that touch gone through, neither panel would be left.
  Run(0.5);
  Touch("Mode/Back");
  Run(0.5);
  EXPECT_TRUE(PanelShown("Mode")) << "the quick back touch went through";
  EXPECT_FALSE(PanelShown("Main"));
  Touch("Mode/Back");
  EXPECT_TRUE(PanelShown("Main"));
  // While the mode panel closes, its buttons take no touch.
  Touch("Mode/Card/Police");
  // Choosing a side writes this key, so its absence shows that the touch on the closing panel did
  // not reach the card.
  EXPECT_FALSE(PlayerPrefs::HasKey("modePref"));
  Run(MainMenu::kPanelHideSeconds);
  EXPECT_FALSE(PanelShown("Mode"));
  Run(1);
  Touch("Main/Card/Characters");
  EXPECT_TRUE(PanelShown("CharacterType")) << "the main panel takes touches again";
}

TEST_F(MainMenuSceneTest, EachCharacterPanelSellsItsOwnSide) {
  struct Case {
    const char* side;
    const char* panel;
    const char* group;
    int first;               // character index of the panel's first row
    double typePanelCloses;  // the character-type panel hides this long after the choice
  } cases[] = {{"Police", "PolicePanel", "Police", 3, MainMenu::kPolicePanelHideSeconds},
               {"Gangster", "GangsterPanel", "Gangsters", 0, MainMenu::kPanelHideSeconds}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.side);
    Open("MainMenu");
    const std::string panel = c.panel;
    // The list covers all six characters in either shop, so it is indexed by character and not by
    // the row on the panel.
    const std::vector<int> prices = Shop<MainMenuCharacterSelection>(c.side).CharactersPrices;
    Press("Main/Card/Characters");
    Run(1);
    Press(std::string("CharacterType/Card/") + c.side);
    EXPECT_TRUE(PanelShown(panel));
    EXPECT_TRUE(Shown(std::string("MainMenu/") + c.group));
    EXPECT_TRUE(PanelShown(panel + "/Card/Select"));
    EXPECT_FALSE(PanelShown(c.first == 0 ? "PolicePanel" : "GangsterPanel"));
    // Press has already used a frame, so this stops just short of the hide. The three steps after
    // it go just beyond, which pins the delay to within a few frames.
    Run(c.typePanelCloses - 2 * kStep);
    EXPECT_TRUE(PanelShown("CharacterType"));
    Run(3 * kStep);
    EXPECT_FALSE(PanelShown("CharacterType"));

    // The free first row is owned; the others show their price and lock.
    for (int row = 0; row < 3; ++row) {
      SCOPED_TRACE("row " + std::to_string(row));
      // Buttons are numbered by character and models by row: the last police row uses button
      // Character5 but Model2.
      const int character = c.first + row;
      const std::string button = panel + "/Card/Character" + std::to_string(character);
      Press(button);
      EXPECT_EQ(TargetOf(std::string(c.group) + "/Model" + std::to_string(row)),
                Mark("Front" + std::to_string(row)));
      if (row == 0) {
        EXPECT_FALSE(PanelShown(button + "/Lock"));
        EXPECT_FALSE(PanelShown(panel + "/Card/PricePanel"));
        // Looking at an owned character is enough to make it the current one; no press on Select
        // is needed.
        EXPECT_EQ(PlayerPrefsManager::CharacterPref(), character);
      } else {
        EXPECT_TRUE(PanelShown(button + "/Lock"));
        EXPECT_TRUE(PanelShown(panel + "/Card/PricePanel"));
        EXPECT_EQ(TextOf(panel + "/Card/PricePanel/Price"),
                  std::to_string(prices[character]) + "$");
      }
    }
    // The dearest one is out of reach on a fresh install: the alert shows for a second.
    Press(panel + "/Card/Character" + std::to_string(c.first + 2));
    Press(panel + "/Card/PricePanel/Buy");
    EXPECT_TRUE(PanelShown(panel + "/Alert"));
    // The refused purchase must leave the starting cash whole.
    EXPECT_EQ(PlayerPrefsManager::CashPref(), 500);
    Run(1.1);
    EXPECT_FALSE(PanelShown(panel + "/Alert"));
  }
}

TEST_F(MainMenuSceneTest, BuyingACharacterChargesItsPriceAndSelectShowsIt) {
  Open("MainMenu");
  // The price is read from the scene rather than written here, so a new price does not break the
  // test as long as the starting cash of 500 covers it.
  const int price = Shop<MainMenuCharacterSelection>("Police").CharactersPrices[4];
  ASSERT_LE(price, 500) << "a new player can afford one police character";
  Press("Main/Card/Characters");
  Run(1);
  Press("CharacterType/Card/Police");
  Run(2);
  Press("PolicePanel/Card/Character4");
  Press("PolicePanel/Card/PricePanel/Buy");
  EXPECT_EQ(PlayerPrefsManager::CashPref(), 500 - price);
  EXPECT_EQ(CashLabel(), std::to_string(500 - price) + "$");
  EXPECT_EQ(PlayerPrefs::GetInt("Character4"), 1);
  EXPECT_EQ(PlayerPrefsManager::CharacterPref(), 4);
  EXPECT_FALSE(PanelShown("PolicePanel/Card/Character4/Lock"));
  // A purchase stores the character as current but leaves the select button as the earlier look at
  // a locked character set it.
  EXPECT_FALSE(Find(kCanvas + std::string("PolicePanel/Card/Select"))
                   .GetComponent<Button>()
                   ->IsInteractable());

  // The second look finds the character owned and turns the select button on; without it the next
  // press would take no click.
  Press("PolicePanel/Card/Character4");
  Press("PolicePanel/Card/Select");
  EXPECT_EQ(ShownCharacter(), "4");
  EXPECT_TRUE(PanelShown("Main"));
  Run(MainMenu::kCharacterCloseSeconds);
  EXPECT_FALSE(PanelShown("PolicePanel"));
  // Closing through Select hides the button as well as the panel, so it has to be shown again when
  // the shop is next opened.
  EXPECT_FALSE(PanelShown("PolicePanel/Card/Select"));

  // The next visit brings the select button back.
  Press("Main/Card/Characters");
  Run(1);
  Press("CharacterType/Card/Police");
  EXPECT_TRUE(PanelShown("PolicePanel/Card/Select"));
}

TEST_F(MainMenuSceneTest, TheBatShopPreviewsEveryLookAndSellsOne) {
  Open("MainMenu");
  WeaponSelection& shop = Shop<WeaponSelection>("Weapon");
  ASSERT_GE(shop.albedoTexture.size(), 5u);
  Press("Main/Card/Weapons");
  Run(1);
  // The material is fetched once and read after each press, so the shop is expected to change the
  // texture on this material and not to put another material on the bat.
  const Material* bat = Get<MeshRenderer>("MainMenu/Weapon/Spin/Tilt/Barrel").material();
  for (size_t i = 0; i < shop.albedoTexture.size(); ++i) {
    SCOPED_TRACE("look " + std::to_string(i));
    const std::string look = "WeaponPanel/Card/Look" + std::to_string(i);
    Press(look);
    ASSERT_NE(bat->mainTexture(), nullptr);
    EXPECT_EQ(bat->mainTexture()->path, shop.albedoTexture[i]->path);
    // Look 0 is free and owned from the start, so its lock is hidden; the others keep theirs while
    // they are merely previewed.
    EXPECT_EQ(PanelShown(look + "/Lock"), i != 0);
    if (i != 0) {
      EXPECT_EQ(TextOf("WeaponPanel/Card/PricePanel/Price"),
                std::to_string(shop.CharactersPrices[i]) + "$");
    }
  }
  // The loop ended on the last look, so Look1 must be looked at again before buying, as the
  // purchase acts on the look chosen last.
  Press("WeaponPanel/Card/Look1");
  Press("WeaponPanel/Card/PricePanel/Buy");
  EXPECT_EQ(PlayerPrefsManager::CashPref(), 500 - shop.CharactersPrices[1]);
  EXPECT_EQ(PlayerPrefs::GetInt("BaseBallBat1"), 1);
  EXPECT_EQ(PlayerPrefsManager::Weapon(), 1);
  Press("WeaponPanel/Back");
  EXPECT_EQ(TargetOf("Weapon"), Mark("BatAway"));
  Run(MainMenu::kWeaponCloseSeconds);
  EXPECT_FALSE(Shown("MainMenu/Weapon"));
  // After the bat has left and been hidden, its target goes back to the resting mark.
  EXPECT_EQ(TargetOf("Weapon"), Mark("BatRest"));
}

// The shops use their lists side by side, with one index for the price, the button and the
// texture. A list of another length would give an entry the wrong partner or none.
TEST_F(MainMenuSceneTest, TheShopsHoldSixCharactersAndTheBatLooksWithMatchingLists) {
  Open("MainMenu");
  for (const char* side : {"Police", "Gangster"}) {
    SCOPED_TRACE(side);
    const MainMenuCharacterSelection& shop = Shop<MainMenuCharacterSelection>(side);
    ASSERT_EQ(shop.CharactersPrices.size(), 6u);
    ASSERT_EQ(shop.CharacterButtons.size(), 6u);
    EXPECT_EQ(shop.CharactersPrices[0], 0);
    EXPECT_EQ(shop.CharactersPrices[3], 0);
    // The limit works out at 5000: the starting 500 and three times 1500.
    for (int price : shop.CharactersPrices)
      EXPECT_LE(price, 500 + 3 * 1500) << "every character is in reach after a few levels";
    // Both shops list all six characters and write the same ownership flags, so a character must
    // cost the same in either.
    EXPECT_EQ(shop.CharactersPrices, Shop<MainMenuCharacterSelection>("Police").CharactersPrices);
  }
  const WeaponSelection& bats = Shop<WeaponSelection>("Weapon");
  EXPECT_EQ(bats.CharactersPrices.size(), bats.albedoTexture.size());
  EXPECT_EQ(bats.weaponButtons.size(), bats.albedoTexture.size());
  EXPECT_EQ(bats.CharactersPrices[0], 0);
  // These flags were written by the shops as they started, for the entries that cost nothing.
  EXPECT_EQ(PlayerPrefs::GetInt("Character0"), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("Character3"), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("BaseBallBat0"), 1);
}

TEST_F(MainMenuSceneTest, ReopeningAShopAtOnceNeverLeavesTheMenuWithoutAPanel) {
  // A shop hides its panel only well after the main panel is back (1.5 s, 1.75 s). A player who
  // keeps tapping to go straight back in must not reach the old panel before that hide has run,
  // or the hide takes the reopened panel away and the menu is left with no panel at all.
  struct Case {
    const char* name;
    std::vector<std::string> open;  // the touches that open the shop, from the main panel
    const char* close;
    const char* panel;
  };
  const Case cases[] = {
      {"bat shop, done", {"Main/Card/Weapons"}, "WeaponPanel/Back", "WeaponPanel"},
      {"bat shop, select", {"Main/Card/Weapons"}, "WeaponPanel/Card/Select", "WeaponPanel"},
      {"police, done",
       {"Main/Card/Characters", "CharacterType/Card/Police"},
       "PolicePanel/Back",
       "PolicePanel"},
      {"gangsters, select",
       {"Main/Card/Characters", "CharacterType/Card/Gangster"},
       "GangsterPanel/Card/Select",
       "GangsterPanel"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Open("MainMenu");
    Run(1);
    // A second between touches lets each panel open fully, so the first visit goes through without
    // repeated taps.
    for (const std::string& step : c.open) {
      Touch(step);
      Run(1);
    }
    ASSERT_TRUE(PanelShown(c.panel));
    Touch(c.close);
    ASSERT_TRUE(PanelShown("Main"));
    // Straight back in, tapping every other frame until each touch goes through.
    for (const std::string& step : c.open) {
      Button& button = Get<Button>(kCanvas + step);
      int clicks = 0;
      // The counter is the sign that a tap got through, as a touch reports nothing by itself. It
      // is added beside the scene's own handlers, so the button still does its work.
      button.onClick.AddListener([&clicks] { ++clicks; });
      // Stops at the first click. The limit of 200 taps, or 400 frames, makes a button that stays
      // blocked fail the test instead of hanging it.
      for (int taps = 0; taps < 200 && clicks == 0; ++taps) Touch(step);
      // The listener refers to a counter that ends with this pass of the loop, so it must go
      // before the next step, and before an assertion can leave the test.
      button.onClick.RemoveAllListeners();  // only the counter; the scene's wiring stays
      ASSERT_EQ(clicks, 1) << step;
    }
    // Three seconds outlast both hide delays, so a hide left over from the first visit would have
    // run by now.
    Run(3);
    EXPECT_TRUE(PanelShown(c.panel)) << "the reopened shop was taken away by the old hide";
    EXPECT_TRUE(PanelShown(c.panel) || PanelShown("Main")) << "no panel left to touch";
  }
}

TEST_F(MainMenuSceneTest, EveryShopButtonCarriesItsPriceOnItsLockSoOwnedOnesShowNone) {
  Open("MainMenu");
  struct Row {
    const char* shop;
    std::vector<Ref<GameObject>> buttons;
    std::vector<int> prices;
  };
  const MainMenuCharacterSelection& people = Shop<MainMenuCharacterSelection>("Police");
  const WeaponSelection& bats = Shop<WeaponSelection>("Weapon");
  const Row rows[] = {{"characters", people.CharacterButtons, people.CharactersPrices},
                      {"bat looks", bats.weaponButtons, bats.CharactersPrices}};
  for (const Row& row : rows) {
    ASSERT_EQ(row.buttons.size(), row.prices.size()) << row.shop;
    for (size_t i = 0; i < row.buttons.size(); ++i) {
      SCOPED_TRACE(std::string(row.shop) + " " + std::to_string(i));
      const GameObject& button = *row.buttons[i];
      // The test relies on the lock being the button's first child.
      const GameObject& lock = button.GetChild(0);
      // A price of 0 becomes "FREE", and any other becomes the number with a dollar sign, so 300
      // gives "300$".
      const std::string tag = row.prices[i] == 0 ? "FREE" : std::to_string(row.prices[i]) + "$";
      std::vector<std::string> onLock;
      // Passing true takes in hidden objects too. Entry 0 is owned, so its lock is already hidden,
      // and its tag would be missed otherwise.
      for (const Text* text : lock.GetComponentsInChildren<Text>(true))
        onLock.push_back(text->text);
      EXPECT_EQ(onLock, std::vector<std::string>{tag}) << "the lock carries the price tag";
      for (const Text* text : button.GetComponentsInChildren<Text>(true)) {
        bool underLock = false;
        // Walks up from the text through its parents until it meets the lock or runs out of
        // parents. Texts under the lock vanish with it, so they may carry the price.
        for (const GameObject* o = &text->gameObject(); o && !underLock; o = o->parent())
          underLock = o == &lock;
        if (underLock) continue;
        EXPECT_EQ(text->text.find('$'), std::string::npos)
            << "\"" << text->text << "\" would stay on the button once it is owned";
        EXPECT_NE(text->text, "FREE");
      }
    }
  }
  // Buying a look takes its tag away with its lock.
  Press("Main/Card/Weapons");
  Run(1);
  Press("WeaponPanel/Card/Look1");
  Press("WeaponPanel/Card/PricePanel/Buy");
  // Without the argument just the active texts are taken, so the tag on the hidden lock is not
  // met.
  for (const Text* text :
       Find(std::string(kCanvas) + "WeaponPanel/Card/Look1").GetComponentsInChildren<Text>())
    EXPECT_NE(text->text, std::to_string(bats.CharactersPrices[1]) + "$");
}

TEST_F(MainMenuSceneTest, TheLinkButtonsOpenTheirSettings) {
  struct Case {
    const char* button;
    // A function rather than a string, so the store page address is asked for after the scene has
    // opened and the button has been pressed.
    std::function<std::string()> link;
  } cases[] = {
      {"Rate", [] { return Device::StorePageURL(); }},
      {"MoreGames", [] { return std::string("https://apps.apple.com/developer/"); }},
      {"Developer", [] { return std::string("https://play.google.com/store/apps/dev?id="); }},
      {"Privacy", [] { return std::string("https://checkpointgames.example.com/privacy"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    Open("MainMenu");
    Press(std::string("Main/Links/") + c.button);
    ASSERT_EQ(Device::OpenedLinks().size(), 1u);
    // Searching backwards from position 0 can match only at the start, so a result of 0 means that
    // the opened link begins with the expected text. What follows it is left open.
    EXPECT_EQ(Device::OpenedLinks()[0].rfind(c.link(), 0), 0u) << Device::OpenedLinks()[0];
    EXPECT_EQ(ActiveScene(), "MainMenu");
  }
}

TEST_F(MainMenuSceneTest, PlayAndTheShortcutsLoadTheirScenesThroughTheLoadingPanel) {
  struct Case {
    const char* button;
    const char* scene;
  } cases[] = {{"Card/Play", "LevelSelection"},
               {"Card/Continue", "GamePlay"},
               {"Links/Levels", "LevelSelection"},
               {"Links/Roster", "CharacterSelection"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    Open("MainMenu");
    // Clicks directly because Press would also run a frame, and the check below stops one step
    // short of the three-second wait.
    Get<Button>(kCanvas + std::string("Main/") + c.button).Click();
    EXPECT_TRUE(PanelShown("Loading"));
    Run(3.0 - kStep);
    EXPECT_EQ(ActiveScene(), "MainMenu");
    // Two steps carry the time from one step before the three seconds to one step after them.
    Run(2 * kStep);
    EXPECT_EQ(ActiveScene(), c.scene);
  }
}

TEST_F(MainMenuSceneTest, TheMusicSwitchIsHeardAndShownAsSavedAndTheButtonFlipsIt) {
  // A saved 0 means the music plays, and 1 means it is silent. A press therefore stores 1 minus
  // the old value and changes the sound and the picture together.
  struct Case {
    int saved;
    bool playing;
    const char* sprite;
    const char* afterPress;
  } cases[] = {{0, true, "sprites/audio_on.png", "sprites/audio_off.png"},
               {1, false, "sprites/audio_off.png", "sprites/audio_on.png"}};
  for (const Case& c : cases) {
    SCOPED_TRACE("soundpref " + std::to_string(c.saved));
    Open("MainMenu", [&] { PlayerPrefs::SetInt("soundpref", c.saved); });
    const Image& image = Get<Image>(kCanvas + std::string("TopBar/AudioButton"));
    EXPECT_EQ(soundHandler::instSound->bgAudio->isPlaying(), c.playing);
    EXPECT_EQ(image.sprite->path, c.sprite);
    Press("TopBar/AudioButton");
    EXPECT_EQ(soundHandler::instSound->bgAudio->isPlaying(), !c.playing);
    EXPECT_EQ(image.sprite->path, c.afterPress);
    EXPECT_EQ(PlayerPrefs::GetInt("soundpref"), 1 - c.saved);
  }
}

TEST_F(MainMenuSceneTest, TheTutorialStepsThroughItsSlidesAndHandsOverToTheMenu) {
  Open("TutorialMainMenu");
  Slided& slides = Get<Slided>("Tutorial/Camera");
  const Canvas& canvas = Get<Canvas>("MainMenu/Canvas");
  // The camera is looked up while it is still inactive and kept for comparison after the handover.
  const Camera* menuCamera = Find("MainMenu/Camera").GetComponent<Camera>();
  EXPECT_FALSE(PanelShown("Main"));
  EXPECT_FALSE(Shown("MainMenu/Camera"));
  // During the tutorial the menu's canvas is tied to the tutorial's camera, as the menu's own
  // camera is off. Start has to move both the canvas and the main camera over.
  EXPECT_EQ(canvas.worldCamera.Get(), Find("Tutorial/Camera").GetComponent<Camera>());
  EXPECT_EQ(Camera::main(), Find("Tutorial/Camera").GetComponent<Camera>());
  // Two presses of Next must be able to reach index 2, which takes at least three slides.
  ASSERT_GE(slides.waypoints.size(), 3u);

  // The fixture's Press looks under the menu canvas, while these buttons sit on the tutorial's
  // own.
  auto press = [&](const std::string& button) {
    EXPECT_TRUE(Get<Button>("Tutorial/Canvas/" + button).Click());
    Frame();
  };
  press("Next");
  press("Next");
  EXPECT_EQ(slides.currentWaypoint, 2);
  press("Previous");
  EXPECT_EQ(slides.currentWaypoint, 1);
  // The right arrow key has the same effect as Next.
  EventSystem::Current().KeyDown("right");
  Frame();
  EXPECT_EQ(slides.currentWaypoint, 2);
  // Starting from index 2, this many presses would run past the end of the list, so the index must
  // stop at the last slide.
  for (size_t i = 0; i < slides.waypoints.size(); ++i) press("Next");
  EXPECT_EQ(slides.currentWaypoint, static_cast<int>(slides.waypoints.size()) - 1);
  // Reaching the last slide does not finish the tutorial; the flag changes on Start or Skip.
  EXPECT_EQ(PlayerPrefsManager::TutorialHelp(), 0);

  press("Start");
  EXPECT_EQ(PlayerPrefsManager::TutorialHelp(), 1);
  EXPECT_FALSE(Shown("Tutorial"));
  EXPECT_TRUE(PanelShown("Main"));
  EXPECT_TRUE(Shown("MainMenu/Camera"));
  EXPECT_EQ(canvas.worldCamera.Get(), menuCamera);
  EXPECT_EQ(Camera::main(), menuCamera);
  // The menu was hidden until now, so this shows that its label is filled once the tutorial hands
  // over.
  EXPECT_EQ(CashLabel(), "500$");
  Press("Main/Card/Mode");
  EXPECT_TRUE(PanelShown("Mode")) << "the menu works after the tutorial";
}

// Skip is pressed on the first slide, so the tutorial can be marked done without stepping through
// the slides.
TEST_F(MainMenuSceneTest, SkippingTheTutorialAlsoMarksItDone) {
  Open("TutorialMainMenu");
  EXPECT_TRUE(Get<Button>("Tutorial/Canvas/Skip").Click());
  Frame();
  EXPECT_EQ(PlayerPrefsManager::TutorialHelp(), 1);
  EXPECT_FALSE(Shown("Tutorial"));
  EXPECT_TRUE(PanelShown("Main"));
}

}  // namespace
}  // namespace cp::test
