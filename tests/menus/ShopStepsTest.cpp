// What both shops say after a buy: "Not enough cash" when the cash is short, a short "Unlocked!"
// after a purchase, and never the two side by side.
#include "menus/ShopSteps.h"

#include "core/PlayerPrefsManager.h"
#include "menus/MainMenuCharacterSelection.h"
#include "menus/ShopFixture.h"
#include "menus/WeaponSelection.h"

namespace cp {
namespace {

class ShopStepsTest : public test::ShopFixture {
 public:
  struct Shop {
    const char* name;
    const char* component;
    const char* buttonsField;
    int items;
    void (ShopStepsTest::*choose)(int);
    void (ShopStepsTest::*buy)();
  };
  void ChooseWeapon(int i) { Get<WeaponSelection>("Shop").SelectWeapon(i); }
  void BuyWeapon() { Get<WeaponSelection>("Shop").BuyWeapon(); }
  void ChooseCharacter(int i) { Get<MainMenuCharacterSelection>("Shop").SelectCharacter(i); }
  void BuyCharacter() { Get<MainMenuCharacterSelection>("Shop").BuyCharcater(); }

 protected:
  std::string Notices() {
    return std::string(Shown("Alert") ? "alert" : "-") + " " +
           (Shown("Unlocked") ? "unlocked" : "-");
  }
};

// Prices: item 1 costs 300 and item 2 costs 800 in both shops.
const ShopStepsTest::Shop kShops[] = {
    {"weapon shop",
     R"({"type": "WeaponSelection", "meshRender": "Bat", "albedoTexture": ["textures/proto_grid.png",
        "textures/hazard_stripes.png", "textures/floor_tiles.png"], "CharactersPrices": [0, 300, 800]})",
     "weaponButtons", 3, &ShopStepsTest::ChooseWeapon, &ShopStepsTest::BuyWeapon},
    {"character shop",
     R"({"type": "MainMenuCharacterSelection", "CharactersPrices": [0, 300, 800, 0, 400, 1200]})",
     "CharacterButtons", 6, &ShopStepsTest::ChooseCharacter, &ShopStepsTest::BuyCharacter},
};

TEST_F(ShopStepsTest, AShortCashAlertNeverStaysBesideAPurchaseAndABuyShowsUnlockedBriefly) {
  for (const Shop& shop : kShops) {
    SCOPED_TRACE(shop.name);
    OpenShop(shop.component, shop.buttonsField, shop.items,
             [] { PlayerPrefsManager::CashPref(500); });
    (this->*shop.choose)(1);
    (this->*shop.buy)();
    EXPECT_EQ(Notices(), "- unlocked");
    // A short buy right after a purchase takes the notice away and shows the alert alone.
    (this->*shop.choose)(2);
    (this->*shop.buy)();
    EXPECT_EQ(Notices(), "alert -") << "800 is more than the 200 left";
    RunFor(1.05);
    EXPECT_EQ(Notices(), "- -") << "the alert keeps its one second";

    (this->*shop.buy)();
    EXPECT_EQ(Notices(), "alert -");
    RunFor(0.5);
    // Half a second later the cash covers it: the alert goes at once.
    PlayerPrefsManager::CashPref(900);
    (this->*shop.buy)();
    EXPECT_EQ(PlayerPrefsManager::CashPref(), 100);
    EXPECT_EQ(Notices(), "- unlocked");
    RunFor(1.0);
    EXPECT_EQ(Notices(), "- unlocked");
    RunFor(0.55);
    EXPECT_EQ(Notices(), "- -") << "the notice goes by itself after 1.5 s";
    EXPECT_EQ(Faults(), test::Lines{});
  }
}

}  // namespace
}  // namespace cp
