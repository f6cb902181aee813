#pragma once
// A lift driven by a UI slider: the slider's value is the lift's height. The lift moves on the
// world's vertical axis through the origin: x and z become 0.
#include "platform/core/Component.h"

namespace cp {

class Slider;

class Lifter final : public Component {
 public:
  Ref<Slider> mainSlider;  // the lift's control

  /// The slider set to `value` and the lift moved to the world position (0, value, 0).
  void LifterUpDown(float value);
  static void Describe(TypeBuilder<Lifter>& t);
};

}  // namespace cp
