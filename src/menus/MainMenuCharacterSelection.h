#pragma once
// The character shop of the main menu: one button per character (its first child is the lock
// icon), a price panel with a buy button, a select button, and a short alert when the cash does
// not cover a price. Characters 0 and 3 (the ones the mode choice picks) are free and written
// owned at every start. Choosing or buying a character makes it the current one.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"

namespace cp {

class Button;
class Text;

class MainMenuCharacterSelection final : public Component {
 public:
  static constexpr const char* kFlagPrefix = "Character";

  Ref<Text> Cash;
  Ref<Text> Price;
  std::vector<int> CharactersPrices;
  Ref<Button> buyBtn;
  Ref<Button> SelectBtn;
  int ChIndex = 0;
  std::vector<Ref<GameObject>> CharacterButtons;
  Ref<GameObject> PricePanel;
  Ref<GameObject> AlertPanel;
  Ref<GameObject> UnlockedPanel;

  /// Writes the free characters owned, then shows the locks.
  void Start() override;
  /// Shows each character button's lock icon by its ownership flag.
  void StartCharacterCheck();
  /// A character button: owned ones become current, locked ones show their price.
  void SelectCharacter(int Index);
  /// The buy button: buys the character looked at if the cash covers it, else shows the alert.
  void BuyCharcater();
  /// The select button: closes the price panel and the select button (1.5 s later).
  void SelectCharacter();
  /// Hides the select button.
  void SelectButtonFalse();

  /// Every character button with its lock icon and its price; ChIndex among them.
  static void Validate(const MainMenuCharacterSelection& shop, ValidationReport& report);
  static void Describe(TypeBuilder<MainMenuCharacterSelection>& t);

 private:
  Routine ShowAlertPanel();
};

}  // namespace cp
