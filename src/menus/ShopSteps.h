#pragma once
// The steps the character shop and the weapon shop share. Each shop keeps its items' ownership
// flags in the preference store under a prefix and the item index ("Character3",
// "BaseBallBat0"): 1 owned, 0 (or missing) locked, and any other value is left alone, so the
// controls of such an item keep whatever state they had.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"

namespace cp {

class Button;
class Text;

class Component;
class ValidationReport;

class ShopSteps {
 public:
  static constexpr int kOwned = 1;
  static constexpr int kLocked = 0;
  static constexpr float kAlertSeconds = 1.0f;
  static constexpr float kSelectButtonHideSeconds = 1.5f;
  static constexpr float kUnlockedSeconds = 1.5f;
  static constexpr const char* kSelectReverseState = "SelectCharacterReverse";

  /// The ownership flag of item `index`.
  static int Flag(const std::string& prefix, int index);
  /// Writes item `index` owned.
  static void MarkOwned(const std::string& prefix, int index);
  /// Shows the lock icon (first child) of each locked item's button, hides it for owned ones.
  static void ShowLocks(const std::string& prefix, const std::vector<Ref<GameObject>>& buttons);
  // Owned items make the select button interactable and hide the price panel; locked ones
  // disable select and show the price panel with "<price>$"; other flag values change nothing.
  /// Shows item `index` as its flag says; true if it is owned (the caller stores the choice).
  static bool ShowItem(const std::string& prefix, int index, const std::vector<int>& prices,
                       Button& select, Button& buy, GameObject& pricePanel, Text& price);
  // When the cash covers the price: hides the price panel, the buy button and the item's lock
  // icon and takes the price from the cash; the caller then stores the choice and calls
  // FinishPurchase. Ownership is not checked: the hidden buy button keeps an item from being
  // bought twice.
  /// The first steps of a purchase; false (the caller shows the alert) if the cash is short.
  static bool StartPurchase(int index, const std::vector<int>& prices,
                            const std::vector<Ref<GameObject>>& buttons, GameObject& pricePanel,
                            Button& buy);
  /// Writes the item owned and shows the new balance.
  static void FinishPurchase(const std::string& prefix, int index, Text& cash);
  /// After a purchase: shows `notice` ("Unlocked!") for kUnlockedSeconds (null: nothing).
  static void ShowUnlocked(Component& shop, const Ref<GameObject>& notice);
  /// Hides `notice` at once and stops its pending hide (null: nothing).
  static void HideUnlocked(Component& shop, const Ref<GameObject>& notice);
  /// Hides the price panel and the buy button and plays the select button's closing animation.
  static void CloseSelection(const Component& shop, Button& select, Button& buy,
                             GameObject& pricePanel);
  /// For the shops' Validate: the item buttons (the list named `buttonsField`) are set, each
  /// with its lock icon; one price (CharactersPrices) per button; the item looked at (`chIndex`)
  /// among them.
  static void ValidateItems(ValidationReport& report, std::string_view buttonsField,
                            const std::vector<Ref<GameObject>>& buttons,
                            const std::vector<int>& prices, int chIndex);

 private:
  static Routine Flash(Ref<GameObject> panel, float seconds);
};

}  // namespace cp
