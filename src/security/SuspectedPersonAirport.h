#pragma once
// A waypoint zone of a suspect's route through the airport: when the suspect (the object named
// exactly Name) walks in, it switches the next waypoint on, sends the suspect's AI controller
// there and switches itself off, so chained waypoints lead him along his route once. The dog, the
// officer and other passengers walking through it change nothing.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace cp {

class AICharacterControl;

class SuspectedPersonAirport final : public Component {
 public:
  Ref<AICharacterControl> AIModel;  // the suspect's controller whose walk target this changes
  Ref<GameObject> target;           // the next waypoint
  std::string Name;                 // the object name of the suspect

  /// The suspect's arrival: next waypoint on, walk target set, this zone off.
  void OnTriggerEnter(Collider& other) override;
  /// The suspect, the next waypoint and the suspect's name are in the scene.
  static void Validate(const SuspectedPersonAirport& waypoint, ValidationReport& report);
  static void Describe(TypeBuilder<SuspectedPersonAirport>& t);
};

}  // namespace cp
