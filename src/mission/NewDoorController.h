#pragma once
// One side of a two-sided door: a controller on each side, both driving one door animator with
// the bools "DoorInside" and "DoorOutside". In its zone the player takes the level manager's
// door button by the shared action-button protocol; each press toggles this side's bool and
// clears the other side's. Each side keeps its own status, so opening from the inside, then
// from the outside, then from the inside again leaves the door closed.
#include "mission/Door.h"
#include "platform/core/Component.h"

namespace cp {

class Animator;
class Button;

class NewDoorController final : public Component {
 public:
  Ref<Button> ActionBtn;                     // replaced on the first frame by the DoorButton
  Ref<Animator> DoorAnimator;                // the door's animator, shared by both sides
  Door door = Door::DoorInside;              // this side; also the name of its animator bool
  Ref<NewDoorController> newDoorController;  // the controller on the door's other side

  /// First frame: the button becomes the level manager's DoorButton.
  void Start() override;
  /// The player entering shows the button and makes OpenDoor its only run-time handler.
  void OnTriggerEnter(Collider& other) override;
  /// The player leaving hides the button and removes its run-time handlers.
  void OnTriggerExit(Collider& other) override;
  /// This side's bool set to the opposite of status, status flipped, the other side's bool false.
  void OpenDoor();
  /// This side's toggle state (true after an odd number of presses).
  bool Status() const { return status; }
  /// The other side is set.
  static void Validate(const NewDoorController& side, ValidationReport& report);
  static void Describe(TypeBuilder<NewDoorController>& t);

 private:
  bool status = false;
};

}  // namespace cp
