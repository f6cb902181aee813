/*
 * Entering and leaving both go through one helper that differs only in the flag passed on, so the
 * tag test and the handling of a missing button are shared. No count of colliders inside is kept:
 * the latest crossing alone decides whether the button shows.
 */
#include "security/DogInSuspectedPersonTrigger.h"

#include "platform/core/Debug.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/ValidationReport.h"
#include "platform/physics/Collider.h"

namespace cp {

void DogInSuspectedPersonTrigger::OnTriggerEnter(Collider& other) { ShowButton(other, true); }

void DogInSuspectedPersonTrigger::OnTriggerExit(Collider& other) { ShowButton(other, false); }

void DogInSuspectedPersonTrigger::ShowButton(Collider& other, bool shown) {
  if (!other.gameObject().CompareTag("Player")) return;
  // With no button object left the crossing is only logged, so the trigger callback still returns
  // normally.
  if (GameObject* button = AttackButton.Get())
    button->SetActive(shown);
  else
    Debug::Log(gameObject().Path() + " DogInSuspectedPersonTrigger: the attack button is gone");
}

void DogInSuspectedPersonTrigger::Validate(const DogInSuspectedPersonTrigger& zone,
                                           ValidationReport& report) {
  report.Set("AttackButton", zone.AttackButton);
}

void DogInSuspectedPersonTrigger::Describe(TypeBuilder<DogInSuspectedPersonTrigger>& t) {
  t.Field("AttackButton", &DogInSuspectedPersonTrigger::AttackButton);  // shown while inside
}

}  // namespace cp
