#pragma once
// A capsule-shaped collider (the usual shape of a walking character): `height` end to end along
// axis `direction` (0 x, 1 y, 2 z), with hemispherical caps of `radius`, around `center`.
#include "platform/physics/Collider.h"

namespace cp {

class CapsuleCollider final : public Collider {
 public:
  float radius = 0.5f;
  float height = 2;
  int direction = 1;

  /// The scaled capsule; a bad radius or height is logged and made usable, a height below twice
  /// the radius makes a sphere, and a direction outside 0..2 means y.
  ColliderShape WorldShape() const override;
  static void Describe(TypeBuilder<CapsuleCollider>& t);
};

}  // namespace cp
