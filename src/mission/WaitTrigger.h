#pragma once
// A waypoint: a trigger zone that, when the player (or a vehicle) arrives, fires three event
// lists in a timed sequence, either at once or after the action button is pressed in the zone.
#include "platform/core/Component.h"
#include "platform/core/EventList.h"

namespace cp {

class Button;

class WaitTrigger final : public Component {
 public:
  EventList TriggerEvents;  // fired first, when the waypoint is taken
  EventList MidEvent;       // fired mideventwait seconds after TriggerEvents
  EventList WaitEvent;      // fired lasteventwait seconds after MidEvent
  Ref<Button> actionbtn;    // replaced by the level manager's ActionButton unless ModeCar
  float mideventwait = 0;   // seconds of scaled time
  float lasteventwait = 0;  // seconds of scaled time
  bool Interacted = false;  // taken by pressing the action button inside the zone
  bool ModeCar = false;     // keep the button set in the scene data

  void Start() override;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;
  /// Takes the waypoint: own box collider off, button hidden, then the three lists in sequence.
  void InvokeFunction();
  /// Fires the three lists in sequence, leaving the collider and the button alone.
  void SimpleInvokeWithOutButton();
  /// With ModeCar the button is set; without, a level manager in the scene lends its own.
  static void Validate(const WaitTrigger& waypoint, ValidationReport& report);
  static void Describe(TypeBuilder<WaitTrigger>& t);

 private:
  static bool CountsAsPlayer(const GameObject& other);
  Routine invokefunction();
  Routine invokefunctionWithOutButton();
};

}  // namespace cp
