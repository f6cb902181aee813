#pragma once
// A waypoint beside a traffic car or bike: the player arriving (or pressing the action button
// there) fires its three event lists in a timed sequence, like any waypoint, and its two extra
// operations put the player into that vehicle and take the player out through the traffic
// package. The zone stays armed, so the player can come back to the vehicle.
#include "platform/core/Component.h"
#include "platform/core/EventList.h"
#include "platform/core/Routine.h"

namespace cp {

class Button;
class GameObject;

class SitInVehicle final : public Component {
 public:
  EventList TriggerEvents;  // fired first
  EventList MidEvent;       // fired mideventwait seconds later
  EventList WaitEvent;      // fired lasteventwait seconds after MidEvent
  Ref<Button> actionbtn;    // the button pressed in the zone (Interacted)
  float mideventwait = 0;   // seconds of scaled time
  float lasteventwait = 0;  // seconds of scaled time
  bool Interacted = false;  // taken by pressing actionbtn inside the zone
  bool ModeCar = false;     // boards the traffic car Car
  bool ModeBike = false;    // boards the traffic bike Bike
  Ref<GameObject> Car;
  Ref<GameObject> Bike;

  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;
  /// Starts the waypoint's sequence (the zone stays on).
  void InvokeFunction();
  /// Starts the sequence without touching the button.
  void SimpleInvokeWithOutButton();
  /// Puts the player into the traffic car or onto the traffic bike.
  void GetInCarBike();
  /// Takes the player out of it.
  void GetOutCarBike();

  static void Validate(const SitInVehicle& zone, ValidationReport& report);
  static void Describe(TypeBuilder<SitInVehicle>& t);

 private:
  Routine invokefunction();
  Routine invokefunctionWithOutButton();
};

}  // namespace cp
