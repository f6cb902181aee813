/*
 * Shows the locker message when the player touches the card, then removes the card. PeopleHealth
 * calls ShowLockerMessage too, when the manager is knocked down.
 */
#include "action/PickCard.h"

#include "action/HealthSteps.h"
#include "mission/DialogueManager.h"
#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"

namespace cp {

void PickCard::OnTriggerEnter(Collider& other) {
  if (!HealthSteps::HasTag(other, "Player")) return;
  ShowLockerMessage();
  // The card stays in the scene for another 0.25 s; with its box off, that box cannot trigger the
  // message again.
  if (BoxCollider* box = GetComponent<BoxCollider>()) box->SetEnabled(false);
  Destroy(&gameObject(), kRemoveSeconds);
}

void PickCard::ShowLockerMessage() {
  if (DialogueManager* dialogue = DialogueManager::Instance.Get())
    dialogue->LoadDialogue(kLockerMessage);
  else
    Debug::Log("PickCard: no dialogue manager to show the locker message");
}

void PickCard::Describe(TypeBuilder<PickCard>&) {}

}  // namespace cp
