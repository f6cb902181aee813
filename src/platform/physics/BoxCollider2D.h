#pragma once
// A rectangular 2D collider: `size` around the object's position plus `offset`, scaled by the
// object's scale.
#include "platform/physics/Collider2D.h"

namespace cp {

class BoxCollider2D final : public Collider2D {
 public:
  Vec2 size{1, 1};

  /// The scaled rectangle; a zero, negative or non-finite size is logged once (naming the object)
  /// and its magnitude used (at least 0.001).
  Rect2D WorldRect() const override;
  static void Describe(TypeBuilder<BoxCollider2D>& t);

 private:
  mutable bool badSizeLogged_ = false;
};

}  // namespace cp
