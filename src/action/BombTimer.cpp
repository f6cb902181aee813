#include "action/BombTimer.h"

#include "core/GameManager.h"
#include "core/NumberFormat.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/Text.h"

namespace cp {

void BombTimer::OnEnable() {
  // Every enable restores the full time; a paused or finished countdown stays paused.
  textCount = levelTime;
}

void BombTimer::Update() {
  if (!setval) return;
  textCount -= Time::deltaTime();
  timerText->SetText(NumberFormat::Countdown(textCount));
  if (textCount <= 0) checkTime();
}

void BombTimer::checkTime() {
  if (!setval) return;
  StartRoutine("TimeComplete", TimeComplete());
  setval = false;
  SetEnabled(false);
}

void BombTimer::boolenbabled(bool setbool) { setval = setbool; }

Routine BombTimer::TimeComplete() {
  GameManager::Instance->FadeIn();
  co_await Seconds(kEventDelay);
  BombTimeCompleteEvents.Invoke();
}

void BombTimer::Describe(TypeBuilder<BombTimer>& t) {
  t.Field("timerText", &BombTimer::timerText)     // label: minutes ":" seconds left
      .Field("levelTime", &BombTimer::levelTime)  // s, default 0: the time to count down from
      .Field("BombTimeCompleteEvents", &BombTimer::BombTimeCompleteEvents)  // 0.8 s after zero
      .Op("checkTime", &BombTimer::checkTime)
      .Op("boolenbabled", &BombTimer::boolenbabled);
}

}  // namespace cp
