// The navigation world: registration, building the mesh, and the step that moves the crowd and
// the straight walkers and writes their positions back. Crowd slots are in NavigationCrowd.cpp.
#include "platform/navigation/NavigationWorld.h"

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/math/Heading.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshCache.h"
#include "platform/navigation/NavMeshObstacle.h"
#include "platform/navigation/NavMeshSettings.h"
#include "platform/navigation/NavigationUtil.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"

namespace cp {
namespace {

using namespace nav;

// Distance left along the agent's corridor corners to `target`.
float PathRemaining(const dtCrowdAgent& ag, Vec3 target) {
  // Adds up the legs from the agent's position through the known corners. Detour lists only the
  // next few corners, so on a long path the sum is an estimate. With the agent at (0, 0, 0) and
  // corners (3, 0, 0) and (3, 0, 4), the legs give 3 + 4 = 7.
  float sum = 0;
  Vec3 at = V(ag.npos);
  for (int i = 0; i < ag.ncorners; ++i) {
    const Vec3 corner = V(&ag.cornerVerts[3 * i]);
    sum += (corner - at).Magnitude();
    at = corner;
  }
  // Unless the last corner is the path's end, the rest counts as one straight leg: in that example
  // a target at (3, 0, 10) adds 6, giving 13.
  if (ag.ncorners == 0 || !(ag.cornerFlags[ag.ncorners - 1] & DT_STRAIGHTPATH_END))
    sum += (target - at).Magnitude();
  return sum;
}

}  // namespace

// Detour creates these objects with its own allocator, so they must go back through its free
// functions, not through delete.
void NavigationWorld::QueryDeleter::operator()(dtNavMeshQuery* q) const { dtFreeNavMeshQuery(q); }
void NavigationWorld::CrowdDeleter::operator()(dtCrowd* c) const { dtFreeCrowd(c); }

NavigationWorld::NavigationWorld() = default;

NavigationWorld::~NavigationWorld() {
  // The crowd and the query refer to the mesh: they go first.
  crowd_.reset();
  query_.reset();
  mesh_.reset();
}

// ---- Registration ---------------------------------------------------------------------------

void NavigationWorld::Register(NavMeshAgent& agent) {
  if (std::find(agents_.begin(), agents_.end(), &agent) != agents_.end()) return;
  agents_.push_back(&agent);
  Engine::Current().Service<PhysicsWorld>().AddDriver(agent);
  // A position written during an earlier registration must not make the next step take the agent
  // for one moved by a script.
  agent.hasWritten_ = false;
  agent.straightLine_ = false;
  // The slot comes in the next step, once the mesh covers whatever appeared with the agent.
  joining_.push_back(&agent);
}

void NavigationWorld::Unregister(NavMeshAgent& agent) {
  auto it = std::find(agents_.begin(), agents_.end(), &agent);
  if (it == agents_.end()) return;
  agents_.erase(it);
  // The list holds plain pointers: an agent left here would still be touched by the next step.
  std::erase(joining_, &agent);
  RemoveFromCrowd(agent.crowdIndex_);
  agent.velocity_ = {};
  agent.desired_ = {};
  if (Engine* engine = Engine::CurrentOrNull()) engine->Service<PhysicsWorld>().RemoveDriver(agent);
}

void NavigationWorld::Register(NavMeshObstacle& obstacle) {
  if (std::find(obstacles_.begin(), obstacles_.end(), &obstacle) != obstacles_.end()) return;
  obstacles_.push_back(&obstacle);
  if (crowd_) AddToCrowd(obstacle);
}

void NavigationWorld::Unregister(NavMeshObstacle& obstacle) {
  auto it = std::find(obstacles_.begin(), obstacles_.end(), &obstacle);
  if (it == obstacles_.end()) return;
  obstacles_.erase(it);
  RemoveFromCrowd(obstacle.crowdIndex_);
}

void NavigationWorld::Register(NavMeshSettings& settings) {
  if (std::find(settings_.begin(), settings_.end(), &settings) == settings_.end())
    settings_.push_back(&settings);
  stale_ = true;
}

void NavigationWorld::Unregister(NavMeshSettings& settings) {
  std::erase(settings_, &settings);
  stale_ = true;
}

// ---- The mesh -------------------------------------------------------------------------------

NavMeshBuildSettings NavigationWorld::CurrentSettings() const {
  NavMeshBuildSettings s;
  if (settings_.empty()) return s;
  const NavMeshSettings& n = *settings_.front();
  s.agentRadius = n.agentRadius;
  s.agentHeight = n.agentHeight;
  s.maxClimb = n.maxClimb;
  s.maxSlope = n.maxSlope;
  s.cellSize = n.cellSize;
  return s;
}

void NavigationWorld::OnSceneActivated(Scene& scene) {
  sceneName_ = scene.name();
  stale_ = true;
  if (!agents_.empty() || !obstacles_.empty()) Build();
}

std::vector<ObjectHandle> NavigationWorld::StaticGeometry() const {
  std::vector<ObjectHandle> out;
  for (Collider* c : Engine::Current().Service<PhysicsWorld>().StaticColliders())
    out.push_back(c->Handle());
  return out;
}

void NavigationWorld::NoticeGeometryChange() {
  const std::uint64_t version = Engine::Current().Service<PhysicsWorld>().StructureVersion();
  if (stale_ || version == seenVersion_) return;
  seenVersion_ = version;
  // Agents and bodies coming and going change the version too: rebuild only for new geometry.
  if (StaticGeometry() != builtFrom_) stale_ = true;
}

void NavigationWorld::Build() {
  // Build itself adds all registered agents at its end, so none may stay queued for a second slot.
  // The indices are reset because they belong to the crowd freed below.
  joining_.clear();
  for (NavMeshAgent* a : agents_) a->crowdIndex_ = -1;
  for (NavMeshObstacle* o : obstacles_) o->crowdIndex_ = -1;
  crowd_.reset();
  query_.reset();
  mesh_.reset();
  // Cleared before the attempt, so a failed bake is not repeated every step; a change of colliders
  // or settings, or a new scene, sets it again.
  stale_ = false;
  if (sceneName_.empty()) sceneName_ = Engine::Current().ActiveScene().name();

  const NavMeshBuildSettings settings = CurrentSettings();
  NavMeshGeometry geometry;
  PhysicsWorld& physics = Engine::Current().Service<PhysicsWorld>();
  seenVersion_ = physics.StructureVersion();
  builtFrom_.clear();
  for (Collider* c : physics.StaticColliders()) {
    geometry.AddShape(c->WorldShape(), c->transform().position(), c->transform().rotation());
    builtFrom_.push_back(c->Handle());
  }
  std::string error;
  mesh_ = MeshFor(geometry, settings, error);
  if (!mesh_) {
    Debug::Log("Navigation: no walkable ground in scene \"" + sceneName_ + "\" (" + error +
               "); agents walk in straight lines");
    for (NavMeshAgent* a : agents_) a->straightLine_ = true;
    return;
  }
  const dtMeshTile* tile = static_cast<const dtNavMesh&>(*mesh_).getTile(0);
  // The factor is one over the cell size, so 5 means cells of 0.2 m. Without a usable factor the
  // size falls back to 0.25.
  cellSize_ = tile && tile->header && tile->header->bvQuantFactor > 0
                  ? 1.0f / tile->header->bvQuantFactor
                  : 0.25f;
  agentHeight_ = settings.agentHeight;
  query_.reset(dtAllocNavMeshQuery());
  crowd_.reset(dtAllocCrowd());
  if (!query_ || dtStatusFailed(query_->init(mesh_.get(), 2048)) || !crowd_ ||
      !crowd_->init(kMaxCrowd, kMaxAgentRadius, mesh_.get())) {
    Debug::Log("Navigation: the crowd could not be set up; agents walk in straight lines");
    // All three go, so HasMesh() turns false and FixedStep, finding no crowd, sends later agents
    // in straight lines too.
    crowd_.reset();
    query_.reset();
    mesh_.reset();
    for (NavMeshAgent* a : agents_) a->straightLine_ = true;
    return;
  }
  // Steering presets from coarse to fine (velocity samples grow from about 10 to 70).
  dtObstacleAvoidanceParams avoid;
  // Starting from preset 0 keeps Detour's defaults for the fields the loop leaves alone, such as
  // the weights.
  std::memcpy(&avoid, crowd_->getObstacleAvoidanceParams(0), sizeof avoid);
  // Each row holds divisions, rings and depth. kAvoidance selects row 1, roughly 5 * 2 * 2 = 20
  // samples.
  const unsigned char presets[4][3] = {{5, 2, 1}, {5, 2, 2}, {7, 2, 3}, {7, 3, 3}};
  for (int i = 0; i < 4; ++i) {
    avoid.velBias = 0.5f;
    avoid.adaptiveDivs = presets[i][0];
    avoid.adaptiveRings = presets[i][1];
    avoid.adaptiveDepth = presets[i][2];
    crowd_->setObstacleAvoidanceParams(i, &avoid);
  }
  for (NavMeshAgent* a : agents_) {
    a->straightLine_ = false;
    AddToCrowd(*a);
  }
  for (NavMeshObstacle* o : obstacles_) AddToCrowd(*o);
}

NavMeshPtr NavigationWorld::MeshFor(const NavMeshGeometry& geometry,
                                    const NavMeshBuildSettings& settings, std::string& error) {
  // The same triangles and settings always bake the same tile: a level entered again loads it.
  const std::uint64_t key = NavMeshCache::Key(geometry, settings);
  // Cached data that does not load is no error for the caller: the code falls through to a fresh
  // bake, and only a bake that loads is stored.
  if (std::shared_ptr<const NavMeshData> data = NavMeshCache::Find(key, geometry))
    if (NavMeshPtr mesh = NavMeshBuilder::FromData(*data, error)) return mesh;
  auto data = std::make_shared<NavMeshData>();
  if (!NavMeshBuilder::BuildData(geometry, settings, *data, error)) return nullptr;
  NavMeshPtr mesh = NavMeshBuilder::FromData(*data, error);
  if (mesh) NavMeshCache::Store(key, geometry, std::move(data));
  return mesh;
}

bool NavigationWorld::SamplePosition(Vec3 point, float maxDistance, Vec3& nearest) const {
  if (!query_ || !(maxDistance > 0)) return false;
  const float extents[3] = {maxDistance, maxDistance, maxDistance};
  dtQueryFilter filter;
  dtPolyRef ref = 0;
  float out[3];
  const float at[3] = {point.x, point.y, point.z};
  // Detour reports success with a zero polygon when the search box holds none, hence the second
  // test. `nearest` stays untouched on failure.
  if (dtStatusFailed(query_->findNearestPoly(at, extents, &filter, &ref, out)) || !ref)
    return false;
  nearest = V(out);
  return true;
}

// ---- The step -------------------------------------------------------------------------------

void NavigationWorld::FixedStep(float dt) {
  // Obstacles alone need no mesh: a big stage crossed with no agent on it costs no build.
  if (agents_.empty()) return;
  NoticeGeometryChange();
  if (stale_) Build();
  // After a build this list is empty; otherwise it holds the agents registered since the last
  // step, which join the existing crowd or, lacking one, walk straight.
  for (NavMeshAgent* a : joining_) {
    if (crowd_)
      AddToCrowd(*a);
    else
      a->straightLine_ = true;
  }
  joining_.clear();
  // Slots that must not move, with their positions before the update. The crowd's collision
  // handling pushes overlapping agents apart, so these are put back afterwards.
  std::vector<std::pair<int, Vec3>> pinned;
  if (crowd_) {
    for (NavMeshAgent* a : agents_) {
      if (a->crowdIndex_ < 0) continue;
      // A script moved the agent: it starts from there.
      if (a->hasWritten_ && !Vec3::Approximately(a->transform().position(), a->written_)) Place(*a);
      // Checked again after Place, because the lines below need a valid slot.
      if (a->crowdIndex_ < 0) continue;
      dtCrowdAgent& ag = *crowd_->getEditableAgent(a->crowdIndex_);
      // The four values compared are the ones that follow the component; the other parameters are
      // constants or multiples of the radius.
      const dtCrowdAgentParams params = AgentParams(*a);
      if (params.radius != ag.params.radius || params.height != ag.params.height ||
          params.maxAcceleration != ag.params.maxAcceleration ||
          params.maxSpeed != ag.params.maxSpeed)
        crowd_->updateAgentParameters(a->crowdIndex_, &params);
      if (a->needsRequest_) Request(*a);
      // AgentParams gives 0 for a stopped agent and for a speed that is zero, negative or NaN.
      // Clearing the velocity lets neighbours steer round something that stands.
      if (params.maxSpeed == 0) {
        ZeroVelocity(ag);
        pinned.emplace_back(a->crowdIndex_, V(ag.npos));
      }
    }
    for (NavMeshObstacle* o : obstacles_) {
      // An obstacle off the mesh (a player seated in a car far away) joins again when back.
      const Vec3 p = o->transform().position();
      // The slot is pinned and does not follow the transform, so more than 5 cm of horizontal gap
      // calls for joining again.
      if (o->crowdIndex_ < 0 || Flat(V(crowd_->getAgent(o->crowdIndex_)->npos), p) > 0.05f)
        AddToCrowd(*o);
      if (o->crowdIndex_ < 0) continue;
      dtCrowdAgent& ag = *crowd_->getEditableAgent(o->crowdIndex_);
      ZeroVelocity(ag);
      pinned.emplace_back(o->crowdIndex_, V(ag.npos));
    }
    crowd_->update(dt, nullptr);
    for (const auto& [index, at] : pinned) {
      dtCrowdAgent& ag = *crowd_->getEditableAgent(index);
      ag.npos[0] = at.x;
      ag.npos[1] = at.y;
      ag.npos[2] = at.z;
      ZeroVelocity(ag);
    }
  }
  for (NavMeshAgent* a : agents_) {
    if (a->crowdIndex_ >= 0)
      AfterCrowdStep(*a, dt);
    else if (a->straightLine_)
      StepStraight(*a, dt);
  }
}

void NavigationWorld::AfterCrowdStep(NavMeshAgent& a, float dt) {
  dtCrowdAgent& ag = *crowd_->getEditableAgent(a.crowdIndex_);
  const Vec3 feet = V(ag.npos);
  a.pending_ = ag.targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
               ag.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
               ag.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
  if (a.hasDestination_ && !a.arrived_) {
    const bool valid = ag.targetState == DT_CROWDAGENT_TARGET_VALID;
    // Until the path is valid the direct distance stands in, and it cannot trigger arrival below.
    // So an agent next to its target still waits for the path.
    a.remaining_ = valid ? PathRemaining(ag, a.target_) : (a.target_ - feet).Magnitude();
    // A failed path request also counts as arrived, so that the agent stops instead of waiting for
    // good. With stoppingDistance 0, kArrived makes 5 cm close enough.
    if ((valid && a.remaining_ <= std::max(a.stoppingDistance, kArrived)) ||
        ag.targetState == DT_CROWDAGENT_TARGET_FAILED) {
      a.arrived_ = true;
      crowd_->resetMoveTarget(a.crowdIndex_);
      ZeroVelocity(ag);
    }
  } else if (a.hasDestination_) {
    a.remaining_ = (a.target_ - feet).Magnitude();
  }
  // dvel is the velocity the path asks for; vel is the one left after avoidance and the
  // acceleration limit.
  a.desired_ = V(ag.dvel);
  WritePosition(a, feet, V(ag.vel), dt);
}

void NavigationWorld::StepStraight(NavMeshAgent& a, float dt) {
  Vec3 feet = a.transform().position() - Vec3{0, a.baseOffset, 0};
  Vec3 velocity;
  a.desired_ = {};
  if (a.hasDestination_ && !a.arrived_) {
    Vec3 to = a.destination_ - feet;
    // Only the ground distance counts: the agent keeps its height and arrives even when the
    // destination lies above or below.
    to.y = 0;
    const float distance = to.Magnitude();
    a.remaining_ = distance;
    const float speed = (a.isStopped || !(a.speed > 0)) ? 0.0f : a.speed;
    if (distance <= std::max(a.stoppingDistance, kArrived)) {
      a.arrived_ = true;
    } else {
      const Vec3 direction = to / distance;
      a.desired_ = direction * std::max(a.speed, 0.0f);
      velocity = direction * speed;
      // The step is cut at the destination: speed 4 and dt 0.02 allow 0.08 m, but with 0.06 m left
      // it moves 0.06.
      feet += direction * std::min(speed * dt, distance);
    }
  }
  WritePosition(a, feet, velocity, dt);
}

void NavigationWorld::WritePosition(NavMeshAgent& a, Vec3 feet, Vec3 velocity, float dt) {
  a.velocity_ = velocity;
  Transform& t = a.transform();
  t.SetPosition(feet + Vec3{0, a.baseOffset, 0});
  // The squared speed is compared, so up to 0.1 m/s the heading stays: a tiny velocity gives no
  // steady direction.
  if (a.updateRotation && velocity.x * velocity.x + velocity.z * velocity.z > 0.01f) {
    const float heading =
        TurnTowards(HeadingOf(t.rotation()), HeadingOf(velocity), a.angularSpeed * dt);
    t.SetRotation(HeadingRotation(heading));
  }
  // Read back from the transform, because FixedStep compares its position with this value to
  // notice a script's move.
  a.written_ = t.position();
  a.hasWritten_ = true;
}

}  // namespace cp
