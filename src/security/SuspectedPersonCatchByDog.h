#pragma once
// The suspect's catch: when the dog's bite (a collider tagged "DogHand") reaches him, he falls
// ("Falling" on his animator), stops (his navigation agent's speed 0), the screen fades and 0.8 s
// later CriminalCaughtEvents fire. He is caught once; later bites do nothing.
#include "platform/core/Component.h"
#include "platform/core/EventList.h"
#include "platform/core/Routine.h"

namespace cp {

class SuspectedPersonCatchByDog final : public Component {
 public:
  static constexpr float kEventDelay = 0.8f;  // s from the bite to CriminalCaughtEvents

  EventList CriminalCaughtEvents;
  bool iscaught = false;

  /// The first bite: fall, stop, fade, then the event list.
  void OnTriggerEnter(Collider& other) override;
  /// The suspect's object carries an animator and a navigation agent.
  static void Validate(const SuspectedPersonCatchByDog& catcher, ValidationReport& report);
  static void Describe(TypeBuilder<SuspectedPersonCatchByDog>& t);

 private:
  Routine CriminalCaught();
};

}  // namespace cp
