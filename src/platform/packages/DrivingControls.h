#pragma once
// The on-screen driving controls: steer-left and steer-right buttons under the left thumb,
// accelerate and brake under the right, each held down as long as a finger stays on it, so two
// fingers steer and accelerate at once. On a desktop the movement keys drive too (up or W
// accelerates, down or S brakes and then reverses, left/right or A/D steer). The car being
// driven reads these while its controller is enabled; the exit button belongs to whoever put
// the player in the car.
#include "platform/core/Component.h"

namespace cp {

class Button;
class ValidationReport;

class DrivingControls final : public Component {
 public:
  Ref<Button> SteerLeft;
  Ref<Button> SteerRight;
  Ref<Button> Accelerate;
  Ref<Button> Brake;

  /// The steering asked for, -1 (full left) .. 1 (full right).
  float Steering() const;
  /// The throttle asked for, 0..1.
  float Throttle() const;
  /// True while the brake (or reverse) is asked for.
  bool Braking() const;

  static void Validate(const DrivingControls& controls, ValidationReport& report);
  static void Describe(TypeBuilder<DrivingControls>& t);
};

}  // namespace cp
