/*
 * Starts a warning and countdown when the player or a vehicle enters: InRange shows the panel,
 * waits 4 s and calls GameOver. No flag is kept between entries.
 */
#include "action/InRangeOfHijackers.h"

#include "core/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/ValidationReport.h"
#include "platform/physics/Collider.h"

namespace cp {

void InRangeOfHijackers::OnTriggerEnter(Collider& other) {
  const GameObject& o = other.gameObject();
  if (o.CompareTag("Player") || o.CompareTag("Vehicle")) StartRoutine("InRange", InRange());
}

Routine InRangeOfHijackers::InRange() {
  InRangePanel->SetActive(true);
  co_await Seconds(kWarningSeconds);
  GameManager::Instance->GameOver();
}

// InRange relies on the panel before it starts the wait, so a zone has to have one set.
void InRangeOfHijackers::Validate(const InRangeOfHijackers& zone, ValidationReport& report) {
  report.Set("InRangePanel", zone.InRangePanel);
}

void InRangeOfHijackers::Describe(TypeBuilder<InRangeOfHijackers>& t) {
  t.Field("InRangePanel", &InRangeOfHijackers::InRangePanel);  // the warning before the loss
}

}  // namespace cp
