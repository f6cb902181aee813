#pragma once
// A fighter's weapon colliders (the player's bat, a guard's baton): the attack animation switches
// them on as the swing begins and off as it ends, through its animation events.
#include <vector>

#include "platform/core/Component.h"

namespace cp {

class BoxCollider;

class AttackEvent final : public Component {
 public:
  std::vector<Ref<BoxCollider>> colliders;  // filled on the first frame

  /// Collects every box collider of the object and its active descendants, once, so that a
  /// swing does not search (colliders that are merely switched off are included).
  void Start() override;
  /// Switches every collected collider on, in list order.
  void AttackBegin();
  /// Switches every collected collider off, in list order.
  void AttackEnd();

  static void Describe(TypeBuilder<AttackEvent>& t);

 private:
  void SwitchAll(bool on);
};

}  // namespace cp
