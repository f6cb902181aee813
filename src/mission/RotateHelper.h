#pragma once
// Starts a rotate-by tween on its own object when enabled and pauses the object's tweens when
// disabled, so the spin holds while the object is off. `st` names the axis ("x", "y" or "z")
// that turns by `FinalRotation` full revolutions over `time` seconds.
#include <string>

#include "platform/core/Component.h"
#include "platform/packages/Tween.h"

namespace cp {

class RotateHelper final : public Component {
 public:
  float FinalRotation = 0;
  EaseType easeType = EaseType::linear;
  LoopType loopType = LoopType::none;
  float time = 1;
  std::string st;

  /// Resumes the object's tweens, then starts the rotate-by tween.
  void OnEnable() override;
  /// Pauses the object's tweens.
  void OnDisable() override;

  static void Describe(TypeBuilder<RotateHelper>& t);
};

}  // namespace cp
