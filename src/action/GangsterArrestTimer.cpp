/*
 * Counts down in Update while setval is true, then checkTime starts the EventsCalling coroutine,
 * clears the flag and disables the component. Disabling hides the panel through OnDisable, while
 * the coroutine goes on to fire both lists. Enabling again refills the time but leaves setval
 * false, so another run also needs boolenbabled(true).
 */
#include "action/GangsterArrestTimer.h"

#include "core/GameManager.h"
#include "core/NumberFormat.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/ValidationReport.h"
#include "platform/ui/Text.h"

namespace cp {

void GangsterArrestTimer::OnEnable() {
  if (GameObject* panel = TimerPanel.Get()) panel->SetActive(true);
  textCount = GangsterArrestTime;
}

void GangsterArrestTimer::OnDisable() {
  if (GameObject* panel = TimerPanel.Get()) panel->SetActive(false);
}

void GangsterArrestTimer::Update() {
  if (!setval) return;
  textCount -= Time::deltaTime();
  timerText->SetText(NumberFormat::Countdown(textCount));
  // The label is written first, so the last value shown can be below zero: 0.01 s left and a 0.02
  // s frame pass -0.01 to Countdown.
  if (textCount <= 0) checkTime();
}

void GangsterArrestTimer::checkTime() {
  // It can also be called by name as an op; the flag keeps a repeated call from starting the
  // events twice.
  if (!setval) return;
  StartRoutine("EventsCalling", EventsCalling());
  setval = false;
  SetEnabled(false);
}

void GangsterArrestTimer::boolenbabled(bool setbool) { setval = setbool; }

Routine GangsterArrestTimer::EventsCalling() {
  GameManager::Instance->FadeIn();
  co_await Seconds(kFirstDelay);
  SimpleEvents.Invoke();
  co_await Seconds(kSecondDelay);
  GansterRunAwayEvents.Invoke();
}

// On or under its panel, hiding the panel at zero would abandon the lists before they fire.
void GangsterArrestTimer::Validate(const GangsterArrestTimer& timer, ValidationReport& report) {
  report.Set("timerText", timer.timerText);
  if (!report.Set("TimerPanel", timer.TimerPanel)) return;
  // The climb starts at the timer's own object, so sharing the panel's object counts too.
  for (const GameObject* o = &timer.gameObject(); o; o = o->parent())
    if (o == timer.TimerPanel.Get()) {
      report.Breach("TimerPanel", "the timer sits on or under its own panel");
      return;
    }
}

void GangsterArrestTimer::Describe(TypeBuilder<GangsterArrestTimer>& t) {
  t.Field("timerText", &GangsterArrestTimer::timerText)       // label: minutes ":" seconds left
      .Field("TimerPanel", &GangsterArrestTimer::TimerPanel)  // shown while enabled
      .Field("GangsterArrestTime", &GangsterArrestTimer::GangsterArrestTime)  // s, 0: allowed
      .Field("SimpleEvents", &GangsterArrestTimer::SimpleEvents)              // 0.7 s after zero
      .Field("GansterRunAwayEvents", &GangsterArrestTimer::GansterRunAwayEvents)  // 0.1 s later
      .Op("checkTime", &GangsterArrestTimer::checkTime)
      .Op("boolenbabled", &GangsterArrestTimer::boolenbabled);
}

}  // namespace cp
