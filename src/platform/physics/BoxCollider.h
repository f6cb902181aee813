#pragma once
// A box-shaped collider: `size` along the object's axes, around `center`.
#include "platform/physics/Collider.h"

namespace cp {

class BoxCollider final : public Collider {
 public:
  Vec3 size{1, 1, 1};

  /// The scaled box; a zero, negative or non-finite edge is logged and replaced by its magnitude
  /// (at least 1 mm).
  ColliderShape WorldShape() const override;
  static void Describe(TypeBuilder<BoxCollider>& t);
};

}  // namespace cp
