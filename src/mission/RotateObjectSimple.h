#pragma once
// Spins an object about the world up axis at `speed` degrees per second of game time.
#include "platform/core/Component.h"

namespace cp {

class RotateObjectSimple final : public Component {
 public:
  float speed = 1;

  /// Turns by speed × frame time degrees.
  void Update() override;

  static void Describe(TypeBuilder<RotateObjectSimple>& t);
};

}  // namespace cp
