#pragma once
// A door the player opens and closes with the level manager's door button: entering the zone
// takes the button by the shared action-button protocol, each press toggles the door. The door
// keeps its own idea of open or closed (doorstate); DoorOpen and DoorClose, called from event
// lists, move the door without changing it, so the next press may seem to do nothing.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace cp {

class Button;

class DoorOpenClose final : public Component {
 public:
  Ref<GameObject> Door;  // the door's scene object, with an animator that has the bool "Open"

  /// First frame: the button becomes the level manager's DoorButton.
  void Start() override;
  /// The player entering shows the button and makes doorcloseopen its only run-time handler.
  void OnTriggerEnter(Collider& other) override;
  /// The player leaving hides the button and removes its run-time handlers.
  void OnTriggerExit(Collider& other) override;
  /// Toggles doorstate and sets "Open" to the new state.
  void doorcloseopen();
  /// Sets "Open" true; doorstate stays as it was.
  void DoorOpen();
  /// Sets "Open" false; doorstate stays as it was.
  void DoorClose();
  /// The door's own idea of open (true) or closed.
  bool doorState() const { return doorstate; }
  static void Describe(TypeBuilder<DoorOpenClose>& t);

 private:
  bool doorstate = false;
  Ref<Button> actionbtn;
};

}  // namespace cp
