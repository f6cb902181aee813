#pragma once
// Switches the hit zone of the player's bat on and off around a swing: the attack animation's
// events call AttackBegin and AttackEnd from the scene data.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace cp {

class PlayerAnimationControl final : public Component {
 public:
  Ref<GameObject> BaseBall;  // the bat, whose box collider is its hit zone

  /// The bat's box collider on.
  void AttackBegin();
  /// The bat's box collider off.
  void AttackEnd();
  static void Describe(TypeBuilder<PlayerAnimationControl>& t);

 private:
  void SetHitZone(bool on);
};

}  // namespace cp
