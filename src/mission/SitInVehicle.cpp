/*
 * Splits into two halves that don't call each other. The trigger half reacts to the player and
 * starts a routine that fires the event lists with waits between them. The boarding half copies
 * the vehicle's parts into the player's entry driver, then passes that driver to the traffic
 * control, which also handles getting out. Boarding therefore starts only when GetInCarBike is
 * called from outside, for which Describe registers it by name.
 */
#include "mission/SitInVehicle.h"

#include "core/GameManager.h"
#include "mission/ActionButtonProtocol.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/ValidationReport.h"
#include "platform/packages/CarController.h"
#include "platform/packages/NavigationMarker.h"
#include "platform/packages/TrafficAIDriver.h"
#include "platform/packages/TrafficGameControl.h"
#include "platform/packages/VehicleEntryDriver.h"
#include "platform/packages/VehicleParts.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Button.h"

namespace cp {
namespace {
// An unset vehicle, or one without a NavigationMarker, is passed over silently, so callers need no
// checks of their own.
void SetMarker(const Ref<GameObject>& vehicle, bool on) {
  if (GameObject* v = vehicle.Get())
    if (NavigationMarker* marker = v->GetComponent<NavigationMarker>()) marker->SetEnabled(on);
}

// Fills the entry driver with `vehicle`'s parts; unset parts stay unset for get-in to report.
void Fill(VehicleEntryDriver& driver, GameObject& vehicle, bool bike) {
  // Every driver field below is written even when a component is missing, so nothing from a
  // previously boarded vehicle is left behind.
  VehicleParts* parts = vehicle.GetComponent<VehicleParts>();
  driver.parts = parts;
  driver.aiDriver = vehicle.GetComponent<TrafficAIDriver>();
  driver.controller = vehicle.GetComponent<CarController>();
  // A bike leaves the door unset even if its parts name one.
  driver.door = bike || !parts ? Ref<GameObject>() : parts->Door;
  driver.doorHandle = parts ? parts->DoorHandle : Ref<GameObject>();
  driver.seatPoint = parts ? parts->SeatPoint : Ref<GameObject>();
  driver.gettingOnCar = !bike;
  driver.gettingOnBike = bike;
}
}  // namespace

// With Interacted off, each entry by the player starts the sequence at once. With it on, entry
// only ties InvokeFunction to the action button, and the press starts it.
void SitInVehicle::OnTriggerEnter(Collider& other) {
  if (!other.gameObject().CompareTag("Player")) return;
  if (!Interacted)
    InvokeFunction();
  else
    ActionButtonProtocol::Take(actionbtn, this, &SitInVehicle::InvokeFunction);
}

void SitInVehicle::OnTriggerExit(Collider& other) {
  // Mirrors the condition under which entry took the button, so a zone that fires on entry never
  // releases a button it did not take.
  if (Interacted && other.gameObject().CompareTag("Player"))
    ActionButtonProtocol::Release(actionbtn);
}

void SitInVehicle::InvokeFunction() { StartRoutine("invokefunction", invokefunction()); }

void SitInVehicle::SimpleInvokeWithOutButton() {
  StartRoutine("invokefunctionWithOutButton", invokefunctionWithOutButton());
}

// GameManager::Instance and its player must exist by now, since they are used unchecked; a missing
// traffic control or entry driver is logged and ends the call.
void SitInVehicle::GetInCarBike() {
  if (ModeCar) SetMarker(Car, true);
  if (ModeBike) SetMarker(Bike, true);
  TrafficGameControl* control = TrafficGameControl::Instance.Get();
  if (!control) {
    Debug::Log("SitInVehicle on \"" + gameObject().Path() + "\": no TrafficGameControl");
    return;
  }
  if (GameObject* prompt = control->GetInPrompt.Get()) prompt->SetActive(true);
  control->driving = true;
  GameObject& player = *GameManager::Instance->player;
  VehicleEntryDriver* driver = player.GetComponent<VehicleEntryDriver>();
  if (!driver) {
    Debug::Log("SitInVehicle on \"" + gameObject().Path() + "\": the player has no entry driver");
    return;
  }
  // Both modes set: the bike is filled in last and wins.
  if (ModeCar && Car) Fill(*driver, *Car, false);
  if (ModeCar)
    if (GameObject* prompt = control->GetInPrompt.Get()) prompt->SetActive(false);
  if (ModeBike && Bike) Fill(*driver, *Bike, true);
  if (ModeBike)
    if (GameObject* prompt = control->GetInPrompt.Get()) prompt->SetActive(false);
  // Comes last because the driver must already describe the vehicle. With both modes and both
  // vehicles set, gettingOnCar ends false and gettingOnBike true.
  control->GetInVehicle(driver);
}

// Without a traffic control the markers are still switched off.
void SitInVehicle::GetOutCarBike() {
  if (TrafficGameControl* control = TrafficGameControl::Instance.Get()) control->GetOutVehicle();
  if (ModeCar) SetMarker(Car, false);
  if (ModeBike) SetMarker(Bike, false);
}

// If an event list switches the zone's own object off, the routine ends there.
Routine SitInVehicle::invokefunction() {
  // With mideventwait 2 and lasteventwait 3, the lists fire at 0, 2 and 5 seconds: the second wait
  // counts from MidEvent, not from the start.
  TriggerEvents.Invoke();
  ActionButtonProtocol::Hide(actionbtn);
  co_await Seconds(mideventwait);
  MidEvent.Invoke();
  co_await Seconds(lasteventwait);
  WaitEvent.Invoke();
}

// Same timing as invokefunction, but actionbtn is left alone, so this also works where no button
// is set.
Routine SitInVehicle::invokefunctionWithOutButton() {
  TriggerEvents.Invoke();
  co_await Seconds(mideventwait);
  MidEvent.Invoke();
  co_await Seconds(lasteventwait);
  WaitEvent.Invoke();
  co_await NextFrame();
}

void SitInVehicle::Validate(const SitInVehicle& zone, ValidationReport& report) {
  report.Set("actionbtn", zone.actionbtn);
  // Set is tested first so that Car is dereferenced only when it is there; Bike follows the same
  // pattern.
  if (zone.ModeCar && report.Set("Car", zone.Car)) report.Carries<VehicleParts>("Car", *zone.Car);
  if (zone.ModeBike && report.Set("Bike", zone.Bike))
    report.Carries<VehicleParts>("Bike", *zone.Bike);
  // Only boarding needs the traffic control; a zone with neither mode set passes without one.
  if ((zone.ModeCar || zone.ModeBike) && !report.Holds<TrafficGameControl>())
    report.Breach("", "no TrafficGameControl in the scene to board through");
}

void SitInVehicle::Describe(TypeBuilder<SitInVehicle>& t) {
  t.Field("TriggerEvents", &SitInVehicle::TriggerEvents)     // calls when the zone is taken
      .Field("MidEvent", &SitInVehicle::MidEvent)            // calls mideventwait s later
      .Field("WaitEvent", &SitInVehicle::WaitEvent)          // calls lasteventwait s after
      .Field("actionbtn", &SitInVehicle::actionbtn)          // the button pressed in the zone
      .Field("mideventwait", &SitInVehicle::mideventwait)    // s, 0: first gap
      .Field("lasteventwait", &SitInVehicle::lasteventwait)  // s, 0: second gap
      .Field("Interacted", &SitInVehicle::Interacted)        // false: taken on entry
      .Field("ModeCar", &SitInVehicle::ModeCar)              // boards Car
      .Field("ModeBike", &SitInVehicle::ModeBike)            // boards Bike
      .Field("Car", &SitInVehicle::Car)                      // a traffic car
      .Field("Bike", &SitInVehicle::Bike)                    // a traffic bike
      .Op("InvokeFunction", &SitInVehicle::InvokeFunction)
      .Op("SimpleInvokeWithOutButton", &SitInVehicle::SimpleInvokeWithOutButton)
      .Op("GetInCarBike", &SitInVehicle::GetInCarBike)
      .Op("GetOutCarBike", &SitInVehicle::GetOutCarBike);
}

}  // namespace cp
