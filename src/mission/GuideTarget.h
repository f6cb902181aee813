#pragma once
// A place the player is sent to next: put on a waypoint (or any zone the player must reach), it
// tells the walking guide where to point the beacon and the edge arrow, what one-line step to
// show in the objective banner, and what the action button does while the player stands in it.
// A target counts while its object is active, it is enabled and its own box collider (if it has
// one) is on, so a taken waypoint (its zone switched off) stops being pointed at by itself.
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace cp {

class GuideTarget final : public Component {
 public:
  std::string Objective;    // the step shown in the objective banner while this is the target
  std::string ActionLabel;  // the action button's label while the player is inside the zone
  float BeaconHeight = 0;   // metres above the object's position the edge arrow aims at

  void OnEnable() override;
  void OnDisable() override;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;

  /// True while the target is on: its object active, it enabled, its box collider (if any) on.
  bool Armed() const;
  /// True while the player (or a vehicle) is inside the zone as the trigger notifications said.
  bool PlayerInside() const { return playerInside_; }
  /// The armed target switched on last, or nullptr when no target is armed.
  static GuideTarget* Current();
  /// The armed target the player entered last and is still inside, or nullptr.
  static GuideTarget* Occupied();

  static void Describe(TypeBuilder<GuideTarget>& t);

 private:
  static bool CountsAsPlayer(const GameObject& other);

  bool playerInside_ = false;
  unsigned entered_ = 0;  // when the player last came in, counted in entries of any target
  static unsigned entries_;
  // Targets in the order they were switched on; every entry of a live, enabled component.
  static std::vector<Ref<GuideTarget>> enabled_;
};

}  // namespace cp
