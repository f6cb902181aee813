/*
 * Turns the first touch of a "DogHand" collider into a fall, a halt and a delayed event list. The
 * trigger handler does the immediate part and starts a routine for the rest, while the flag
 * iscaught keeps later touches out. Nothing here clears that flag.
 */
#include "security/SuspectedPersonCatchByDog.h"

#include "core/GameManager.h"
#include "platform/animation/Animator.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/ScriptFault.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/ValidationReport.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/Collider.h"

namespace cp {

void SuspectedPersonCatchByDog::OnTriggerEnter(Collider& other) {
  if (!other.gameObject().CompareTag("DogHand") || iscaught) return;
  if (Animator* animator = GetComponent<Animator>())
    animator->Play("Falling");
  else
    Debug::Log(gameObject().Path() + " SuspectedPersonCatchByDog: no Animator to fall with");
  // Each component is looked up on its own, so a missing Animator does not keep the suspect from
  // being stopped.
  if (NavMeshAgent* agent = GetComponent<NavMeshAgent>())
    agent->SetSpeed(0);
  else
    Debug::Log(gameObject().Path() + " SuspectedPersonCatchByDog: no NavMeshAgent to stop");
  // The routine runs up to its first wait inside this call, so the fade is requested before the
  // flag is set.
  StartRoutine("CriminalCaught", CriminalCaught());
  iscaught = true;
}

Routine SuspectedPersonCatchByDog::CriminalCaught() {
  Check(GameManager::Instance != nullptr, "no level manager to fade the catch");
  GameManager::Instance->FadeIn();
  co_await Seconds(kEventDelay);
  CriminalCaughtEvents.Invoke();
}

void SuspectedPersonCatchByDog::Validate(const SuspectedPersonCatchByDog& catcher,
                                         ValidationReport& report) {
  // Reported up front because at run time a missing component costs only a log line and its own
  // effect.
  report.Carries<Animator>("Animator", catcher.gameObject());
  report.Carries<NavMeshAgent>("NavMeshAgent", catcher.gameObject());
}

void SuspectedPersonCatchByDog::Describe(TypeBuilder<SuspectedPersonCatchByDog>& t) {
  t.Field("CriminalCaughtEvents", &SuspectedPersonCatchByDog::CriminalCaughtEvents);  // 0.8 s on
}

}  // namespace cp
