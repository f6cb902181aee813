#pragma once
// Navigation for the running scenes: the navigation mesh, built from the static colliders when a
// scene with agents starts (or when the first agent appears; baked once for the same colliders and
// settings, see NavMeshCache), and a Detour crowd that moves every
// NavMeshAgent along its path while steering round the others and round NavMeshObstacles. When
// the static colliders change (a stage switched on or off after the start) the mesh is built
// again before the next step, so agents on a late stage walk on it too. The
// engine owns one and steps it at the start of each fixed step, before the physics world, so that
// zones see where the agents have walked.
//
// Design notes
// - Agents keep their own state (destination, what they reached); this world keeps the crowd
//   slots and writes positions back to the transforms. A transform moved by a script is noticed
//   and the agent is placed there afresh.
// - An agent with speed 0 (or stopped) is pinned where it stands: others steer round it but cannot
//   push it.
// - An agent that appears joins the crowd at the next step, after any such rebuild: a stage's
//   agents and its floor switched on together find the floor under them.
// - With no walkable ground (or an agent the mesh cannot hold) agents walk in straight lines; one
//   log line says so.
#include <DetourNavMesh.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/EngineService.h"
#include "platform/core/Object.h"
#include "platform/math/Math.h"
#include "platform/navigation/NavMeshBuilder.h"

class dtNavMeshQuery;
class dtCrowd;

namespace cp {

class NavMeshAgent;
class NavMeshObstacle;
class NavMeshSettings;

class NavigationWorld final : public EngineService {
 public:
  NavigationWorld();
  ~NavigationWorld() override;
  NavigationWorld(const NavigationWorld&) = delete;
  NavigationWorld& operator=(const NavigationWorld&) = delete;

  /// Builds the mesh for the new scene if it has agents (else when the first agent appears).
  void OnSceneActivated(Scene& scene) override;
  /// Moves every agent for `dt` seconds and writes their positions to their transforms.
  void FixedStep(float dt) override;
  /// Builds the navigation mesh again from the static colliders as they are now.
  void Build();
  /// True once a mesh with walkable ground exists.
  bool HasMesh() const { return mesh_ != nullptr; }
  /// The point on the mesh nearest to `point` within `maxDistance` (horizontally and vertically).
  bool SamplePosition(Vec3 point, float maxDistance, Vec3& nearest) const;

  // ---- Used by the components ---------------------------------------------------------------
  /// An enabled agent joins the crowd (once the mesh exists); its object counts as moving.
  void Register(NavMeshAgent& agent);
  /// A disabled agent leaves the crowd and stands where it is.
  void Unregister(NavMeshAgent& agent);
  /// Agents steer round an enabled obstacle.
  void Register(NavMeshObstacle& obstacle);
  void Unregister(NavMeshObstacle& obstacle);
  /// The first enabled settings decide the agent size of the next mesh build.
  void Register(NavMeshSettings& settings);
  void Unregister(NavMeshSettings& settings);
  /// Hands the agent's new destination to the crowd (now, or once the agent has a slot).
  bool Request(NavMeshAgent& agent);
  /// Stops the agent where it stands.
  void Halt(NavMeshAgent& agent);
  /// Puts the agent where its transform is now (after a teleport).
  void Place(NavMeshAgent& agent);

 private:
  struct QueryDeleter {
    void operator()(dtNavMeshQuery* q) const;
  };
  struct CrowdDeleter {
    void operator()(dtCrowd* c) const;
  };
  void AddToCrowd(NavMeshAgent& agent);
  void AddToCrowd(NavMeshObstacle& obstacle);
  void RemoveFromCrowd(int& index);
  /// Moves `point` on polygon `ref` away from the mesh's walls until an agent of `radius` fits
  /// there: steering keeps an agent's whole circle off the walls, so it could never get closer.
  void FitAgent(dtPolyRef& ref, float* point, float radius) const;
  void AfterCrowdStep(NavMeshAgent& agent, float dt);
  void StepStraight(NavMeshAgent& agent, float dt);
  void WritePosition(NavMeshAgent& agent, Vec3 feet, Vec3 velocity, float dt);
  NavMeshBuildSettings CurrentSettings() const;
  /// The mesh for `geometry`: loaded when the same bake was made before, else baked and kept.
  static NavMeshPtr MeshFor(const NavMeshGeometry& geometry, const NavMeshBuildSettings& settings,
                            std::string& error);
  /// The handles of the static colliders as they are now, in registration order.
  std::vector<ObjectHandle> StaticGeometry() const;
  /// Marks the mesh stale when the static colliders are no longer those it was built from.
  void NoticeGeometryChange();

  NavMeshPtr mesh_;
  std::unique_ptr<dtNavMeshQuery, QueryDeleter> query_;
  std::unique_ptr<dtCrowd, CrowdDeleter> crowd_;
  std::vector<NavMeshAgent*> agents_;        // registration order
  std::vector<NavMeshObstacle*> obstacles_;  // registration order
  std::vector<NavMeshSettings*> settings_;   // the first one counts
  std::vector<NavMeshAgent*> joining_;       // registered, waiting for the next step's slot
  std::vector<ObjectHandle> builtFrom_;      // the static colliders of the current mesh
  std::uint64_t seenVersion_ = 0;            // the physics structure version last compared
  std::string sceneName_;
  bool stale_ = true;  // the mesh must be built before agents move
  float cellSize_ = 0.25f;
  float agentHeight_ = 2;
};

}  // namespace cp
