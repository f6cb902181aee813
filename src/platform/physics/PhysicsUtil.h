#pragma once
// Conversions between the engine's math types and Bullet's, and the poses the physics world gives
// Bullet. Only the physics world's sources include this header.
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsProxies.h"

namespace cp {

inline btVector3 Bt(Vec3 v) { return {v.x, v.y, v.z}; }
inline btQuaternion Bt(Quat q) { return {q.x, q.y, q.z, q.w}; }
inline Vec3 ToVec(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline Quat ToQuat(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

/// The world pose of a scene object.
inline btTransform ObjectPose(const GameObject& object) {
  const Transform& t = object.transform();
  return btTransform(Bt(t.rotation()), Bt(t.position()));
}

/// The world pose of a collider's own Bullet object: its object's pose moved by the centre.
inline btTransform ColliderPose(const Collider& collider, const ColliderShape& shape) {
  const Transform& t = collider.transform();
  const Quat q = t.rotation();
  return btTransform(Bt(q), Bt(t.position() + q.Rotate(shape.center)));
}

/// The physics world's record behind a broadphase entry, or null.
inline const ProxyInfo* InfoOf(const btBroadphaseProxy* proxy) {
  const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
  return object ? static_cast<const ProxyInfo*>(object->getUserPointer()) : nullptr;
}

/// True if `object` is `root` or one of its descendants.
inline bool IsUnder(const GameObject* object, const GameObject* root) {
  for (const GameObject* o = object; o; o = o->parent())
    if (o == root) return true;
  return false;
}

}  // namespace cp
