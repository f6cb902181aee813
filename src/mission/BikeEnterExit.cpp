/*
 * Moves the player between walking and riding by switching physics, controls, camera and radar
 * marker together. EnterBike does it all in one call, while ExitBike starts a routine that fades
 * the screen, waits, and then undoes the same steps. The rider stays visible on the bike, so their
 * body is made passive and attached to it. Both directions take the player and the player's camera
 * from GameManager::Instance, which must be live.
 */
#include "mission/BikeEnterExit.h"

#include "core/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/ScriptFault.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/ValidationReport.h"
#include "platform/packages/CarController.h"
#include "platform/packages/DrivingCamera.h"
#include "platform/packages/NavigationMarker.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Button.h"

namespace cp {
namespace {
// Seconds between the start of the fade and the change of view; the bike stays driven and the
// rider attached during this time.
constexpr float kExitWait = 0.8f;

// For bodies that riding depends on: a missing one raises a fault, whereas SetMarker skips an
// object without its component.
Rigidbody& BodyOf(GameObject& object) {
  Rigidbody* body = object.GetComponent<Rigidbody>();
  if (!body) throw ScriptFault("\"" + object.Path() + "\" has no Rigidbody");
  return *body;
}

void SetMarker(GameObject& object, bool on) {
  if (NavigationMarker* marker = object.GetComponent<NavigationMarker>()) marker->SetEnabled(on);
}

// The rider's collisions and gravity: off while riding, so the bike carries the rider.
void SetRiding(GameObject& player, bool riding) {
  // Fetched before anything is changed, so a player without a Rigidbody faults with the capsule
  // still as it was. The capsule itself is optional.
  Rigidbody& body = BodyOf(player);
  body.SetIsKinematic(riding);
  if (CapsuleCollider* capsule = player.GetComponent<CapsuleCollider>())
    capsule->SetEnabled(!riding);
  body.SetUseGravity(!riding);
}
}  // namespace

void BikeEnterExit::OnEnable() {
  if (Button* exit = CarExitButton.Get()) {
    // Enabling can happen more than once; clearing first leaves one handler, that of the bike
    // enabled last if several share the button.
    exit->onClick.RemoveAllListeners();
    exit->onClick.AddListener([self = Ref<BikeEnterExit>(this)] {
      if (BikeEnterExit* live = self.Get()) live->ExitBike();
    });
  }
}

void BikeEnterExit::EnterBike() {
  // Exitbike leaves the bike kinematic, and a kinematic body ignores forces, so it is released
  // before the controller is switched on.
  BodyOf(*Bike).SetIsKinematic(false);
  vehicleController->SetEnabled(true);
  vehicleCamera->SetTargetCar(vehicleController.Get());
  vehicleCamera->gameObject().SetActive(true);
  vehicleCanvas->SetActive(true);
  GameManager& manager = *GameManager::Instance;
  manager.PlayerControlOff(manager.PlayerCamera.Get());
  GameObject& player = *manager.player;
  // Collisions go off before the move to the seat, where the rider's capsule could otherwise push
  // against the bike.
  SetRiding(player, true);
  manager.Animationtrue("Bike");
  const Transform& seat = PlayerSitPosition->transform();
  player.transform().SetPosition(seat.position());
  player.transform().SetRotation(seat.rotation());
  player.transform().SetParent(PlayerParent.Get(), true);
  SetMarker(player, false);
  SetMarker(gameObject(), true);
}

void BikeEnterExit::ExitBike() { StartRoutine("Exitbike", Exitbike()); }

Routine BikeEnterExit::Exitbike() {
  GameManager::Instance->FadeIn();
  co_await Seconds(kExitWait);
  // Looked up afresh after the wait instead of being held across it. Nothing below suspends again,
  // so the whole switch happens in one go.
  GameManager& manager = *GameManager::Instance;
  manager.Animationfalse("Bike");
  GameObject& player = *manager.player;
  SetRiding(player, false);
  BodyOf(*Bike).SetIsKinematic(true);
  vehicleController->SetEnabled(false);
  vehicleCamera->gameObject().SetActive(false);
  vehicleCanvas->SetActive(false);
  manager.PlayerControlON(manager.PlayerCamera.Get());
  manager.PlayerPositionAndRotation(PlayerPosition.Get());
  player.transform().SetParent(nullptr, true);
  SetMarker(gameObject(), false);
  SetMarker(player, true);
}

void BikeEnterExit::Validate(const BikeEnterExit& bike, ValidationReport& report) {
  if (report.Set("Bike", bike.Bike)) report.Carries<Rigidbody>("Bike", *bike.Bike);
  report.Set("vehicleController", bike.vehicleController);
  report.Set("vehicleCamera", bike.vehicleCamera);
  report.Set("vehicleCanvas", bike.vehicleCanvas);
  report.Set("PlayerPosition", bike.PlayerPosition);
  report.Set("PlayerSitPosition", bike.PlayerSitPosition);
  // CarExitButton and PlayerParent go unreported: OnEnable skips a null button, and a null parent
  // means the rider is attached to nothing.
  if (!report.Holds<GameManager>())
    report.Breach("", "no GameManager in the scene to hand the player over");
}

void BikeEnterExit::Describe(TypeBuilder<BikeEnterExit>& t) {
  t.Field("Bike", &BikeEnterExit::Bike)                               // the bike: its body
      .Field("vehicleController", &BikeEnterExit::vehicleController)  // drives while enabled
      .Field("vehicleCamera", &BikeEnterExit::vehicleCamera)          // follows while active
      .Field("vehicleCanvas", &BikeEnterExit::vehicleCanvas)          // on-screen controls
      .Field("PlayerPosition", &BikeEnterExit::PlayerPosition)  // where the exit puts the rider
      .Field("PlayerSitPosition", &BikeEnterExit::PlayerSitPosition)  // the rider's seat
      .Field("CarExitButton", &BikeEnterExit::CarExitButton)          // the exit button
      .Field("PlayerParent", &BikeEnterExit::PlayerParent)  // the rider rides attached to it
      .Op("EnterBike", &BikeEnterExit::EnterBike)
      .Op("ExitBike", &BikeEnterExit::ExitBike);
}

}  // namespace cp
