/*
 * Lends the level manager's door button to this door while the player is in its zone. Start
 * fetches the button, entering hooks the toggle to it, and leaving gives it up again, so the zone
 * handlers rely on Start having run.
 */
#include "mission/DoorOpenClose.h"

#include "core/GameManager.h"
#include "mission/ActionButtonProtocol.h"
#include "mission/Door.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Button.h"

namespace cp {

// The manager is dereferenced without a test, so it has to be registered by the time this runs.
void DoorOpenClose::Start() { actionbtn = GameManager::Instance->DoorButton; }

void DoorOpenClose::OnTriggerEnter(Collider& other) {
  if (other.gameObject().CompareTag("Player"))
    ActionButtonProtocol::Take(actionbtn, this, &DoorOpenClose::doorcloseopen);
}

void DoorOpenClose::OnTriggerExit(Collider& other) {
  if (other.gameObject().CompareTag("Player")) ActionButtonProtocol::Release(actionbtn);
}

void DoorOpenClose::doorcloseopen() {
  // Flipped before it is sent: doorstate starts false, so the first press sends true and the
  // second sends false.
  doorstate = !doorstate;
  SetDoorOpen(Door, doorstate, *this);
}

void DoorOpenClose::DoorOpen() { SetDoorOpen(Door, true, *this); }

void DoorOpenClose::DoorClose() { SetDoorOpen(Door, false, *this); }

void DoorOpenClose::Describe(TypeBuilder<DoorOpenClose>& t) {
  t.Field("Door", &DoorOpenClose::Door)  // object with the door animator ("Open")
      .Op("doorcloseopen", &DoorOpenClose::doorcloseopen)
      .Op("DoorOpen", &DoorOpenClose::DoorOpen)
      .Op("DoorClose", &DoorOpenClose::DoorClose);
}

}  // namespace cp
