// The navigation world's crowd slots: agents and obstacles joining and leaving the crowd, and
// destinations handed to it (onto the mesh, and far enough from its walls for the agent to fit).
#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>

#include "platform/core/Debug.h"
#include "platform/core/Transform.h"
#include "platform/navigation/NavigationUtil.h"
#include "platform/navigation/NavigationWorld.h"

namespace cp {

using namespace nav;

// Gives the agent a fresh crowd slot at its feet, leaving an old one first. The crowd must exist.
// With no free slot, or no mesh nearby, crowdIndex_ stays -1 and the agent becomes a straight
// walker.
void NavigationWorld::AddToCrowd(NavMeshAgent& agent) {
  RemoveFromCrowd(agent.crowdIndex_);
  const Vec3 feet = agent.transform().position() - Vec3{0, agent.baseOffset, 0};
  const float pos[3] = {feet.x, feet.y, feet.z};
  const dtCrowdAgentParams params = AgentParams(agent);
  const int index = crowd_->addAgent(pos, &params);
  agent.written_ = agent.transform().position();
  agent.hasWritten_ = true;
  if (index < 0 || crowd_->getAgent(index)->state == DT_CROWDAGENT_STATE_INVALID) {
    if (index >= 0) crowd_->removeAgent(index);
    Debug::Log("NavMeshAgent on \"" + agent.gameObject().Path() + "\": " +
               (index < 0 ? std::string("the crowd is full")
                          : Text(feet) + " is not on the navigation mesh") +
               "; it walks in straight lines");
    agent.straightLine_ = true;
    return;
  }
  agent.crowdIndex_ = index;
  agent.straightLine_ = false;
  // A new slot has no move target, so an unfinished walk has to be requested again.
  if (agent.hasDestination_ && !agent.arrived_) agent.needsRequest_ = true;
}

void NavigationWorld::AddToCrowd(NavMeshObstacle& obstacle) {
  RemoveFromCrowd(obstacle.crowdIndex_);
  const Vec3 p = obstacle.transform().position();
  const float pos[3] = {p.x, p.y, p.z};
  const dtCrowdAgentParams params = ObstacleParams(obstacle);
  const int index = crowd_->addAgent(pos, &params);
  // Off the mesh the slot is given back and crowdIndex_ keeps the -1 from RemoveFromCrowd; a full
  // crowd gives the same through the assignment below.
  if (index >= 0 && crowd_->getAgent(index)->state == DT_CROWDAGENT_STATE_INVALID) {
    crowd_->removeAgent(index);
    return;
  }
  obstacle.crowdIndex_ = index;
}

void NavigationWorld::RemoveFromCrowd(int& index) {
  if (crowd_ && index >= 0) crowd_->removeAgent(index);
  index = -1;
}

bool NavigationWorld::Request(NavMeshAgent& agent) {
  if (!crowd_ || agent.crowdIndex_ < 0) {
    // Without a slot yet the request waits for one; a straight walker needs none.
    agent.target_ = agent.destination_;
    if (agent.straightLine_) agent.needsRequest_ = false;
    return true;
  }
  const Vec3 d = agent.destination_;
  const float at[3] = {d.x, d.y, d.z};
  const dtQueryFilter* filter = crowd_->getFilter(0);
  dtPolyRef ref = 0;
  float nearest[3] = {d.x, d.y, d.z};
  query_->findNearestPoly(at, crowd_->getQueryHalfExtents(), filter, &ref, nearest);
  if (!ref) {
    // Far off the mesh: look everywhere for the closest point.
    const float everywhere[3] = {1e4f, 1e4f, 1e4f};
    query_->findNearestPoly(at, everywhere, filter, &ref, nearest);
  }
  // Cleared on failure too, so an unreachable goal is not tried again until a new one is set.
  agent.needsRequest_ = false;
  if (!ref) {
    Debug::Log("NavMeshAgent on \"" + agent.gameObject().Path() + "\": no reachable point near " +
               Text(d) + "; it stays where it is");
    agent.hasDestination_ = false;
    crowd_->resetMoveTarget(agent.crowdIndex_);
    return false;
  }
  // Judged before FitAgent moves the point, so a push away from a wall does not count as off the
  // mesh. With 0.25 m cells the first limit is 0.5 m; with cells under 0.05 m it stays at 0.1 m.
  const bool offMesh = Flat(V(nearest), d) > std::max(2 * cellSize_, 0.1f) ||
                       std::fabs(nearest[1] - d.y) > agentHeight_;
  FitAgent(ref, nearest, crowd_->getAgent(agent.crowdIndex_)->params.radius);
  const Vec3 point = V(nearest);
  if (offMesh && !agent.offMeshWarned_)
    Debug::Log("NavMeshAgent on \"" + agent.gameObject().Path() + "\": destination " + Text(d) +
               " is off the navigation mesh; walking to the nearest reachable point " +
               Text(point));
  // Keeping this logs once per run of off-mesh goals; a goal on the mesh rearms the warning.
  agent.offMeshWarned_ = offMesh;
  agent.target_ = point;
  agent.pending_ = true;
  crowd_->requestMoveTarget(agent.crowdIndex_, ref, nearest);
  return true;
}

// Shifts `point` away from nearby walls so that a circle of `radius` fits, and keeps `ref` on the
// polygon under it. When a query fails it returns with the last matching pair of point and
// polygon.
void NavigationWorld::FitAgent(dtPolyRef& ref, float* point, float radius) const {
  const dtQueryFilter* filter = crowd_->getFilter(0);
  const float extents[3] = {radius * 2, agentHeight_, radius * 2};
  // Two passes: a point in a corner is pushed off one wall, then off the other.
  for (int pass = 0; pass < 2; ++pass) {
    const dtMeshTile* tile = nullptr;
    const dtPoly* poly = nullptr;
    if (dtStatusFailed(mesh_->getTileAndPolyByRef(ref, &tile, &poly)) || poly->vertCount == 0)
      return;
    Vec3 centre;
    for (int i = 0; i < poly->vertCount; ++i) centre += V(&tile->verts[poly->verts[i] * 3]);
    // Detour polygons are convex, so the mean of the corners lies inside.
    centre = centre / static_cast<float>(poly->vertCount);
    // A point right on a wall has no way out: start a centimetre inside the polygon.
    Vec3 p = V(point);
    Vec3 inward = centre - p;
    inward.y = 0;
    const float length = inward.Magnitude();
    if (length > 1e-3f) p += inward * (std::min(0.01f, length) / length);
    const float at[3] = {p.x, p.y, p.z};
    float wallDistance = 0, wall[3], away[3];
    if (dtStatusFailed(
            query_->findDistanceToWall(ref, at, radius, filter, &wallDistance, wall, away)))
      return;
    // The search reaches only as far as `radius`, so with no wall in range the distance comes back
    // as `radius` and the loop ends here too.
    if (wallDistance >= radius - 1e-3f) {
      std::copy(at, at + 3, point);
      return;
    }
    const Vec3 normal = V(away);
    if (!std::isfinite(normal.x) || !std::isfinite(normal.z)) return;
    // Covers the missing distance plus a centimetre: radius 0.5 with the wall 0.2 away moves 0.31.
    // The result may lie on another polygon or off the mesh, hence the snap below.
    const Vec3 moved = p + normal * (radius - wallDistance + 0.01f);
    const float movedAt[3] = {moved.x, moved.y, moved.z};
    dtPolyRef movedRef = 0;
    float onMesh[3];
    query_->findNearestPoly(movedAt, extents, filter, &movedRef, onMesh);
    if (!movedRef) return;
    ref = movedRef;
    std::copy(onMesh, onMesh + 3, point);
  }
}

void NavigationWorld::Halt(NavMeshAgent& agent) {
  if (!crowd_ || agent.crowdIndex_ < 0) return;
  crowd_->resetMoveTarget(agent.crowdIndex_);
  // Clearing the target alone would let the agent coast on its remaining velocity.
  ZeroVelocity(*crowd_->getEditableAgent(agent.crowdIndex_));
}

void NavigationWorld::Place(NavMeshAgent& agent) {
  if (crowd_ && !agent.straightLine_) {
    // The crowd keeps its own copy of the position, so a mesh walker has to rejoin to be moved. A
    // straight walker stays one and only has its recorded position updated.
    AddToCrowd(agent);
  } else {
    agent.written_ = agent.transform().position();
    agent.hasWritten_ = true;
  }
}

}  // namespace cp
