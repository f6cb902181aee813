/*
 * Toggles a door from a button that belongs to it, hooking the button up again on each visit of
 * the player. Presses go through the stored state, while the direct open and close calls set the
 * animator alone.
 */
#include "mission/FridgeDoor.h"

#include "mission/ActionButtonProtocol.h"
#include "mission/Door.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Button.h"

namespace cp {

void FridgeDoor::OnTriggerEnter(Collider& other) {
  if (!other.gameObject().CompareTag("Player")) return;
  actionbtn->gameObject().SetActive(true);
  ActionButtonFunction(actionbtn.Get());
}

void FridgeDoor::OnTriggerExit(Collider& other) {
  if (other.gameObject().CompareTag("Player")) ActionButtonProtocol::Hide(actionbtn);
}

void FridgeDoor::ActionButtonFunction(Button*) {
  Button& button = *actionbtn;
  // Cleared first because the handler from the last visit is still there; with two of them, one
  // press would toggle twice and leave the door as it was.
  button.onClick.RemoveAllListeners();
  // The handler can outlive the fridge, so it holds a reference that is tested at each press
  // instead of a bare this.
  button.onClick.AddListener([self = Ref<FridgeDoor>(this)] {
    if (FridgeDoor* live = self.Get()) live->doorcloseopen();
  });
}

void FridgeDoor::doorcloseopen() {
  // A loaded doorstate of true makes the first press send false. Nothing here sends the loaded
  // state to the animator, so the animator has to start in the matching pose.
  doorstate = !doorstate;
  SetDoorOpen(door, doorstate, *this);
}

void FridgeDoor::doorOpen() { SetDoorOpen(door, true, *this); }

void FridgeDoor::doorClose() { SetDoorOpen(door, false, *this); }

void FridgeDoor::Describe(TypeBuilder<FridgeDoor>& t) {
  t.Field("doorstate",
          &FridgeDoor::doorstate)  // bool, default false; true: the door counts as open
      .Field("actionbtn", &FridgeDoor::actionbtn)  // button of its own, shown in the zone
      .Field("door", &FridgeDoor::door)            // object with the door animator ("Open")
      .Op("ActionButtonFunction", &FridgeDoor::ActionButtonFunction)
      .Op("doorcloseopen", &FridgeDoor::doorcloseopen)
      .Op("doorOpen", &FridgeDoor::doorOpen)
      .Op("doorClose", &FridgeDoor::doorClose);
}

}  // namespace cp
