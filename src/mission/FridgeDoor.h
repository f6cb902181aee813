#pragma once
// A fridge (or cupboard) door on a button of its own: entering the zone shows the button and
// makes doorcloseopen its only run-time handler; leaving only hides the button, so the handler
// stays for the next visit. Its open-or-closed state starts as the scene data sets it.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace cp {

class Button;

class FridgeDoor final : public Component {
 public:
  bool doorstate = false;  // the toggle's state (true: open)
  Ref<Button> actionbtn;   // the fridge's own button
  Ref<GameObject> door;    // the door's scene object, with an animator that has the bool "Open"

  /// The player entering shows the button, then ActionButtonFunction.
  void OnTriggerEnter(Collider& other) override;
  /// The player leaving hides the button; its click handler stays.
  void OnTriggerExit(Collider& other) override;
  /// Makes doorcloseopen the only run-time click handler of actionbtn (`action` is not used).
  void ActionButtonFunction(Button* action);
  /// Toggles doorstate and sets "Open" to the new state.
  void doorcloseopen();
  /// Sets "Open" true; doorstate stays as it was.
  void doorOpen();
  /// Sets "Open" false; doorstate stays as it was.
  void doorClose();
  static void Describe(TypeBuilder<FridgeDoor>& t);
};

}  // namespace cp
