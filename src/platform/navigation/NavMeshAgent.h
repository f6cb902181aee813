#pragma once
// A character that walks the navigation mesh: given a destination it follows a Detour path at
// `speed`, steering round other agents and obstacles (they form a crowd), and stops within
// `stoppingDistance`. It moves its object's transform in the physics step; a Rigidbody on the same
// object then follows the transform. With no walkable ground in the scene it walks in a straight
// line. A destination off the mesh is replaced by the nearest reachable point, with a warning.
#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace cp {

class NavMeshAgent final : public Component {
 public:
  float speed = 3.5f;
  float angularSpeed = 120;
  float acceleration = 8;
  float stoppingDistance = 0;
  float radius = 0.5f;
  float height = 2;
  float baseOffset = 0;
  bool updateRotation = true;
  bool isStopped = false;

  /// Walks to `target` (or to the reachable point nearest to it); false if nothing is reachable.
  bool SetDestination(Vec3 target);
  /// The destination last given (zero without one).
  Vec3 destination() const { return destination_; }
  /// True while the agent has a destination it has not yet reached.
  bool hasPath() const { return hasDestination_ && !arrived_; }
  /// True while the path to a new destination is still being searched.
  bool pathPending() const { return pending_; }
  /// Distance left along the path to the destination (to the nearest reachable point).
  float remainingDistance() const { return remaining_; }
  /// The velocity the agent wants now, before steering round others (m/s).
  Vec3 desiredVelocity() const { return desired_; }
  /// The velocity the agent moves with now (m/s).
  Vec3 velocity() const { return velocity_; }
  /// Forgets the destination; the agent stops where it stands.
  void ResetPath();
  /// Moves the agent to `position` at once (onto the mesh) and forgets its destination.
  void Warp(Vec3 position);
  /// Sets the walking speed (0 stops the agent where it stands).
  void SetSpeed(float value) { speed = value; }
  /// Holds the agent where it stands (true) or lets it walk on (false).
  void SetIsStopped(bool value) { isStopped = value; }
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  static void Describe(TypeBuilder<NavMeshAgent>& t);

 private:
  friend class NavigationWorld;
  int crowdIndex_ = -1;
  bool straightLine_ = false;  // no mesh under it: walks straight to the destination
  Vec3 destination_;
  Vec3 target_;  // the point on the mesh it walks to
  bool hasDestination_ = false;
  bool needsRequest_ = false;  // the destination changed and is not yet with the crowd
  bool arrived_ = false;
  bool pending_ = false;
  bool offMeshWarned_ = false;
  float remaining_ = 0;
  Vec3 desired_;
  Vec3 velocity_;
  Vec3 written_;  // the position last written to the transform
  bool hasWritten_ = false;
};

}  // namespace cp
