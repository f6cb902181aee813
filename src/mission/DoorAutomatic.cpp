/*
 * Turns the player's entering and leaving of the trigger zone directly into the door's "Open"
 * state, keeping no state of its own.
 */
#include "mission/DoorAutomatic.h"

#include "mission/Door.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/Collider.h"

namespace cp {

void DoorAutomatic::OnTriggerEnter(Collider& other) {
  // Door is the scene-object field here; inside the class it hides the door-side enum of that
  // name.
  if (other.gameObject().CompareTag("Player")) SetDoorOpen(Door, true, *this);
}

void DoorAutomatic::OnTriggerExit(Collider& other) {
  if (other.gameObject().CompareTag("Player")) SetDoorOpen(Door, false, *this);
}

void DoorAutomatic::Describe(TypeBuilder<DoorAutomatic>& t) {
  t.Field("Door", &DoorAutomatic::Door);  // object with the door animator; "Open" while inside
}

}  // namespace cp
