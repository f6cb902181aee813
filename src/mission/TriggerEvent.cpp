#include "mission/TriggerEvent.h"

#include "mission/ActionButtonProtocol.h"
#include "platform/core/GameObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Button.h"

namespace cp {

void TriggerEvent::OnTriggerEnter(Collider& other) {
  if (other.gameObject().CompareTag("Player"))
    ActionButtonProtocol::Take(actionbtn, this, &TriggerEvent::InvokeFunction);
}

void TriggerEvent::OnTriggerExit(Collider& other) {
  if (other.gameObject().CompareTag("Player")) ActionButtonProtocol::Release(actionbtn);
}

void TriggerEvent::OnDisable() {
  // Switching a zone off sends no leave notification, so the button is hidden here.
  ActionButtonProtocol::Hide(actionbtn);
}

void TriggerEvent::InvokeFunction() {
  TriggerEvents.Invoke();
  ActionButtonProtocol::Hide(actionbtn);
}

void TriggerEvent::Describe(TypeBuilder<TriggerEvent>& t) {
  t.Field("TriggerEvents", &TriggerEvent::TriggerEvents)  // calls on each press in the zone
      .Field("actionbtn", &TriggerEvent::actionbtn)       // button: shown and listened to
      .Op("InvokeFunction", &TriggerEvent::InvokeFunction);
}

}  // namespace cp
