#pragma once
// Turns a wheel 10° about its own x axis every frame, whatever the frame time: it keeps turning
// while the game is paused, and turns faster at a higher frame rate.
#include "platform/core/Component.h"

namespace cp {

class RotateTyre final : public Component {
 public:
  /// Turns by 10° about the local x axis.
  void Update() override;

  static void Describe(TypeBuilder<RotateTyre>& t);
};

}  // namespace cp
