#pragma once
// A sliding door that opens by itself: its trigger zone sets the door animator's bool "Open"
// while the player is inside. It needs no button.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace cp {

class DoorAutomatic final : public Component {
 public:
  Ref<GameObject> Door;  // the door's scene object, with an animator that has the bool "Open"

  /// The player entering the zone opens the door.
  void OnTriggerEnter(Collider& other) override;
  /// The player leaving the zone closes it.
  void OnTriggerExit(Collider& other) override;
  static void Describe(TypeBuilder<DoorAutomatic>& t);
};

}  // namespace cp
