#include "mission/StartTimer.h"

#include "core/GameManager.h"
#include "core/NumberFormat.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/Text.h"

namespace cp {

void StartTimer::Start() {
  // Ends any pause in force when the countdown appears.
  Time::SetTimeScale(1);
}

void StartTimer::Update() {
  if (Timer > TimerTarget) {
    Timer -= Time::deltaTime();
    TimerText->SetText(NumberFormat::Fixed(Timer, 1));
  }
  if (Timer <= TimerTarget && !TimerCheckbool) {
    StartRoutine("TimerComplete", TimerComplete());
    TimerCheckbool = true;
    TimerText->SetText("0:0");
  }
}

Routine StartTimer::TimerComplete() {
  GameManager::Instance->FadeIn();
  co_await Seconds(kEventDelay);
  TimerCompleteEvents.Invoke();
}

void StartTimer::Describe(TypeBuilder<StartTimer>& t) {
  t.Field("Timer", &StartTimer::Timer)                 // s, default 0: starting value
      .Field("TimerTarget", &StartTimer::TimerTarget)  // s, default 0: completes here
      .Field("TimerText", &StartTimer::TimerText)      // label: the current value
      .Field("TimerCompleteEvents", &StartTimer::TimerCompleteEvents);  // calls 0.8 s after
}

}  // namespace cp
