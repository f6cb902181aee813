#include "menus/MainMenuCharacterSelection.h"

#include "core/PlayerPrefsManager.h"
#include "menus/ShopSteps.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/ValidationReport.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace cp {

namespace {
// The characters the gangster and police modes choose; they are never for sale.
constexpr int kFreeCharacters[] = {0, 3};
}  // namespace

void MainMenuCharacterSelection::Start() {
  for (int free : kFreeCharacters) ShopSteps::MarkOwned(kFlagPrefix, free);
  StartCharacterCheck();
}

void MainMenuCharacterSelection::StartCharacterCheck() {
  ShopSteps::ShowLocks(kFlagPrefix, CharacterButtons);
}

void MainMenuCharacterSelection::SelectCharacter(int Index) {
  ChIndex = Index;
  if (ShopSteps::ShowItem(kFlagPrefix, Index, CharactersPrices, *SelectBtn, *buyBtn, *PricePanel,
                          *Price))
    PlayerPrefsManager::CharacterPref(Index);
}

void MainMenuCharacterSelection::BuyCharcater() {
  if (!ShopSteps::StartPurchase(ChIndex, CharactersPrices, CharacterButtons, *PricePanel,
                                *buyBtn)) {
    // The two notices never stand side by side: the newest says what just happened.
    ShopSteps::HideUnlocked(*this, UnlockedPanel);
    StartRoutine("ShowAlertPanel", ShowAlertPanel());
    return;
  }
  StopRoutine("ShowAlertPanel");
  AlertPanel->SetActive(false);
  PlayerPrefsManager::CharacterPref(ChIndex);
  ShopSteps::FinishPurchase(kFlagPrefix, ChIndex, *Cash);
  ShopSteps::ShowUnlocked(*this, UnlockedPanel);
}

void MainMenuCharacterSelection::SelectCharacter() {
  ShopSteps::CloseSelection(*this, *SelectBtn, *buyBtn, *PricePanel);
  Invoke("SelectButtonFalse", ShopSteps::kSelectButtonHideSeconds);
}

void MainMenuCharacterSelection::SelectButtonFalse() { SelectBtn->gameObject().SetActive(false); }

Routine MainMenuCharacterSelection::ShowAlertPanel() {
  Ref<GameObject> alert = AlertPanel;
  alert->SetActive(true);
  co_await Seconds(ShopSteps::kAlertSeconds);
  alert->SetActive(false);
}

void MainMenuCharacterSelection::Validate(const MainMenuCharacterSelection& shop,
                                          ValidationReport& report) {
  ShopSteps::ValidateItems(report, "CharacterButtons", shop.CharacterButtons, shop.CharactersPrices,
                           shop.ChIndex);
}

void MainMenuCharacterSelection::Describe(TypeBuilder<MainMenuCharacterSelection>& t) {
  t.Field("Cash", &MainMenuCharacterSelection::Cash)       // cash label, rewritten after a buy
      .Field("Price", &MainMenuCharacterSelection::Price)  // price label of the locked character
      .Field("CharactersPrices", &MainMenuCharacterSelection::CharactersPrices)  // cash, by index
      .Field("buyBtn", &MainMenuCharacterSelection::buyBtn)        // shown for locked ones only
      .Field("SelectBtn", &MainMenuCharacterSelection::SelectBtn)  // interactable for owned ones
      .Field("ChIndex", &MainMenuCharacterSelection::ChIndex)      // the character looked at
      .Field("CharacterButtons", &MainMenuCharacterSelection::CharacterButtons)  // child 0: lock
      .Field("PricePanel", &MainMenuCharacterSelection::PricePanel)  // price and buy button
      .Field("AlertPanel", &MainMenuCharacterSelection::AlertPanel)  // "not enough cash", 1 s
      .Field("UnlockedPanel",
             &MainMenuCharacterSelection::UnlockedPanel)  // "Unlocked!" after a buy, 1.5 s
      .Op("StartCharacterCheck", &MainMenuCharacterSelection::StartCharacterCheck)
      .Op("SelectCharacter", &MainMenuCharacterSelection::SelectCharacter)
      .Op<int>("SelectCharacter", &MainMenuCharacterSelection::SelectCharacter)
      .Op("BuyCharcater", &MainMenuCharacterSelection::BuyCharcater)
      .Op("SelectButtonFalse", &MainMenuCharacterSelection::SelectButtonFalse);
}

}  // namespace cp
