/*
 * Exercises the character shop on its own by calling its operations and reading back the store,
 * the labels, the locks and the panels. One index ties everything together: the place in the price
 * list, the button and the "Character" flag, where 1 means owned, 0 locked and other values
 * neither. SelectCharacter with an index looks at a character and sets ChIndex, and BuyCharcater
 * then acts on that index. SelectCharacter without an argument closes the price panel. The alert
 * and the select button go away later in game time, so those tests have to run frames.
 */
#include "menus/MainMenuCharacterSelection.h"

#include "core/PlayerPrefsManager.h"
#include "menus/ShopFixture.h"
#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace cp {
namespace {

// Six characters: 0 to 2 gangsters, 3 to 5 police; 0 and 3 free.
constexpr const char* kShop =
    R"({"type": "MainMenuCharacterSelection", "CharactersPrices": [0, 300, 800, 0, 400, 1200]})";

class MainMenuCharacterSelectionTest : public test::ShopFixture {
 protected:
  // beforeStart fills the store before the shop starts, which matters because the start writes the
  // free characters' flags and sets the locks from the store.
  void Open(const std::function<void()>& beforeStart = {}) {
    OpenShop(kShop, "CharacterButtons", 6, beforeStart);
  }
  MainMenuCharacterSelection& Shop() { return Get<MainMenuCharacterSelection>("Shop"); }
  // A key that was not written reads as 0, the same as a locked character.
  static int Flag(int i) { return PlayerPrefs::GetInt("Character" + std::to_string(i), 0); }
};

TEST_F(MainMenuCharacterSelectionTest, FreshStoreOwnsTheTwoFreeCharactersAndLocksTheRest) {
  Open();
  EXPECT_EQ(PlayerPrefsManager::CashPref(), 500);
  for (int i = 0; i < 6; ++i) {
    const bool free = i == 0 || i == 3;
    EXPECT_EQ(Flag(i), free ? 1 : 0) << "character " << i;
    EXPECT_EQ(LockShown(i), !free) << "character " << i;
  }
}

TEST_F(MainMenuCharacterSelectionTest, EveryStartWritesTheFreeCharactersOwnedAgain) {
  Open([] {
    PlayerPrefs::SetInt("Character0", 0);
    PlayerPrefs::SetInt("Character3", 0);
    PlayerPrefs::SetInt("Character4", 1);  // bought in an earlier run
    PlayerPrefs::SetInt("Character5", 7);  // an edited store: left alone
  });
  EXPECT_EQ(Flag(0), 1);
  EXPECT_EQ(Flag(3), 1);
  EXPECT_FALSE(LockShown(0));
  EXPECT_FALSE(LockShown(3));
  EXPECT_FALSE(LockShown(4));
  EXPECT_TRUE(LockShown(5));  // its lock keeps the state the scene gave it
  EXPECT_EQ(Flag(5), 7);
}

TEST_F(MainMenuCharacterSelectionTest, LookingAtACharacterDependsOnItsFlag) {
  Open([] { PlayerPrefs::SetInt("Character2", 5); });
  // Character 3 is made current first, so a look that must not change the choice can be told from
  // one that does.
  PlayerPrefsManager::CharacterPref(3);

  Shop().SelectCharacter(1);  // locked
  EXPECT_EQ(Shop().ChIndex, 1);
  EXPECT_FALSE(SelectButton().interactable);
  EXPECT_TRUE(Shown("PricePanel"));
  EXPECT_TRUE(Shown("PricePanel/Buy"));
  EXPECT_EQ(PriceLabel(), "300$");
  EXPECT_EQ(PlayerPrefsManager::CharacterPref(), 3);

  Shop().SelectCharacter(2);  // neither owned nor locked: only the index changes
  EXPECT_EQ(Shop().ChIndex, 2);
  EXPECT_FALSE(SelectButton().interactable);
  EXPECT_TRUE(Shown("PricePanel"));
  // Character 2 costs 800, so a label still at 300 shows that the panel was left as the previous
  // look set it.
  EXPECT_EQ(PriceLabel(), "300$");

  Shop().SelectCharacter(0);  // owned: becomes the current character
  EXPECT_TRUE(SelectButton().interactable);
  EXPECT_FALSE(Shown("PricePanel"));
  EXPECT_FALSE(Shown("PricePanel/Buy"));
  EXPECT_EQ(PlayerPrefsManager::CharacterPref(), 0);
}

TEST_F(MainMenuCharacterSelectionTest, BuyingNeedsCashAtLeastThePrice) {
  struct Case {
    int cash;
    bool bought;
    int cashAfter;
  };
  // Character 4 costs 400. Cash of exactly 400 is enough and leaves 0, 399 is refused and stays,
  // and 2000 leaves 1600.
  const Case cases[] = {{400, true, 0}, {399, false, 399}, {2000, true, 1600}};
  for (const Case& c : cases) {
    // The second row expects flag 0 right after the first row bought the same character, so
    // opening has to begin with a fresh store.
    Open([&] { PlayerPrefsManager::CashPref(c.cash); });
    PlayerPrefsManager::CharacterPref(3);
    Shop().SelectCharacter(4);
    Shop().BuyCharcater();
    SCOPED_TRACE("cash " + std::to_string(c.cash));
    EXPECT_EQ(PlayerPrefsManager::CashPref(), c.cashAfter);
    EXPECT_EQ(Flag(4), c.bought ? 1 : 0);
    EXPECT_EQ(PlayerPrefsManager::CharacterPref(), c.bought ? 4 : 3);
    EXPECT_EQ(LockShown(4), !c.bought);
    EXPECT_EQ(Shown("PricePanel"), !c.bought);
    EXPECT_EQ(Shown("PricePanel/Buy"), !c.bought);
    EXPECT_EQ(Shown("Alert"), !c.bought);
    // The label is blank in this scene until a purchase writes the new balance; a refusal leaves
    // it blank.
    EXPECT_EQ(CashLabel(), c.bought ? std::to_string(c.cashAfter) + "$" : "");
    // A purchase leaves the select button as the look left it.
    EXPECT_FALSE(SelectButton().interactable);
    RunFor(1.0);
    EXPECT_FALSE(Shown("Alert"));
  }
}

TEST_F(MainMenuCharacterSelectionTest, ABoughtCharacterIsCurrentBeforeTheSelectButtonIsPressed) {
  Open();
  Shop().SelectCharacter(1);
  Shop().BuyCharcater();
  EXPECT_EQ(PlayerPrefsManager::CharacterPref(), 1);
  // The fresh store holds 500 and character 1 costs 300.
  EXPECT_EQ(PlayerPrefsManager::CashPref(), 200);
  // Pressing its button again now finds it owned.
  Shop().SelectCharacter(1);
  EXPECT_TRUE(SelectButton().interactable);
  EXPECT_FALSE(Shown("PricePanel"));
}

TEST_F(MainMenuCharacterSelectionTest, TheAlertShowsForOneSecondAndTheFirstToEndHidesIt) {
  Open([] { PlayerPrefsManager::CashPref(10); });
  Shop().SelectCharacter(5);
  Shop().BuyCharcater();
  EXPECT_TRUE(Shown("Alert"));
  RunFor(0.5);
  // The first alert began at 0 s and this one begins at 0.5 s. The checks fall at 0.99 s and 1.01
  // s, on both sides of the first one's end.
  Shop().BuyCharcater();  // a second alert while the first shows
  RunFor(0.49);
  EXPECT_TRUE(Shown("Alert"));
  RunFor(0.02);
  EXPECT_FALSE(Shown("Alert"));  // the first one ended
  RunFor(0.3);
  // Shown again by hand at 1.31 s, as otherwise the second alert's hide at 1.5 s would find
  // nothing to hide. The last check comes at 1.61 s.
  Find("Alert").SetActive(true);
  RunFor(0.3);
  EXPECT_FALSE(Shown("Alert"));  // the second one ends 1 s after its press
  EXPECT_EQ(PlayerPrefsManager::CashPref(), 10);
}

TEST_F(MainMenuCharacterSelectionTest, TheAlertWaitsWhileTheGameIsPaused) {
  Open([] { PlayerPrefsManager::CashPref(0); });
  Shop().SelectCharacter(1);
  Shop().BuyCharcater();
  Time::SetTimeScale(0);
  // Three seconds pass at time scale 0 without using up the alert's second, so its wait counts
  // game time.
  RunFor(3);
  EXPECT_TRUE(Shown("Alert"));
  Time::SetTimeScale(1);
  RunFor(1.01);
  EXPECT_FALSE(Shown("Alert"));
}

TEST_F(MainMenuCharacterSelectionTest, SelectClosesThePanelAndHidesTheSelectButton1Point5sLater) {
  Open();
  Shop().SelectCharacter(1);
  ASSERT_TRUE(Shown("PricePanel"));
  // Called directly because the button is not interactable after a look at a locked character. The
  // panel still closes, so this operation does not depend on owning the character.
  Shop().SelectCharacter();
  EXPECT_FALSE(Shown("PricePanel"));
  EXPECT_FALSE(Shown("PricePanel/Buy"));
  EXPECT_EQ(Get<Animator>("Select").GetCurrentStateName(0), "SelectCharacterReverse");
  RunFor(1.49);
  EXPECT_TRUE(Shown("Select"));
  RunFor(0.02);
  EXPECT_FALSE(Shown("Select"));
}

TEST_F(MainMenuCharacterSelectionTest, ButtonsWiredInTheSceneReachBothSelectOperations) {
  Open();
  // This button carries the index 2 from the scene, while the select button below reaches the form
  // without an argument.
  ASSERT_TRUE(Get<Button>("Items/B2").Click());
  EXPECT_EQ(Shop().ChIndex, 2);
  EXPECT_EQ(PriceLabel(), "800$");
  ASSERT_TRUE(Get<Button>("PricePanel/Buy").Click());  // 500 does not cover 800
  EXPECT_TRUE(Shown("Alert"));
  ASSERT_TRUE(Get<Button>("Items/B3").Click());
  EXPECT_TRUE(SelectButton().interactable);
  ASSERT_TRUE(SelectButton().Click());
  EXPECT_FALSE(Shown("PricePanel"));
  RunFor(1.51);
  EXPECT_FALSE(Shown("Select"));
  EXPECT_EQ(PlayerPrefsManager::CharacterPref(), 3);
}

// Taking a price of -100 from 2147483600 would give 2147483700, above the int limit of 2147483647,
// so the balance stops at that limit.
TEST_F(MainMenuCharacterSelectionTest, ABalanceNearTheLimitSaturatesInsteadOfWrapping) {
  // An edited store with a negative price: the sum would pass the int range.
  OpenShop(R"({"type": "MainMenuCharacterSelection", "CharactersPrices": [0, -100]})",
           "CharacterButtons", 2, [] { PlayerPrefsManager::CashPref(2147483600); });
  Shop().SelectCharacter(1);
  Shop().BuyCharcater();
  EXPECT_EQ(PlayerPrefsManager::CashPref(), 2147483647);
  EXPECT_EQ(CashLabel(), "2147483647$");
}

TEST_F(MainMenuCharacterSelectionTest, AnIndexOutsideTheListsIsAContainedFault) {
  Open();
  // The index is set directly because a look at character 9 would itself leave the lists. The
  // price is looked up before any money moves, so the guard reports one fault and the cash stays
  // at 500.
  Shop().ChIndex = 9;
  Engine::Guard(&Shop(), "BuyCharcater", [&] { Shop().BuyCharcater(); });
  EXPECT_EQ(PlayerPrefsManager::CashPref(), 500);
  ASSERT_EQ(Faults().size(), 1u);
  EXPECT_THAT(Faults()[0], testing::HasSubstr("price 9 is out of range (size 6)"));
}

}  // namespace
}  // namespace cp
