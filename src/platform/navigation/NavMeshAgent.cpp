/*
 * Takes an agent's commands and passes them to the NavigationWorld service, which as a friend
 * class can reach the private state set here. SetDestination records the goal and calls Request,
 * ResetPath clears it and calls Halt, and Warp does a reset, a move and a Place in that order.
 * Enabling registers the agent; disabling or destroying unregisters it.
 */
#include "platform/navigation/NavMeshAgent.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/navigation/NavigationWorld.h"

namespace cp {
namespace {
void SetAgentSpeed(NavMeshAgent& agent, float value) { agent.SetSpeed(value); }
void SetAgentStopped(NavMeshAgent& agent, bool value) { agent.SetIsStopped(value); }
}  // namespace

bool NavMeshAgent::SetDestination(Vec3 target) {
  // Checked before a member changes, so a NaN or infinite target leaves the current walk
  // untouched. The repeat test below uses squared length: 1e-6 stands for 1 mm, so a target 0.5 mm
  // away (2.5e-7) makes no new request.
  if (!std::isfinite(target.x) || !std::isfinite(target.y) || !std::isfinite(target.z))
    return false;
  // Asking again for the same point (every frame, as followers do) keeps the current path.
  if (hasDestination_ && (target - destination_).SqrMagnitude() < 1e-6f) return true;
  // These members are set before Request, which reads destination_ and clears needsRequest_ once
  // the goal is handed over; remaining_ starts as the straight-line distance.
  destination_ = target;
  target_ = target;
  hasDestination_ = true;
  arrived_ = false;
  needsRequest_ = true;
  remaining_ = (target - transform().position()).Magnitude();
  return Engine::Current().Service<NavigationWorld>().Request(*this);
}

void NavMeshAgent::ResetPath() {
  hasDestination_ = false;
  needsRequest_ = false;
  arrived_ = false;
  pending_ = false;
  remaining_ = 0;
  desired_ = {};
  velocity_ = {};
  if (Engine* engine = Engine::CurrentOrNull()) engine->Service<NavigationWorld>().Halt(*this);
}

void NavMeshAgent::Warp(Vec3 position) {
  // The reset comes first so that rejoining the crowd in Place finds no destination to send again.
  // Place reads the transform, so the position must be set before it.
  ResetPath();
  transform().SetPosition(position);
  if (Engine* engine = Engine::CurrentOrNull()) engine->Service<NavigationWorld>().Place(*this);
}

void NavMeshAgent::OnEnable() { Engine::Current().Service<NavigationWorld>().Register(*this); }

void NavMeshAgent::OnDisable() { Engine::Current().Service<NavigationWorld>().Unregister(*this); }

void NavMeshAgent::OnDestroy() {
  if (Engine* engine = Engine::CurrentOrNull())
    engine->Service<NavigationWorld>().Unregister(*this);
}

void NavMeshAgent::Describe(TypeBuilder<NavMeshAgent>& t) {
  t.Field("speed", &NavMeshAgent::speed)                           // m/s, 3.5; 0 stands still
      .Field("angularSpeed", &NavMeshAgent::angularSpeed)          // degrees/s, 120
      .Field("acceleration", &NavMeshAgent::acceleration)          // m/s², 8
      .Field("stoppingDistance", &NavMeshAgent::stoppingDistance)  // metres, 0
      .Field("radius", &NavMeshAgent::radius)                      // metres, 0.5
      .Field("height", &NavMeshAgent::height)                      // metres, 2
      .Field("baseOffset", &NavMeshAgent::baseOffset)              // metres above the mesh, 0
      .Field("updateRotation", &NavMeshAgent::updateRotation)      // bool, true: faces its way
      .Field("isStopped", &NavMeshAgent::isStopped)                // bool, false: holds still
      .Setter("speed", &SetAgentSpeed)
      .Setter("isStopped", &SetAgentStopped);
}

}  // namespace cp
