#pragma once
// The physics world of the running scenes: Bullet bodies and colliders kept in step with the
// scene's transforms, trigger zones in 3D and (through Physics2DWorld) 2D, ray casts and overlap
// queries. The engine owns one and runs it in the fixed step: 0.02 s of scaled time each, none at
// time scale 0.
//
// Design notes
// - Components register themselves on enable and leave on disable; the Bullet side is brought up
//   to date at the start of each step (and before a query if something registered meanwhile).
//   Shape, size, trigger and body flags are compared every step, so plain field writes work.
// - A dynamic body drives its transform; everything else follows its transform. A script that
//   moves a dynamic body's transform teleports the body.
// - Trigger overlaps are pulled after the step, narrow-phase exact, and delivered sorted by the
//   objects' creation order: first every leave, then every enter. A zone reports only pairs in
//   which something moves (a body, or an object a navigation agent moves). Switching a collider off
//   ends its overlaps silently.
// - Queries see the world as the last step left it.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/core/EngineService.h"
#include "platform/core/Object.h"
#include "platform/math/Math.h"
#include "platform/physics/Physics2DWorld.h"
#include "platform/physics/TriggerPairs.h"

class btCollisionConfiguration;
class btCollisionShape;
class btCollisionDispatcher;
class btBroadphaseInterface;
class btConstraintSolver;
class btDiscreteDynamicsWorld;
struct btOverlapFilterCallback;

namespace cp {

class Collider;
class RaycastVehicle;
class Rigidbody;
struct ColliderProxy;
struct BodyProxy;
struct VehicleProxy;

/// What a ray cast hit.
struct RaycastHit {
  Collider* collider = nullptr;
  Vec3 point;
  Vec3 normal;
  float distance = 0;
};

/// Which colliders a query considers.
struct QueryOptions {
  bool includeTriggers = false;
  const GameObject* ignore = nullptr;  // this object and its descendants are skipped
};

class PhysicsWorld final : public EngineService {
 public:
  PhysicsWorld();
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  /// Gravity for every body that uses it, in m/s² (default (0, -9.81, 0)).
  void SetGravity(Vec3 gravity);
  /// The gravity bodies fall with, in m/s².
  Vec3 Gravity() const { return gravity_; }

  /// One physics step of `dt` seconds, then the trigger notifications of 3D and 2D zones.
  void FixedStep(float dt) override;

  /// The closest collider a ray from `origin` along `direction` hits within `maxDistance`.
  bool RayCast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit,
               const QueryOptions& options = {});
  /// Every collider that overlaps the sphere, in creation order.
  std::vector<Collider*> OverlapSphere(Vec3 center, float radius, const QueryOptions& options = {});
  /// Every collider that overlaps the box (half sizes, rotation), in creation order.
  std::vector<Collider*> OverlapBox(Vec3 center, Vec3 halfExtents, Quat rotation,
                                    const QueryOptions& options = {});

  /// Enabled solid colliders with nothing that moves them: the scene's static geometry.
  std::vector<Collider*> StaticColliders() const;
  /// Grows whenever a collider, body or driver joins or leaves: the static geometry may have
  /// changed (a stage switched on or off) when it differs from a value seen before.
  std::uint64_t StructureVersion() const { return structureVersion_; }
  /// True if `collider` is part of the static geometry (see StaticColliders).
  bool IsStatic(const Collider& collider) const;
  /// True if `body` follows its transform (kinematic, or moved by a navigation agent).
  bool IsDrivenByTransform(const Rigidbody& body) const;
  /// The trigger pairs that overlap now (after the last step).
  const std::vector<TriggerPair>& TriggerOverlaps() const { return pairs_.Current(); }
  /// The 2D trigger world of UI items, stepped with this one.
  Physics2DWorld& World2D() { return world2D_; }

  // ---- Used by the components ---------------------------------------------------------------
  /// An enabled collider on an active object joins the world (in the next step or query).
  void Register(Collider& collider);
  /// A collider switched off, deactivated or destroyed leaves; its overlaps end silently.
  void Unregister(Collider& collider);
  /// An enabled body on an active object joins the world.
  void Register(Rigidbody& body);
  /// A body switched off, deactivated or destroyed leaves; its colliders become static.
  void Unregister(Rigidbody& body);
  /// Wheels on an enabled body: they carry it while the body is dynamic.
  void Register(RaycastVehicle& vehicle);
  /// Wheels switched off, deactivated or destroyed leave; the chassis is a plain body again.
  void Unregister(RaycastVehicle& vehicle);
  /// See Physics2DWorld: joining, switched off (leave follows), destroyed (silent).
  void Register(Collider2D& collider) { world2D_.Register(collider); }
  void Unregister(Collider2D& collider) { world2D_.Unregister(collider); }
  void Forget(Collider2D& collider) { world2D_.Forget(collider); }
  /// `driver` moves its object by setting its transform (a navigation agent): the object and its
  /// descendants count as moving, and a body on them follows the transform.
  void AddDriver(const Component& driver);
  void RemoveDriver(const Component& driver);
  /// Hands a velocity set by script to Bullet.
  void PushVelocity(Rigidbody& body);

 private:
  void PrepareForQuery();
  void SyncStructure();
  void SyncPoses();
  void WriteBack();
  void DeliverTriggers();
  void BuildBody(BodyProxy& body);
  void DropBody(BodyProxy& body);
  void DropCollider(ColliderProxy& collider);
  void SyncVehicles();
  void BuildVehicle(VehicleProxy& vehicle, BodyProxy& body);
  void DropVehicle(VehicleProxy& vehicle);
  void ApplyVehicleControls();
  void ReadVehicles();
  const GameObject* DriverOf(const GameObject& object) const;
  std::vector<Collider*> Overlap(btCollisionShape& shape, Vec3 center, Quat rotation,
                                 const QueryOptions& options);

  std::unique_ptr<btCollisionConfiguration> config_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btBroadphaseInterface> broadphase_;
  std::unique_ptr<btConstraintSolver> solver_;
  std::unique_ptr<btOverlapFilterCallback> filter_;
  std::unique_ptr<btDiscreteDynamicsWorld> world_;
  Vec3 gravity_{0, -9.81f, 0};
  std::vector<std::unique_ptr<ColliderProxy>> colliders_;  // registration order
  std::vector<std::unique_ptr<BodyProxy>> bodies_;         // registration order
  std::vector<std::unique_ptr<VehicleProxy>> vehicles_;    // registration order
  std::unordered_map<const GameObject*, int> drivers_;     // object -> number of drivers
  bool structureDirty_ = false;
  std::uint64_t structureVersion_ = 0;
  TriggerPairs pairs_;
  Physics2DWorld world2D_;
};

}  // namespace cp
