#include "mission/NewDoorController.h"

#include "core/GameManager.h"
#include "mission/ActionButtonProtocol.h"
#include "platform/animation/Animator.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/ValidationReport.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Button.h"

namespace cp {

void NewDoorController::Start() { ActionBtn = GameManager::Instance->DoorButton; }

void NewDoorController::OnTriggerEnter(Collider& other) {
  if (other.gameObject().CompareTag("Player"))
    ActionButtonProtocol::Take(ActionBtn, this, &NewDoorController::OpenDoor);
}

void NewDoorController::OnTriggerExit(Collider& other) {
  if (other.gameObject().CompareTag("Player")) ActionButtonProtocol::Release(ActionBtn);
}

void NewDoorController::OpenDoor() {
  Animator& animator = *DoorAnimator;
  animator.SetBool(DoorName(door), !status);
  status = !status;
  // The other side's bool goes through this side's animator: both sides share one.
  animator.SetBool(DoorName(newDoorController->door), false);
}

// Every press clears the other side's bool.
void NewDoorController::Validate(const NewDoorController& side, ValidationReport& report) {
  report.Set("newDoorController", side.newDoorController);
}

void NewDoorController::Describe(TypeBuilder<NewDoorController>& t) {
  t.Field("ActionBtn", &NewDoorController::ActionBtn)           // button; the DoorButton at start
      .Field("DoorAnimator", &NewDoorController::DoorAnimator)  // animator with both side bools
      .Field("door", &NewDoorController::door)  // "DoorInside" (0) or "DoorOutside" (1)
      .Field("newDoorController", &NewDoorController::newDoorController)  // the other side
      .Op("OpenDoor", &NewDoorController::OpenDoor);
}

}  // namespace cp
