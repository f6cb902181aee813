/*
 * Passes the entry of an "AI" collider straight to GameOver, with no delay and no state of its
 * own.
 */
#include "action/ManagerRunAway.h"

#include "action/HealthSteps.h"
#include "core/GameManager.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/Collider.h"

namespace cp {

void ManagerRunAway::OnTriggerEnter(Collider& other) {
  if (HealthSteps::HasTag(other, "AI")) GameManager::Instance->GameOver();
}

void ManagerRunAway::Describe(TypeBuilder<ManagerRunAway>&) {}

}  // namespace cp
