/*
 * Runs the weapon shop and the bat's texture component in small JSON scenes and compares the saved
 * preferences with what the screen shows. Shop tests may pass a lambda that writes preferences
 * before the scene loads; they then call the shop or click its buttons and read labels, locks,
 * panels and flags back. The bat tests save a weapon index, load a single bat and read the texture
 * from its material. Both fixtures share one list of looks, so an index means the same texture in
 * each.
 */
#include "menus/WeaponSelection.h"

#include "core/PlayerPrefsManager.h"
#include "menus/BaseBallBatTexture.h"
#include "menus/ShopFixture.h"
#include "platform/animation/Animator.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/SceneManager.h"

namespace cp {
namespace {

// The position in this list is the weapon index: 0 is the grid, 1 the stripes, 2 the floor tiles.
// The expected textures below depend on that order.
constexpr const char* kLooks =
    R"(["textures/proto_grid.png", "textures/hazard_stripes.png", "textures/floor_tiles.png"])";

class WeaponSelectionTest : public test::ShopFixture {
 protected:
  // The JSON has to end in its closing brace, because OpenShop cuts that last character off and
  // appends the wiring. Prices go by index: look 1 costs 250, look 2 costs 600.
  void Open(const std::function<void()>& beforeStart = {}) {
    OpenShop(std::string(R"({"type": "WeaponSelection", "meshRender": "Bat", "albedoTexture": )") +
                 kLooks + R"(, "CharactersPrices": [0, 250, 600]})",
             "weaponButtons", 3, beforeStart);
  }
  WeaponSelection& Shop() { return Get<WeaponSelection>("Shop"); }
  // A key that was not written reads as 0, the same as a locked look.
  static int Flag(int i) { return PlayerPrefs::GetInt("BaseBallBat" + std::to_string(i), 0); }
  std::string BatTexture(const std::string& path) {
    const Texture* t = Get<MeshRenderer>(path).material()->GetTexture(Material::kMainTex);
    return t ? t->path : "";
  }
};

TEST_F(WeaponSelectionTest, FreshStoreOwnsAndSelectsTheFirstLookOnly) {
  Open([] { PlayerPrefs::SetInt("BaseBallBat0", 0); });  // marked locked: repaired at start
  EXPECT_EQ(PlayerPrefsManager::Weapon(), 0);
  EXPECT_EQ(Flag(0), 1);
  EXPECT_FALSE(LockShown(0));
  EXPECT_TRUE(LockShown(1));
  EXPECT_TRUE(LockShown(2));
}

TEST_F(WeaponSelectionTest, BuyingWithExactlyThePriceLeavesNoCash) {
  // The boundary case: 600 - 600 leaves 0, and the purchase still goes through.
  Open([] { PlayerPrefsManager::CashPref(600); });
  Shop().SelectWeapon(2);
  EXPECT_EQ(PriceLabel(), "600$");
  EXPECT_FALSE(SelectButton().interactable);
  Shop().BuyWeapon();
  EXPECT_EQ(PlayerPrefsManager::CashPref(), 0);
  EXPECT_EQ(PlayerPrefsManager::Weapon(), 2);
  EXPECT_EQ(Flag(2), 1);
  EXPECT_FALSE(LockShown(2));
  EXPECT_FALSE(Shown("PricePanel"));
  EXPECT_EQ(CashLabel(), "0$");
  EXPECT_FALSE(SelectButton().interactable);
}

TEST_F(WeaponSelectionTest, TooLittleCashShowsTheAlertAndChangesNothing) {
  // One less than look 1's price of 250.
  Open([] { PlayerPrefsManager::CashPref(249); });
  Shop().SelectWeapon(1);
  Shop().BuyWeapon();
  EXPECT_TRUE(Shown("Alert"));
  EXPECT_EQ(PlayerPrefsManager::CashPref(), 249);
  EXPECT_EQ(PlayerPrefsManager::Weapon(), 0);
  EXPECT_EQ(Flag(1), 0);
  EXPECT_TRUE(Shown("PricePanel"));
  RunFor(1.01);
  EXPECT_FALSE(Shown("Alert"));
}

TEST_F(WeaponSelectionTest, SelectingAnOwnedLookMakesItTheWeapon) {
  Open([] { PlayerPrefs::SetInt("BaseBallBat1", 1); });
  Shop().SelectWeapon(1);
  EXPECT_TRUE(SelectButton().interactable);
  EXPECT_FALSE(Shown("PricePanel"));
  EXPECT_EQ(PlayerPrefsManager::Weapon(), 1);
  // The overload without an index confirms the look chosen above.
  Shop().SelectWeapon();
  RunFor(1.51);
  EXPECT_FALSE(Shown("Select"));
}

TEST_F(WeaponSelectionTest, ButtonsWiredInTheSceneReachTheShop) {
  Open([] { PlayerPrefsManager::CashPref(300); });
  ASSERT_TRUE(Get<Button>("Items/B1").Click());  // the item's button passes its index
  EXPECT_EQ(PriceLabel(), "250$");
  ASSERT_TRUE(Get<Button>("PricePanel/Buy").Click());
  EXPECT_EQ(CashLabel(), "50$");
  // The purchase leaves the select button off, so the item is picked again before the button is
  // clicked.
  ASSERT_TRUE(Get<Button>("Items/B1").Click());
  ASSERT_TRUE(SelectButton().Click());  // the select button calls the operation without one
  EXPECT_EQ(Get<Animator>("Select").GetCurrentStateName(0), "SelectCharacterReverse");
  RunFor(1.51);
  EXPECT_FALSE(Shown("Select"));
  EXPECT_EQ(PlayerPrefsManager::Weapon(), 1);
}

TEST_F(WeaponSelectionTest, ThePreviewShowsLockedLooksToo) {
  Open();
  Shop().ChangeBaseBallTexture(2);
  EXPECT_EQ(BatTexture("Bat"), "textures/floor_tiles.png");
  EXPECT_EQ(Flag(2), 0);
  EXPECT_EQ(PlayerPrefsManager::Weapon(), 0);
}

class BaseBallBatTextureTest : public test::MissionFixture {
 protected:
  void StartBat(int weapon) {
    WriteScene("Bat", std::string(R"({"objects": [{"name": "Bat", "components": [
      {"type": "MeshRenderer", "mesh": "box", "materials": ["materials/coat_red.json"]},
      {"type": "BaseBallBatTexture", "meshRender": "Bat", "albedoTexture": )") +
                          kLooks + "}]}]}");
    StartEmpty();
    // Saved before the scene loads, because the bat reads the choice when it is created.
    PlayerPrefsManager::Weapon(weapon);
    ASSERT_TRUE(engine_->Scenes().LoadNow("Bat"));
  }
  std::string Shown() {
    const Texture* t = Get<MeshRenderer>("Bat").material()->GetTexture(Material::kMainTex);
    return t ? t->path : "";
  }
};

TEST_F(BaseBallBatTextureTest, TheBatShowsTheSavedLookAndAnUnknownOneShowsTheFirst) {
  struct Case {
    int weapon;
    const char* texture;
    bool logged;
  };
  const Case cases[] = {{0, "textures/proto_grid.png", false},
                        {2, "textures/floor_tiles.png", false},
                        {5, "textures/proto_grid.png", true},
                        {-1, "textures/proto_grid.png", true}};
  for (const Case& c : cases) {
    // Drops the previous case's log; otherwise the line logged for 5 would also satisfy the check
    // for -1.
    Debug::Clear();
    StartBat(c.weapon);
    EXPECT_EQ(Shown(), c.texture) << "weapon " << c.weapon;
    // Weapon 0 and the fallback show the same texture, so the log line is what tells them apart.
    EXPECT_EQ(Debug::ContainsFragment("no texture for weapon"), c.logged) << "weapon " << c.weapon;
    EXPECT_TRUE(Faults().empty());
  }
}

TEST_F(BaseBallBatTextureTest, TheBatReadsTheChoiceOnlyWhenItIsCreated) {
  StartBat(1);
  PlayerPrefsManager::Weapon(2);
  RunFor(0.1);
  EXPECT_EQ(Shown(), "textures/hazard_stripes.png");
}

}  // namespace
}  // namespace cp
