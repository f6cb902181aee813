#include "menus/WeaponSelection.h"

#include "core/PlayerPrefsManager.h"
#include "menus/ShopSteps.h"
#include "platform/core/ScriptFault.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/ValidationReport.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace cp {

namespace {
constexpr int kFreeWeapon = 0;
}  // namespace

void WeaponSelection::Start() {
  ShopSteps::MarkOwned(kFlagPrefix, kFreeWeapon);
  StartCharacterCheck();
}

void WeaponSelection::StartCharacterCheck() { ShopSteps::ShowLocks(kFlagPrefix, weaponButtons); }

void WeaponSelection::ChangeBaseBallTexture(int Index) {
  const AssetRef<Texture>& look = At(albedoTexture, Index, "bat texture");
  Material* material = meshRender->material();
  Check(material != nullptr, "the bat model has no material");
  material->SetTexture(Material::kMainTex, look);
}

void WeaponSelection::SelectWeapon(int Index) {
  ChIndex = Index;
  if (ShopSteps::ShowItem(kFlagPrefix, Index, CharactersPrices, *SelectBtn, *buyBtn, *PricePanel,
                          *Price))
    PlayerPrefsManager::Weapon(Index);
}

void WeaponSelection::BuyWeapon() {
  if (!ShopSteps::StartPurchase(ChIndex, CharactersPrices, weaponButtons, *PricePanel, *buyBtn)) {
    // The two notices never stand side by side: the newest says what just happened.
    ShopSteps::HideUnlocked(*this, UnlockedPanel);
    StartRoutine("ShowAlertPanel", ShowAlertPanel());
    return;
  }
  StopRoutine("ShowAlertPanel");
  AlertPanel->SetActive(false);
  PlayerPrefsManager::Weapon(ChIndex);
  ShopSteps::FinishPurchase(kFlagPrefix, ChIndex, *Cash);
  ShopSteps::ShowUnlocked(*this, UnlockedPanel);
}

void WeaponSelection::SelectWeapon() {
  ShopSteps::CloseSelection(*this, *SelectBtn, *buyBtn, *PricePanel);
  Invoke("SelectButtonFalse", ShopSteps::kSelectButtonHideSeconds);
}

void WeaponSelection::SelectButtonFalse() { SelectBtn->gameObject().SetActive(false); }

Routine WeaponSelection::ShowAlertPanel() {
  Ref<GameObject> alert = AlertPanel;
  alert->SetActive(true);
  co_await Seconds(ShopSteps::kAlertSeconds);
  alert->SetActive(false);
}

// A look is shown by the index of its button, so there is one texture per button too.
void WeaponSelection::Validate(const WeaponSelection& shop, ValidationReport& report) {
  ShopSteps::ValidateItems(report, "weaponButtons", shop.weaponButtons, shop.CharactersPrices,
                           shop.ChIndex);
  report.SameSize("albedoTexture", shop.albedoTexture.size(), "weaponButtons",
                  shop.weaponButtons.size());
}

void WeaponSelection::Describe(TypeBuilder<WeaponSelection>& t) {
  t.Field("albedoTexture", &WeaponSelection::albedoTexture)  // the bat looks, by weapon index
      .Field("meshRender", &WeaponSelection::meshRender)     // the bat model shown in the menu
      .Field("Cash", &WeaponSelection::Cash)                 // cash label, rewritten after a buy
      .Field("Price", &WeaponSelection::Price)               // price label of the locked look
      .Field("CharactersPrices", &WeaponSelection::CharactersPrices)  // cash, by weapon index
      .Field("buyBtn", &WeaponSelection::buyBtn)                      // shown for locked looks only
      .Field("SelectBtn", &WeaponSelection::SelectBtn)          // interactable for owned looks only
      .Field("ChIndex", &WeaponSelection::ChIndex)              // the look being looked at
      .Field("weaponButtons", &WeaponSelection::weaponButtons)  // child 0: lock icon
      .Field("PricePanel", &WeaponSelection::PricePanel)        // price and buy button
      .Field("AlertPanel", &WeaponSelection::AlertPanel)        // "not enough cash", 1 s
      .Field("UnlockedPanel", &WeaponSelection::UnlockedPanel)  // "Unlocked!" after a buy, 1.5 s
      .Op("StartCharacterCheck", &WeaponSelection::StartCharacterCheck)
      .Op("ChangeBaseBallTexture", &WeaponSelection::ChangeBaseBallTexture)
      .Op("SelectWeapon", &WeaponSelection::SelectWeapon)
      .Op<int>("SelectWeapon", &WeaponSelection::SelectWeapon)
      .Op("BuyWeapon", &WeaponSelection::BuyWeapon)
      .Op("SelectButtonFalse", &WeaponSelection::SelectButtonFalse);
}

}  // namespace cp
