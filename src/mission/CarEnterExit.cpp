/*
 * Switches the player between walking and driving a car. Unlike on the bike, the player's object
 * is switched off while driving, so it needs no seat, parent or physics change. EnterCar works at
 * once; ExitCar starts a routine that fades, waits, and then reverses the steps and disables this
 * component. With IsPoliceCar set, a siren on this object, a second sound and a siren button
 * follow the same cycle.
 */
#include "mission/CarEnterExit.h"

#include "core/GameManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/ScriptFault.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/ValidationReport.h"
#include "platform/packages/CarController.h"
#include "platform/packages/DrivingCamera.h"
#include "platform/packages/NavigationMarker.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Button.h"

namespace cp {
namespace {
// Seconds from the start of the fade to the change of view; the car is still under its controller
// until they have passed.
constexpr float kExitWait = 0.8f;

// A null button is skipped, so a car without one can still be entered and left.
void SetShown(const Ref<Button>& button, bool shown) {
  if (Button* b = button.Get()) b->gameObject().SetActive(shown);
}

void SetMarker(GameObject& object, bool on) {
  if (NavigationMarker* marker = object.GetComponent<NavigationMarker>()) marker->SetEnabled(on);
}

// Faults when the body is missing, because neither driving nor parking works without it.
void SetKinematic(GameObject& object, bool on) {
  Rigidbody* body = object.GetComponent<Rigidbody>();
  if (!body) throw ScriptFault("\"" + object.Path() + "\" has no Rigidbody");
  body->SetIsKinematic(on);
}
}  // namespace

void CarEnterExit::OnEnable() {
  if (Button* exit = CarExitButton.Get()) {
    exit->onClick.RemoveAllListeners();
    exit->onClick.AddListener([self = Ref<CarEnterExit>(this)] {
      // The handler holds a Ref and checks it on each click, so a click after this component is
      // destroyed does nothing.
      if (CarEnterExit* live = self.Get()) live->ExitCar();
    });
  }
  // Other cars leave the siren button's handlers alone, which matters when the button is shared
  // with a police car.
  if (IsPoliceCar)
    if (Button* siren = SirenButton.Get()) {
      siren->onClick.RemoveAllListeners();
      siren->onClick.AddListener([self = Ref<CarEnterExit>(this)] {
        if (CarEnterExit* live = self.Get()) live->PoliceCarAudioSound();
      });
    }
}

void CarEnterExit::EnterCar() {
  if (IsPoliceCar) {
    SetSiren(true);
    SetShown(SirenButton, true);
    if (asource) asource->SetEnabled(true);
  }
  // The last exit left the body kinematic, and forces do not move such a body; it has to be
  // released for the controller to drive it.
  SetKinematic(*Car, false);
  vehicleController->SetEnabled(true);
  vehicleCamera->SetTargetCar(vehicleController.Get());
  vehicleCamera->gameObject().SetActive(true);
  vehicleCanvas->SetActive(true);
  GameManager& manager = *GameManager::Instance;
  manager.PlayerControlOff(manager.PlayerCamera.Get());
  // Comes after PlayerControlOff, so the controls are handed over while the player's object is
  // still active.
  manager.player->SetActive(false);
  SetMarker(*Car, true);
}

void CarEnterExit::ExitCar() {
  // Hidden before the routine starts, so a second click cannot begin another exit during the wait.
  SetShown(CarExitButton, false);
  StartRoutine("Exitcar", Exitcar());
}

void CarEnterExit::PoliceCarAudioSound() {
  SirenSound = !SirenSound;
  SetSiren(SirenSound);
}

// Leaving the car: the fade covers the switch of views.
Routine CarEnterExit::Exitcar() {
  GameManager::Instance->FadeIn();
  co_await Seconds(kExitWait);
  // The car stays where it stopped.
  SetKinematic(*Car, true);
  vehicleController->SetEnabled(false);
  vehicleCamera->gameObject().SetActive(false);
  vehicleCanvas->SetActive(false);
  GameManager& manager = *GameManager::Instance;
  manager.PlayerControlON(manager.PlayerCamera.Get());
  // The player is placed while still inactive and switched on two lines later, so they never
  // appear at the spot where they got in.
  manager.PlayerPositionAndRotation(PlayerPosition.Get());
  SetMarker(*Car, false);
  manager.player->SetActive(true);
  // Enabling the component again runs OnEnable, which wires the buttons anew. The siren steps
  // below still run, as nothing is awaited after this line.
  SetEnabled(false);
  if (IsPoliceCar) {
    SetSiren(false);
    SetShown(SirenButton, false);
    if (asource) asource->SetEnabled(false);
  }
}

// Acts on the AudioSource of this component's own object, separate from asource. A missing one is
// logged and the caller carries on.
void CarEnterExit::SetSiren(bool on) {
  if (AudioSource* siren = GetComponent<AudioSource>())
    siren->SetEnabled(on);
  else
    Debug::Log("CarEnterExit on \"" + gameObject().Path() + "\": no siren AudioSource");
}

void CarEnterExit::Validate(const CarEnterExit& car, ValidationReport& report) {
  if (report.Set("Car", car.Car)) report.Carries<Rigidbody>("Car", *car.Car);
  report.Set("vehicleController", car.vehicleController);
  report.Set("vehicleCamera", car.vehicleCamera);
  report.Set("vehicleCanvas", car.vehicleCanvas);
  report.Set("PlayerPosition", car.PlayerPosition);
  report.Set("CarExitButton", car.CarExitButton);
  // Required only for a police car, since no other car shows or wires this button.
  if (car.IsPoliceCar) report.Set("SirenButton", car.SirenButton);
  if (!report.Holds<GameManager>())
    report.Breach("", "no GameManager in the scene to hand the player over");
}

void CarEnterExit::Describe(TypeBuilder<CarEnterExit>& t) {
  t.Field("Car", &CarEnterExit::Car)                                 // the car: body and marker
      .Field("vehicleController", &CarEnterExit::vehicleController)  // drives while enabled
      .Field("vehicleCamera", &CarEnterExit::vehicleCamera)          // follows while active
      .Field("vehicleCanvas", &CarEnterExit::vehicleCanvas)          // on-screen driving controls
      .Field("PlayerPosition", &CarEnterExit::PlayerPosition)  // where the exit puts the player
      .Field("CarExitButton", &CarEnterExit::CarExitButton)    // the exit button
      .Field("IsPoliceCar", &CarEnterExit::IsPoliceCar)        // false: a siren button
      .Field("SirenButton", &CarEnterExit::SirenButton)        // toggles the siren
      .Field("asource", &CarEnterExit::asource)  // second police sound, on while driven
      .Op("EnterCar", &CarEnterExit::EnterCar)
      .Op("ExitCar", &CarEnterExit::ExitCar)
      .Op("PoliceCarAudioSound", &CarEnterExit::PoliceCarAudioSound);
}

}  // namespace cp
