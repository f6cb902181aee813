/*
 * Hands a vehicle from its AI driver to the player and takes the player out again. GetInVehicle
 * checks the entry driver's references, swaps AI for controller, moves camera and views over, then
 * seats the player under the vehicle's transform. It records the player in current_, the old
 * parent in formerParent_ and sets driving; GetOutVehicle depends on these three and clears them.
 */
#include "platform/packages/TrafficGameControl.h"

#include <cmath>
#include <string>

#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/math/MathUtil.h"
#include "platform/packages/CarController.h"
#include "platform/packages/DrivingCamera.h"
#include "platform/packages/DrivingControls.h"
#include "platform/packages/TrafficAIDriver.h"
#include "platform/packages/VehicleEntryDriver.h"
#include "platform/packages/VehicleParts.h"
#include "platform/physics/Rigidbody.h"

namespace cp {
namespace {
constexpr float kDoorOpenDegrees = 70;
constexpr float kDoorSeconds = 0.6f;

// The references get-in needs that are not filled in, by name ("" when all are).
std::string Unfilled(const VehicleEntryDriver& d) {
  std::string missing;
  // Joins the names with commas: no parts and no door gives "parts, door".
  auto need = [&](bool ok, const char* name) {
    if (!ok) missing += (missing.empty() ? "" : ", ") + std::string(name);
  };
  need(d.parts.Get() != nullptr, "parts");
  need(d.aiDriver.Get() != nullptr, "aiDriver");
  need(d.controller.Get() != nullptr, "controller");
  need(d.doorHandle.Get() != nullptr, "doorHandle");
  need(d.seatPoint.Get() != nullptr, "seatPoint");
  // A bike passes without a door; the routine that moves the door checks for null itself.
  need(d.gettingOnBike || d.door.Get() != nullptr, "door");
  need(d.gettingOnCar || d.gettingOnBike, "gettingOnCar or gettingOnBike");
  return missing;
}

void SetKinematic(GameObject& object, bool on) {
  if (Rigidbody* body = object.GetComponent<Rigidbody>()) body->SetIsKinematic(on);
}
}  // namespace

Ref<TrafficGameControl> TrafficGameControl::Instance;

void TrafficGameControl::Awake() { Instance = this; }

void TrafficGameControl::OnDestroy() {
  // Only the control that Instance points to clears it, so destroying an older one leaves a newer
  // one in place.
  if (Instance.Get() == this) Instance = nullptr;
}

void TrafficGameControl::GetInVehicle(VehicleEntryDriver* driver) {
  if (!driver) {
    Debug::Log("TrafficGameControl: get-in without a player's entry driver; nothing done");
    return;
  }
  // Checked before anything is changed, so a refused get-in leaves player and vehicle as they
  // were. The unchecked dereferences below rely on it.
  if (const std::string missing = Unfilled(*driver); !missing.empty()) {
    Debug::Log("TrafficGameControl: get-in on \"" + driver->gameObject().Path() + "\" with no " +
               missing + "; nothing done");
    return;
  }
  GameObject& vehicle = driver->parts->gameObject();
  // The AI driver's Update calls SetInput or Hold on this same controller, so it must be off while
  // the player drives.
  driver->aiDriver->SetEnabled(false);
  CarController& car = *driver->controller;
  // Without controls of its own the game control drives with the panel the driver shows.
  Ref<DrivingControls> drive = controls;
  if (!drive)
    if (GameObject* panel = driver->carControls.Get())
      drive = panel->GetComponent<DrivingControls>();
  // May still be empty here, when neither the game control nor the panel supplies controls.
  car.controls = drive;
  car.SetEnabled(true);
  // Lets physics move the vehicle; one without a Rigidbody is skipped silently.
  SetKinematic(vehicle, false);
  if (DrivingCamera* camera = drivingCamera.Get()) {
    camera->SetTargetCar(&car);
    camera->gameObject().SetActive(true);
  }
  // Turns off the player's motor and collider before the player is placed inside the vehicle.
  driver->SetOnFoot(false);
  driver->ShowDrivingView();
  Transform& player = driver->transform();
  const Transform& seat = driver->seatPoint->transform();
  // Must be read before SetParent replaces it.
  formerParent_ = player.parent();
  player.SetParent(&vehicle.transform(), true);
  player.SetPosition(seat.position());
  player.SetRotation(seat.rotation());
  if (driver->gettingOnCar) StartRoutine("door", SwingDoor(driver->door));
  if (GameObject* prompt = GetInPrompt.Get()) prompt->SetActive(false);
  driving = true;
  current_ = driver;
}

void TrafficGameControl::GetOutVehicle() {
  VehicleEntryDriver* driver = current_.Get();
  // Makes a second call, or one after the entry driver is gone, do nothing.
  if (!driver || !driving) return;
  if (CarController* car = driver->controller.Get()) {
    car->controls = nullptr;
    car->SetEnabled(false);
  }
  // Back where the player stood in the scene before getting in (the parent may be gone).
  Transform& player = driver->transform();
  player.SetParent(formerParent_.Get(), true);
  formerParent_ = nullptr;
  // Without a handle the player is not moved to a new spot.
  if (const GameObject* handle = driver->doorHandle.Get()) {
    const Vec3 beside = handle->transform().position();
    const Vec3 forward = handle->transform().rotation().Rotate({0, 0, 1});
    player.SetPosition(beside);
    // Keeps only the handle's heading, so the player stands upright on a tilted vehicle: forward
    // (1, 0, 0) gives a yaw of 90 degrees.
    player.SetRotation(Quat::Euler({0, std::atan2(forward.x, forward.z) * MathUtil::kRad2Deg, 0}));
  }
  // Comes after the move, so the collider is switched on beside the vehicle and not at the seat.
  driver->SetOnFoot(true);
  driver->ShowOnFootView();
  if (DrivingCamera* camera = drivingCamera.Get()) camera->gameObject().SetActive(false);
  driving = false;
  current_ = nullptr;
}

VehicleEntryDriver* TrafficGameControl::Driver() const { return current_.Get(); }

// The door swings open as the player gets in and shuts behind.
Routine TrafficGameControl::SwingDoor(Ref<GameObject> door) {
  if (!door) co_return;
  // The shut pose is saved first, then the door is set open in one step, held for kDoorSeconds and
  // set back in one step.
  const Quat shut = door->transform().localRotation;
  door->transform().localRotation = shut * Quat::Euler({0, -kDoorOpenDegrees, 0});
  co_await Seconds(kDoorSeconds);
  // The door may have been destroyed during the wait, so the reference is tested again.
  if (door) door->transform().localRotation = shut;
}

void TrafficGameControl::Describe(TypeBuilder<TrafficGameControl>& t) {
  t.Field("GetInPrompt", &TrafficGameControl::GetInPrompt)         // the get-in prompt
      .Field("controls", &TrafficGameControl::controls)            // on-screen driving controls
      .Field("drivingCamera", &TrafficGameControl::drivingCamera)  // follows the vehicle driven
      .Field("driving", &TrafficGameControl::driving)              // false: the player drives
      .Op("GetOutVehicle", &TrafficGameControl::GetOutVehicle);
}

}  // namespace cp
