#pragma once
// An interaction zone: each press of the action button while the player is inside fires one
// event list.
#include "platform/core/Component.h"
#include "platform/core/EventList.h"

namespace cp {

class Button;

class TriggerEvent final : public Component {
 public:
  EventList TriggerEvents;  // fired on each press of the action button inside the zone
  Ref<Button> actionbtn;    // the button shown and listened to (kept as set in the scene data)

  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;
  void OnDisable() override;
  /// Fires TriggerEvents, then hides the button (its handler and the zone stay).
  void InvokeFunction();
  static void Describe(TypeBuilder<TriggerEvent>& t);
};

}  // namespace cp
