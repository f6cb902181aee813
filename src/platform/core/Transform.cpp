/*
 * Computes world poses on demand by walking up the parent chain. Only the local position, rotation
 * and scale are stored, so a moved ancestor shows in the next query. The hierarchy belongs to the
 * game objects, and parent and child lookups go through them.
 */
#include "platform/core/Transform.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/TypeRegistry.h"

namespace cp {

Transform* Transform::parent() const {
  GameObject* p = gameObject().parent();
  return p ? &p->transform() : nullptr;
}

int Transform::childCount() const { return gameObject().childCount(); }

Transform& Transform::GetChild(int i) const { return gameObject().GetChild(i).transform(); }

Vec3 Transform::TransformPoint(Vec3 local) const {
  // Scale, then rotate, then translate. With scale 2, no rotation and position (5,0,0), local
  // (1,0,0) becomes (7,0,0) in the parent's space.
  Vec3 p = localPosition + localRotation.Rotate(local * localScale);
  const Transform* up = parent();
  return up ? up->TransformPoint(p) : p;
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
  const Transform* up = parent();
  // The ancestors are undone first, from the root down, the reverse of the order in
  // TransformPoint.
  Vec3 inParent = up ? up->InverseTransformPoint(world) : world;
  Vec3 v = localRotation.Inverse().Rotate(inParent - localPosition);
  // An axis scaled to zero cannot be inverted; it yields 0 instead of a division by zero.
  return {localScale.x != 0 ? v.x / localScale.x : 0, localScale.y != 0 ? v.y / localScale.y : 0,
          localScale.z != 0 ? v.z / localScale.z : 0};
}

Vec3 Transform::position() const {
  const Transform* up = parent();
  return up ? up->TransformPoint(localPosition) : localPosition;
}

void Transform::SetPosition(Vec3 world) {
  const Transform* up = parent();
  localPosition = up ? up->InverseTransformPoint(world) : world;
}

Quat Transform::rotation() const {
  const Transform* up = parent();
  return up ? up->rotation() * localRotation : localRotation;
}

void Transform::SetRotation(Quat world) {
  const Transform* up = parent();
  localRotation = up ? up->rotation().Inverse() * world : world;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  GameObject& self = gameObject();
  GameObject* target = newParent ? &newParent->gameObject() : nullptr;
  if (self.parent() == target) return;
  // Starts at the target itself, so parenting an object to itself throws too. It runs before
  // anything changes; a cycle would make the recursive walks to the root endless.
  for (GameObject* p = target; p; p = p->parent())
    if (p == &self) throw ScriptFault("SetParent: an object cannot be its own descendant");
  // The pose and active state must be read before the detach, while the old ancestors still apply.
  const Vec3 worldPos = position();
  const Quat worldRot = rotation();
  const bool wasActive = self.activeInHierarchy();
  Scene* scene = self.scene();
  std::unique_ptr<GameObject> owned = GameObject::Detach(self);
  if (!owned) return;
  GameObject::Attach(std::move(owned), target, target ? target->scene() : scene);
  if (worldPositionStays) {
    // Position and rotation are converted back through the new parent. localScale is left alone,
    // so the world size can change.
    SetPosition(worldPos);
    SetRotation(worldRot);
  }
  // Moving under an inactive parent deactivates the object, and the other way round.
  const bool nowActive = self.activeSelf() && (!target || target->activeInHierarchy());
  if (self.scene() && self.scene()->activated) {
    if (wasActive && !nowActive)
      Engine::Current().OnDeactivated(self, true);
    else if (!wasActive && nowActive)
      Engine::Current().OnActivated(self);
  }
}

void Transform::Describe(TypeBuilder<Transform>& t) {
  t.Field("localPosition", &Transform::localPosition)
      .Field("localRotation", &Transform::localRotation)
      .Field("localScale", &Transform::localScale);
}

}  // namespace cp
