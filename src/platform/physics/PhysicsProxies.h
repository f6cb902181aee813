#pragma once
// What the physics world keeps on Bullet's side for each registered collider and body. Only the
// physics world's sources include this header (it pulls in Bullet).
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "platform/core/Object.h"
#include "platform/physics/ColliderShape.h"

namespace cp {

class Collider;
class GameObject;
class RaycastVehicle;
class Rigidbody;
struct BodyProxy;
struct ColliderProxy;

/// Attached to every Bullet object as its user pointer: what filters and queries need to know.
struct ProxyInfo {
  const GameObject* object = nullptr;  // the collider's or body's scene object
  const GameObject* group = nullptr;   // the moving object it belongs to; same group never meet
  ColliderProxy* collider = nullptr;   // set for a collider's own Bullet object
  BodyProxy* body = nullptr;           // set for a body
  bool trigger = false;
  bool dynamic = false;  // a simulated body
  bool mover = false;    // something that moves (a body, or moved by a navigation agent)
};

struct ColliderProxy {
  Collider* collider = nullptr;
  ObjectHandle handle;
  bool removed = false;
  // What the Bullet side was last built from.
  bool built = false;
  ColliderShape shape;
  BodyProxy* body = nullptr;  // part of this body's compound shape; else a Bullet object of its own
  ProxyInfo info;
  std::unique_ptr<btCollisionShape> btShape;  // in the collider's frame, centre not applied
  std::unique_ptr<btCollisionObject> object;  // own Bullet object (not part of a body)
  btTransform pose = btTransform::getIdentity();
};

struct BodyProxy {
  Rigidbody* rigidbody = nullptr;
  ObjectHandle handle;
  bool removed = false;
  bool dirty = true;  // rebuild the Bullet body at the next structure pass
  ProxyInfo info;
  std::vector<ColliderProxy*> parts;  // compound children, in registration order
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btDefaultMotionState> motion;
  std::unique_ptr<btRigidBody> rigid;
  // The flags the Bullet body was built with.
  bool driven = false;
  bool freeze = false;
  float mass = 1;
  float friction = 0.5f;
  bool gravity = true;
  btTransform written = btTransform::getIdentity();  // pose last exchanged with the transform
};

/// Bullet's raycast vehicle on a registered body, rebuilt whenever that body is rebuilt.
struct VehicleProxy {
  RaycastVehicle* vehicle = nullptr;
  ObjectHandle handle;
  bool removed = false;
  btRigidBody* chassis = nullptr;  // the body the action was built on; null when not built
  std::unique_ptr<btRaycastVehicle::btVehicleTuning> tuning;
  std::unique_ptr<btVehicleRaycaster> raycaster;
  std::unique_ptr<btRaycastVehicle> action;
};

}  // namespace cp
