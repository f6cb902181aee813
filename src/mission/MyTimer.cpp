#include "mission/MyTimer.h"

#include "core/GameManager.h"
#include "core/NumberFormat.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/Text.h"

namespace cp {

void MyTimer::OnEnable() {
  // Every enable restores the full limit; a paused or expired timer stays paused.
  textCount = levelTime;
}

void MyTimer::Update() {
  if (!setval) return;
  textCount -= Time::deltaTime();
  timerText->SetText(NumberFormat::Countdown(textCount));
  if (textCount <= 0) checkTime();
}

void MyTimer::checkTime() {
  if (!setval) return;
  GameManager::Instance->GameOver();
  setval = false;
  SetEnabled(false);
}

void MyTimer::boolenbabled(bool setbool) { setval = setbool; }

void MyTimer::Describe(TypeBuilder<MyTimer>& t) {
  t.Field("timerText", &MyTimer::timerText)     // label: minutes ":" seconds left
      .Field("levelTime", &MyTimer::levelTime)  // s, default 0: the time limit
      .Op("checkTime", &MyTimer::checkTime)
      .Op("boolenbabled", &MyTimer::boolenbabled);
}

}  // namespace cp
