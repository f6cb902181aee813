#pragma once
// Spins an object about the vertical by a curve: every frame `time` grows by the frame time and
// the yaw grows by curve(time) × speed degrees, while pitch and roll are held at 0. The curve's
// value is added once per frame, so the turning rate follows the frame rate.
#include "platform/animation/AnimationCurve.h"
#include "platform/core/Component.h"

namespace cp {

class Rotator final : public Component {
 public:
  AnimationCurve curve;
  float speed = 0;

  /// Adds the curve's value at the accumulated time to the yaw.
  void Update() override;

  static void Describe(TypeBuilder<Rotator>& t);

 private:
  float time = 0;
};

}  // namespace cp
