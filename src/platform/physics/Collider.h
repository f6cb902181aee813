#pragma once
// The base of the 3D colliders (box, sphere, capsule). An enabled collider on an active object
// takes part in the physics world: solid, or as a trigger zone when `isTrigger` is set. A collider
// with no Rigidbody on its object or an ancestor is static scene geometry; the navigation mesh is
// built from those.
#include <string>

#include "platform/core/Component.h"
#include "platform/physics/ColliderShape.h"

namespace cp {

class Rigidbody;
struct ColliderProxy;

class Collider : public Component {
 public:
  bool isTrigger = false;
  Vec3 center;

  /// The body this collider moves with: a Rigidbody on its object or the nearest ancestor.
  Rigidbody* attachedRigidbody() const;
  /// The shape in world units; a bad size is logged once (naming the object) and made usable.
  virtual ColliderShape WorldShape() const = 0;
  /// The product of the local scales of the object and its ancestors.
  Vec3 LossyScale() const;
  void OnEnable() final;
  void OnDisable() final;
  void OnDestroy() final;
  static void Describe(TypeBuilder<Collider>& t);

 protected:
  /// A length fit for Bullet: the magnitude of `value`, at least 1 mm; sets `bad` if it was not
  /// already a positive finite number.
  static float UsableLength(float value, bool& bad);
  /// Logs "<Type> on "<path>": <what>" the first time a bad size shows, and again only after the
  /// size was good in between.
  void ReportBadSize(bool bad, const std::string& what) const;
  /// A number or vector as a log line shows it ("0.5", "(1, 0, 2)").
  static std::string Format(float value);
  static std::string Format(Vec3 value);

 private:
  friend class PhysicsWorld;
  ColliderProxy* proxy_ = nullptr;
  mutable bool badSizeLogged_ = false;
};

}  // namespace cp
