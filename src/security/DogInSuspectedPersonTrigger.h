#pragma once
// The zone around a suspect in which the sniffer dog can be set on him: while the player (a
// "Player"-tagged collider, the chosen dog) is inside, the attack button is shown. Leaving hides
// it, even in the middle of an attack.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace cp {

class DogInSuspectedPersonTrigger final : public Component {
 public:
  Ref<GameObject> AttackButton;  // the attack button's object

  /// Shows the attack button when the player comes in.
  void OnTriggerEnter(Collider& other) override;
  /// Hides the attack button when the player leaves.
  void OnTriggerExit(Collider& other) override;
  /// The attack button is set.
  static void Validate(const DogInSuspectedPersonTrigger& zone, ValidationReport& report);
  static void Describe(TypeBuilder<DogInSuspectedPersonTrigger>& t);

 private:
  void ShowButton(Collider& other, bool shown);
};

}  // namespace cp
