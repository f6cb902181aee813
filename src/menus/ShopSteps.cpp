/*
 * Holds the shop logic as static functions without state of their own: ownership flags and cash
 * live in the preferences, and the controls are passed in by the calling shop. A purchase takes
 * two calls, StartPurchase to take the cash and FinishPurchase to write the flag and refresh the
 * balance, with the caller storing its choice in between. The unlocked notice runs as a routine on
 * the shop component, so showing and hiding it must use the same routine name.
 */
#include "menus/ShopSteps.h"

#include "core/NumberFormat.h"
#include "core/PlayerPrefsManager.h"
#include "platform/animation/Animator.h"
#include "platform/core/Component.h"
#include "platform/core/Debug.h"
#include "platform/core/PlayerPrefs.h"
#include "platform/core/ScriptFault.h"
#include "platform/core/ValidationReport.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace cp {

int ShopSteps::Flag(const std::string& prefix, int index) {
  return PlayerPrefs::GetInt(PlayerPrefsManager::IndexedKey(prefix, index), kLocked);
}

void ShopSteps::MarkOwned(const std::string& prefix, int index) {
  PlayerPrefs::SetInt(PlayerPrefsManager::IndexedKey(prefix, index), kOwned);
}

void ShopSteps::ShowLocks(const std::string& prefix, const std::vector<Ref<GameObject>>& buttons) {
  for (size_t i = 0; i < buttons.size(); ++i) {
    const int flag = Flag(prefix, static_cast<int>(i));
    if (flag == kLocked)
      buttons[i]->GetChild(0).SetActive(true);
    else if (flag == kOwned)
      buttons[i]->GetChild(0).SetActive(false);
  }
}

bool ShopSteps::ShowItem(const std::string& prefix, int index, const std::vector<int>& prices,
                         Button& select, Button& buy, GameObject& pricePanel, Text& price) {
  const int flag = Flag(prefix, index);
  if (flag == kOwned) {
    select.interactable = true;
    buy.gameObject().SetActive(false);
    pricePanel.SetActive(false);
    return true;
  }
  if (flag == kLocked) {
    select.interactable = false;
    buy.gameObject().SetActive(true);
    pricePanel.SetActive(true);
    price.text = NumberFormat::Cash(At(prices, index, "price"));
  }
  // Reached for locked items and for unknown flag values alike, so false means "not owned" rather
  // than "locked".
  return false;
}

bool ShopSteps::StartPurchase(int index, const std::vector<int>& prices,
                              const std::vector<Ref<GameObject>>& buttons, GameObject& pricePanel,
                              Button& buy) {
  const int price = At(prices, index, "price");
  const int cash = PlayerPrefsManager::CashPref();
  // Cash equal to the price is enough: 500 against a price of 500 goes through and leaves 0.
  if (cash < price) return false;
  pricePanel.SetActive(false);
  buy.gameObject().SetActive(false);
  At(buttons, index, "item button")->GetChild(0).SetActive(false);
  // The price is widened before it is negated, so the negation cannot overflow int. Cash 700 and
  // price 500 store 200.
  PlayerPrefsManager::CashPref(
      PlayerPrefsManager::SaturatingAdd(cash, -static_cast<long long>(price)));
  return true;
}

void ShopSteps::FinishPurchase(const std::string& prefix, int index, Text& cash) {
  MarkOwned(prefix, index);
  // The balance is read back from the preferences, so the price must already have been taken by
  // StartPurchase.
  cash.text = NumberFormat::Cash(PlayerPrefsManager::CashPref());
}

void ShopSteps::ShowUnlocked(Component& shop, const Ref<GameObject>& notice) {
  if (!notice) return;
  // Ends the run of an earlier purchase, whose hide would cut the new notice short: started at 0 s
  // it would hide the panel at 1.5 s, only half a second into a notice shown at 1 s.
  shop.StopRoutine("ShowUnlocked");
  shop.StartRoutine("ShowUnlocked", Flash(notice, kUnlockedSeconds));
}

void ShopSteps::HideUnlocked(Component& shop, const Ref<GameObject>& notice) {
  if (!notice) return;
  // A stopped routine never reaches its own hide, so the notice is hidden directly here.
  shop.StopRoutine("ShowUnlocked");
  notice->SetActive(false);
}

void ShopSteps::CloseSelection(const Component& shop, Button& select, Button& buy,
                               GameObject& pricePanel) {
  pricePanel.SetActive(false);
  buy.gameObject().SetActive(false);
  // The select button stays active so that the animation can be seen; the weapon shop hides it
  // later through a delayed SelectButtonFalse.
  if (Animator* animator = select.GetComponent<Animator>())
    animator->Play(kSelectReverseState);
  else
    Debug::Log(shop.gameObject().Path() + ": the select button has no animator to play " +
               kSelectReverseState);
}

// The buttons and the prices are both indexed by item, and the buy button takes the item looked
// at; the lock icon is shown and hidden for every button at the shop's start.
void ShopSteps::ValidateItems(ValidationReport& report, std::string_view buttonsField,
                              const std::vector<Ref<GameObject>>& buttons,
                              const std::vector<int>& prices, int chIndex) {
  // An empty list ends the checks, as the rest are measured against it. The lock icons are looked
  // at only once every button is known to be set, because the loop dereferences each one.
  if (!report.AtLeast(buttonsField, buttons.size(), 1, "")) return;
  if (report.EachSet(buttonsField, buttons))
    for (const Ref<GameObject>& button : buttons)
      report.Children(buttonsField, *button, 1, "the lock icon");
  report.SameSize("CharactersPrices", prices.size(), buttonsField, buttons.size());
  if (chIndex < 0 || static_cast<size_t>(chIndex) >= buttons.size())
    report.Breach("ChIndex", std::to_string(chIndex) + " is outside the " +
                                 std::to_string(buttons.size()) + " items");
}

// The panel is taken by value so that the coroutine keeps its own Ref; a reference could dangle
// once the routine is suspended.
Routine ShopSteps::Flash(Ref<GameObject> panel, float seconds) {
  panel->SetActive(true);
  co_await Seconds(seconds);
  // Tested again because the panel may have been destroyed during the wait.
  if (panel) panel->SetActive(false);
}

}  // namespace cp
