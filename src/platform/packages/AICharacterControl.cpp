/*
 * Each frame Update passes the target's position to the agent and the agent's desired velocity,
 * scaled by its speed, to the motor. Awake leaves turning to the motor if there is one; without it
 * Face turns the character once Near finds it close enough. With no target the agent keeps the
 * destination it already has.
 */
#include "platform/packages/AICharacterControl.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/packages/ThirdPersonCharacter.h"

namespace cp {

namespace {
constexpr float kRadToDeg = 180.0f / 3.14159265358979f;
constexpr float kArrivedSlack = 0.3f;  // m past the stopping distance that still counts as there
}  // namespace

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
  if (!motor) {
    if (goal && agent->updateRotation && Near(*goal, agent->stoppingDistance + kArrivedSlack))
      Face(*goal, agent->angularSpeed);
    return;
  }
  // Dividing by the speed makes full pace a move of length 1, and the floor of 0.01 avoids
  // dividing by zero.
  if (agent->hasPath() && agent->remainingDistance() > agent->stoppingDistance)
    motor->Move(agent->desiredVelocity() / std::max(agent->speed, 0.01f));
  else
    motor->Move({});
}

bool AICharacterControl::Near(const Transform& goal, float distance) const {
  const Vec3 to = goal.position() - transform().position();
  return to.x * to.x + to.z * to.z <= distance * distance;
}

void AICharacterControl::Face(const Transform& goal, float degreesPerSecond) {
  const Vec3 to = goal.position() - transform().position();
  // Within 1 mm on the ground there is no direction to face.
  if (to.x * to.x + to.z * to.z < 1e-6f) return;
  const Vec3 ahead = transform().rotation().Rotate({0, 0, 1});
  const float now = std::atan2(ahead.x, ahead.z) * kRadToDeg;
  const float wanted = std::atan2(to.x, to.z) * kRadToDeg;
  // Takes the shorter way round: from 170 to -170 degrees the difference of -340 becomes 20. At
  // 120 degrees per second and a 0.02 s frame, step is then 2.4.
  const float turn = std::remainder(wanted - now, 360.0f);
  const float most = degreesPerSecond * Time::deltaTime();
  const float step = std::clamp(turn, -most, most);
  transform().SetRotation(Quat::Euler({0, now + step, 0}));
}

void AICharacterControl::Describe(TypeBuilder<AICharacterControl>& t) {
  t.Field("target", &AICharacterControl::target)  // transform walked to; its own: stand still
      .Op("SetTarget", &AICharacterControl::SetTarget);
}

}  // namespace cp
