#include "menus/ShopSteps.h"

#include "core/NumberFormat.h"
#include "core/PlayerPrefsManager.h"
#include "platform/animation/Animator.h"
#include "platform/core/Component.h"
#include "platform/core/Debug.h"
#include "platform/core/PlayerPrefs.h"
#include "platform/core/ScriptFault.h"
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
  return false;
}

bool ShopSteps::StartPurchase(int index, const std::vector<int>& prices,
                              const std::vector<Ref<GameObject>>& buttons, GameObject& pricePanel,
                              Button& buy) {
  const int price = At(prices, index, "price");
  const int cash = PlayerPrefsManager::CashPref();
  if (cash < price) return false;
  pricePanel.SetActive(false);
  buy.gameObject().SetActive(false);
  At(buttons, index, "item button")->GetChild(0).SetActive(false);
  PlayerPrefsManager::CashPref(
      PlayerPrefsManager::SaturatingAdd(cash, -static_cast<long long>(price)));
  return true;
}

void ShopSteps::FinishPurchase(const std::string& prefix, int index, Text& cash) {
  MarkOwned(prefix, index);
  cash.text = NumberFormat::Cash(PlayerPrefsManager::CashPref());
}

void ShopSteps::ShowUnlocked(Component& shop, const Ref<GameObject>& notice) {
  if (!notice) return;
  shop.StopRoutine("ShowUnlocked");
  shop.StartRoutine("ShowUnlocked", Flash(notice, kUnlockedSeconds));
}

void ShopSteps::HideUnlocked(Component& shop, const Ref<GameObject>& notice) {
  if (!notice) return;
  shop.StopRoutine("ShowUnlocked");
  notice->SetActive(false);
}

void ShopSteps::CloseSelection(const Component& shop, Button& select, Button& buy,
                               GameObject& pricePanel) {
  pricePanel.SetActive(false);
  buy.gameObject().SetActive(false);
  if (Animator* animator = select.GetComponent<Animator>())
    animator->Play(kSelectReverseState);
  else
    Debug::Log(shop.gameObject().Path() + ": the select button has no animator to play " +
               kSelectReverseState);
}

Routine ShopSteps::Flash(Ref<GameObject> panel, float seconds) {
  panel->SetActive(true);
  co_await Seconds(seconds);
  if (panel) panel->SetActive(false);
}

}  // namespace cp
