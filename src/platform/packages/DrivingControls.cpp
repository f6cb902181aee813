/*
 * Answers steering, throttle and braking queries by merging the on-screen buttons with the
 * movement axes, read afresh on each call, so the queries can come in any order.
 */
#include "platform/packages/DrivingControls.h"

#include <algorithm>

#include "platform/core/TypeRegistry.h"
#include "platform/core/ValidationReport.h"
#include "platform/device/MoveInput.h"
#include "platform/ui/Button.h"

namespace cp {
namespace {
bool Held(const Ref<Button>& button) {
  // An unassigned button counts as not held, and so does a pressed one whose object is hidden.
  const Button* b = button.Get();
  return b && b->IsPressed() && b->gameObject().activeInHierarchy();
}
}  // namespace

float DrivingControls::Steering() const {
  // Both buttons together cancel out. The axis is added before the clamp, so the left button with
  // x = 0.4 gives -0.6.
  float steer = (Held(SteerRight) ? 1.0f : 0.0f) - (Held(SteerLeft) ? 1.0f : 0.0f);
  steer += MoveInput::Axes().x;
  return std::clamp(steer, -1.0f, 1.0f);
}

float DrivingControls::Throttle() const {
  if (Held(Accelerate)) return 1;
  return std::clamp(MoveInput::Axes().y, 0.0f, 1.0f);
}

// Throttle cuts negative y to 0, so pulling back acts only here, and only past half way.
bool DrivingControls::Braking() const { return Held(Brake) || MoveInput::Axes().y < -0.5f; }

void DrivingControls::Validate(const DrivingControls& controls, ValidationReport& report) {
  report.Set("SteerLeft", controls.SteerLeft);
  report.Set("SteerRight", controls.SteerRight);
  report.Set("Accelerate", controls.Accelerate);
  report.Set("Brake", controls.Brake);
}

void DrivingControls::Describe(TypeBuilder<DrivingControls>& t) {
  t.Field("SteerLeft", &DrivingControls::SteerLeft)       // held: steer left
      .Field("SteerRight", &DrivingControls::SteerRight)  // held: steer right
      .Field("Accelerate", &DrivingControls::Accelerate)  // held: full throttle
      .Field("Brake", &DrivingControls::Brake);           // held: brake, then reverse
}

}  // namespace cp
