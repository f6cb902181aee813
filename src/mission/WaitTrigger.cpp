#include "mission/WaitTrigger.h"

#include "core/GameManager.h"
#include "mission/ActionButtonProtocol.h"
#include "platform/core/GameObject.h"
#include "platform/core/ScriptFault.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/ValidationReport.h"
#include "platform/physics/BoxCollider.h"
#include "platform/ui/Button.h"

namespace cp {

void WaitTrigger::Start() {
  if (!ModeCar) actionbtn = GameManager::Instance->ActionButton;
}

void WaitTrigger::OnTriggerEnter(Collider& other) {
  if (!CountsAsPlayer(other.gameObject())) return;
  if (!Interacted)
    InvokeFunction();
  else
    ActionButtonProtocol::Take(actionbtn, this, &WaitTrigger::InvokeFunction);
}

void WaitTrigger::OnTriggerExit(Collider& other) {
  if (Interacted && CountsAsPlayer(other.gameObject())) ActionButtonProtocol::Release(actionbtn);
}

void WaitTrigger::InvokeFunction() {
  BoxCollider* zone = GetComponent<BoxCollider>();
  if (!zone) throw ScriptFault("no BoxCollider on the waypoint");
  // With the zone off the waypoint fires once; only an event list switching it on re-arms it.
  zone->SetEnabled(false);
  ActionButtonProtocol::Hide(actionbtn);
  StartRoutine("invokefunction", invokefunction());
}

void WaitTrigger::SimpleInvokeWithOutButton() {
  StartRoutine("invokefunctionWithOutButton", invokefunctionWithOutButton());
}

bool WaitTrigger::CountsAsPlayer(const GameObject& other) {
  return other.CompareTag("Player") || other.CompareTag("Vehicle");
}

// If an event list switches the waypoint's own object off, the routine ends there and the later
// lists never fire.
Routine WaitTrigger::invokefunction() {
  ActionButtonProtocol::Hide(actionbtn);
  TriggerEvents.Invoke();
  co_await Seconds(mideventwait);
  MidEvent.Invoke();
  co_await Seconds(lasteventwait);
  WaitEvent.Invoke();
}

Routine WaitTrigger::invokefunctionWithOutButton() {
  TriggerEvents.Invoke();
  co_await Seconds(mideventwait);
  MidEvent.Invoke();
  co_await Seconds(lasteventwait);
  WaitEvent.Invoke();
  co_await NextFrame();
}

// Taking the waypoint hides the action button, and a waypoint taken by pressing shows it: the
// button is the scene's own in car mode, else the level manager's, taken on the first frame.
void WaitTrigger::Validate(const WaitTrigger& waypoint, ValidationReport& report) {
  if (waypoint.ModeCar)
    report.Set("actionbtn", waypoint.actionbtn);
  else if (!report.Holds<GameManager>())
    report.Breach("actionbtn", "ModeCar is off, and no GameManager in the scene lends its button");
}

void WaitTrigger::Describe(TypeBuilder<WaitTrigger>& t) {
  t.Field("TriggerEvents", &WaitTrigger::TriggerEvents)     // calls when the waypoint is taken
      .Field("MidEvent", &WaitTrigger::MidEvent)            // calls mideventwait s later
      .Field("WaitEvent", &WaitTrigger::WaitEvent)          // calls lasteventwait s after MidEvent
      .Field("actionbtn", &WaitTrigger::actionbtn)          // button; only used as set with ModeCar
      .Field("mideventwait", &WaitTrigger::mideventwait)    // s, default 0: first gap
      .Field("lasteventwait", &WaitTrigger::lasteventwait)  // s, default 0: second gap
      .Field("Interacted", &WaitTrigger::Interacted)  // default false: taken by the action button
      .Field("ModeCar", &WaitTrigger::ModeCar)        // default false: keep actionbtn as set
      .Op("InvokeFunction", &WaitTrigger::InvokeFunction)
      .Op("SimpleInvokeWithOutButton", &WaitTrigger::SimpleInvokeWithOutButton);
}

}  // namespace cp
