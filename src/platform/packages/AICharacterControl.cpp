#include "platform/packages/AICharacterControl.h"

#include <algorithm>

#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/packages/ThirdPersonCharacter.h"

namespace cp {

void AICharacterControl::SetTarget(Transform* newTarget) { target = newTarget; }

void AICharacterControl::Awake() {
  NavMeshAgent* agent = GetComponent<NavMeshAgent>();
  if (agent && GetComponent<ThirdPersonCharacter>()) agent->updateRotation = false;
}

void AICharacterControl::Update() {
  NavMeshAgent* agent = GetComponent<NavMeshAgent>();
  if (!agent || !agent->isActiveAndEnabled()) return;
  ThirdPersonCharacter* motor = GetComponent<ThirdPersonCharacter>();
  Transform* goal = target.Get();
  if (goal == &transform()) {
    if (agent->hasPath()) agent->ResetPath();
    if (motor) motor->Move({});
    return;
  }
  if (goal) agent->SetDestination(goal->position());
  if (!motor) return;
  if (agent->hasPath() && agent->remainingDistance() > agent->stoppingDistance)
    motor->Move(agent->desiredVelocity() / std::max(agent->speed, 0.01f));
  else
    motor->Move({});
}

void AICharacterControl::Describe(TypeBuilder<AICharacterControl>& t) {
  t.Field("target", &AICharacterControl::target)  // transform walked to; its own: stand still
      .Op("SetTarget", &AICharacterControl::SetTarget);
}

}  // namespace cp
