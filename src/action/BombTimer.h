#pragma once
// The bomb's countdown on a text label, minutes ":" seconds; when it runs out the level manager
// fades the screen and BombTimeCompleteEvents fire 0.8 s later. Placed on the bomb's countdown
// label, it stops with the label when either outcome of the bomb hides it.
#include "platform/core/Component.h"
#include "platform/core/EventList.h"
#include "platform/core/Routine.h"

namespace cp {

class Text;

class BombTimer final : public Component {
 public:
  static constexpr float kEventDelay = 0.8f;  // seconds from zero to BombTimeCompleteEvents

  Ref<Text> timerText;               // shows the remaining time
  float levelTime = 0;               // seconds; restored each time the component is enabled
  EventList BombTimeCompleteEvents;  // fired 0.8 s after the countdown reaches zero

  /// Restores the full time (the running flag stays as it was).
  void OnEnable() override;
  /// While running: counts down in scaled time, shows the label, ends the countdown at zero.
  void Update() override;
  /// While running: stops the countdown, disables itself and starts the fade and the events.
  void checkTime();
  /// Pauses (false) or resumes (true) the countdown without resetting it.
  void boolenbabled(bool setbool);
  static void Describe(TypeBuilder<BombTimer>& t);

 private:
  Routine TimeComplete();

  float textCount = 0;  // seconds left
  bool setval = true;   // the countdown runs while true
};

}  // namespace cp
