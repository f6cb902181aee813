#pragma once
// A sphere-shaped collider of `radius` around `center`; the largest axis of the object's scale
// scales it.
#include "platform/physics/Collider.h"

namespace cp {

class SphereCollider final : public Collider {
 public:
  float radius = 0.5f;

  /// The scaled sphere; a zero, negative or non-finite radius is logged and made usable.
  ColliderShape WorldShape() const override;
  static void Describe(TypeBuilder<SphereCollider>& t);
};

}  // namespace cp
