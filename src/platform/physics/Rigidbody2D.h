#pragma once
// Marks a UI item that moves (a dragged item), so that its 2D colliders report overlaps with other
// items' zones. 2D bodies neither fall nor collide; `isKinematic` is kept for scene data.
#include "platform/core/Component.h"

namespace cp {

class Rigidbody2D final : public Component {
 public:
  bool isKinematic = true;
  static void Describe(TypeBuilder<Rigidbody2D>& t);
};

}  // namespace cp
