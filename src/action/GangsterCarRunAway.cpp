/*
 * Turns the tagged car's first entry into a timed loss: OnTriggerEnter starts the CarRunAway
 * routine, which shows the message, waits 4 s, starts the fade and calls GameOver 0.75 s later,
 * 4.75 s after the crossing.
 */
#include "action/GangsterCarRunAway.h"

#include "core/GameManager.h"
#include "mission/DialogueManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/Collider.h"

namespace cp {

void GangsterCarRunAway::OnTriggerEnter(Collider& other) {
  // The flag is never cleared here, so a second entry cannot start another countdown.
  if (!other.gameObject().CompareTag("EnemyCar") || CarRunAwayFromPolice) return;
  CarRunAwayFromPolice = true;
  StartRoutine("CarRunAway", CarRunAway());
}

Routine GangsterCarRunAway::CarRunAway() {
  DialogueManager::Instance->LoadDialogue("The Gangster's Car Is Run Away From Your Range.");
  co_await Seconds(kMessageSeconds);
  GameManager::Instance->FadeIn();
  co_await Seconds(kFadeSeconds);
  GameManager::Instance->GameOver();
}

void GangsterCarRunAway::Describe(TypeBuilder<GangsterCarRunAway>&) {}

}  // namespace cp
