/*
 * Switches the player's object between walking and driving. SetOnFoot handles the components and
 * physics body on the player, while the two Show methods set camera and panel objects active or
 * inactive. None of them touches the vehicle or depends on the others, so TrafficGameControl calls
 * them in pairs: SetOnFoot(false) with ShowDrivingView, SetOnFoot(true) with ShowOnFootView.
 */
#include "platform/packages/VehicleEntryDriver.h"

#include <string>

#include "platform/core/Debug.h"
#include "platform/core/TypeRegistry.h"
#include "platform/navigation/NavMeshObstacle.h"
#include "platform/packages/CarController.h"
#include "platform/packages/NavigationMarker.h"
#include "platform/packages/ThirdPersonCharacter.h"
#include "platform/packages/ThirdPersonUserInput.h"
#include "platform/packages/TrafficAIDriver.h"
#include "platform/packages/VehicleParts.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace cp {
namespace {
// Enables `part` when there is one; otherwise adds its name to `missing`.
void Switch(Component* part, bool on, const char* name, std::string& missing) {
  // Also disables the part when `on` is false.
  if (part) {
    part->SetEnabled(on);
    return;
  }
  missing += missing.empty() ? name : std::string(", ") + name;
}

// An empty reference is skipped without a log line, unlike a missing component in SetOnFoot.
void SetActiveIfSet(const Ref<GameObject>& object, bool active) {
  if (GameObject* o = object.Get()) o->SetActive(active);
}
}  // namespace

void VehicleEntryDriver::SetOnFoot(bool on) {
  GameObject& self = gameObject();
  std::string missing;
  // The input comes before the motor because its OnDisable sends the motor a zero move; in the
  // other order the motor would already be switched off.
  Switch(self.GetComponent<ThirdPersonUserInput>(), on, "ThirdPersonUserInput", missing);
  Switch(self.GetComponent<ThirdPersonCharacter>(), on, "ThirdPersonCharacter", missing);
  Switch(self.GetComponent<NavMeshObstacle>(), on, "NavMeshObstacle", missing);
  Switch(self.GetComponent<Collider>(), on, "Collider", missing);
  Switch(self.GetComponent<NavigationMarker>(), on, "NavigationMarker", missing);
  // The body's kinematic flag is the inverse of `on`: while driving, forces must not push the
  // player off the seat.
  if (Rigidbody* body = self.GetComponent<Rigidbody>())
    body->isKinematic = !on;
  else
    missing += missing.empty() ? "Rigidbody" : ", Rigidbody";
  if (!missing.empty())
    Debug::Log("VehicleEntryDriver on \"" + self.Path() + "\": no " + missing + " to switch");
}

// The driving camera is not among these objects; TrafficGameControl activates it itself.
void VehicleEntryDriver::ShowDrivingView() {
  SetActiveIfSet(playerCamera, false);
  SetActiveIfSet(playerControls, false);
  SetActiveIfSet(carControls, true);
}

// The on-foot panel comes on before the driving panel goes off, so both are briefly active between
// the two calls.
void VehicleEntryDriver::ShowOnFootView() {
  SetActiveIfSet(playerCamera, true);
  SetActiveIfSet(playerControls, true);
  SetActiveIfSet(carControls, false);
}

// The strings are the names under which fields and ops are registered, separate from the C++
// identifiers.
void VehicleEntryDriver::Describe(TypeBuilder<VehicleEntryDriver>& t) {
  t.Field("playerCamera", &VehicleEntryDriver::playerCamera)         // on-foot camera object
      .Field("playerControls", &VehicleEntryDriver::playerControls)  // on-foot control panel
      .Field("carControls", &VehicleEntryDriver::carControls)        // driving control panel
      .Field("parts", &VehicleEntryDriver::parts)                    // boarded vehicle's parts
      .Field("aiDriver", &VehicleEntryDriver::aiDriver)              // its AI driver
      .Field("controller", &VehicleEntryDriver::controller)          // its car or bike control
      .Field("door", &VehicleEntryDriver::door)                      // its door (cars)
      .Field("doorHandle", &VehicleEntryDriver::doorHandle)          // its handle zone
      .Field("seatPoint", &VehicleEntryDriver::seatPoint)            // its seat
      .Field("gettingOnCar", &VehicleEntryDriver::gettingOnCar)      // boarding a car
      .Field("gettingOnBike", &VehicleEntryDriver::gettingOnBike)    // boarding a bike
      .Op("SetOnFoot", &VehicleEntryDriver::SetOnFoot)
      .Op("ShowDrivingView", &VehicleEntryDriver::ShowDrivingView)
      .Op("ShowOnFootView", &VehicleEntryDriver::ShowOnFootView);
}

}  // namespace cp
