#pragma once
// The weapon shop of the main menu: looks (textures) for the baseball bat. One button per look
// (its first child is the lock icon), a preview on the bat model, a price panel with a buy
// button, a select button and a short alert when the cash does not cover a price. Look 0 is free
// and written owned at every start. Choosing or buying a look makes it the current weapon.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"
#include "platform/storage/Asset.h"

namespace cp {

class Button;
class MeshRenderer;
class Text;
class Texture;

class WeaponSelection final : public Component {
 public:
  static constexpr const char* kFlagPrefix = "BaseBallBat";

  std::vector<AssetRef<Texture>> albedoTexture;
  Ref<MeshRenderer> meshRender;
  Ref<Text> Cash;
  Ref<Text> Price;
  std::vector<int> CharactersPrices;
  Ref<Button> buyBtn;
  Ref<Button> SelectBtn;
  int ChIndex = 0;
  std::vector<Ref<GameObject>> weaponButtons;
  Ref<GameObject> PricePanel;
  Ref<GameObject> AlertPanel;
  Ref<GameObject> UnlockedPanel;

  /// Writes the free look owned, then shows the locks.
  void Start() override;
  /// Shows each weapon button's lock icon by its ownership flag.
  void StartCharacterCheck();
  /// Shows look `Index` on the bat model, owned or not.
  void ChangeBaseBallTexture(int Index);
  /// A weapon button: owned looks become the weapon, locked ones show their price.
  void SelectWeapon(int Index);
  /// The buy button: buys the look if the cash covers it, else shows the alert.
  void BuyWeapon();
  /// The select button: closes the price panel and the select button (1.5 s later).
  void SelectWeapon();
  /// Hides the select button.
  void SelectButtonFalse();

  /// Every weapon button with its lock icon, its price and its look; ChIndex among them.
  static void Validate(const WeaponSelection& shop, ValidationReport& report);
  static void Describe(TypeBuilder<WeaponSelection>& t);

 private:
  Routine ShowAlertPanel();
};

}  // namespace cp
