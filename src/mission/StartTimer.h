#pragma once
// A countdown with one decimal: counts Timer down to TimerTarget in scaled time; at the target it
// shows "0:0", starts the level manager's fade and fires its event list 0.8 s later, once per
// lifetime of the component.
#include "platform/core/Component.h"
#include "platform/core/EventList.h"

namespace cp {

class Text;

class StartTimer final : public Component {
 public:
  static constexpr float kEventDelay = 0.8f;  // seconds from completion to TimerCompleteEvents

  float Timer = 0;                // seconds; the editor value is the start, it counts down
  float TimerTarget = 0;          // seconds; the countdown completes at or below it
  Ref<Text> TimerText;            // shows the current value
  EventList TimerCompleteEvents;  // fired once, 0.8 s after completion

  void Start() override;
  void Update() override;
  static void Describe(TypeBuilder<StartTimer>& t);

 private:
  Routine TimerComplete();

  bool TimerCheckbool = false;  // completion handled; never cleared
};

}  // namespace cp
