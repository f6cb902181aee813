#pragma once
// Spins an object about the world vertical at `speed` degrees per second of game time: about the
// up axis, or about the down axis when `rotateleft` is set.
#include "platform/core/Component.h"

namespace cp {

class RotateObject final : public Component {
 public:
  bool rotateleft = false;
  float speed = 0;

  /// Turns by speed × frame time degrees.
  void Update() override;

  static void Describe(TypeBuilder<RotateObject>& t);
};

}  // namespace cp
