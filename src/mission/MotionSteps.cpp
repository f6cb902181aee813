/*
 * Does the movement arithmetic for components that call it each frame; it keeps no state, so
 * callers pass in the transform and the step size.
 */
#include "mission/MotionSteps.h"

#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/RotationUtil.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/math/MathUtil.h"

namespace cp {

// Each call covers a share of what is left: with a factor of 0.5, a distance of 8 shrinks to 4,
// then 2.
void MotionSteps::GlideTowards(Transform& self, const Transform& view, float factor) {
  const float t = MathUtil::Clamp01(factor);
  self.SetPosition(MathUtil::Lerp(self.position(), view.position(), t));
  const Vec3 from = RotationUtil::EulerAngles(self.rotation());
  const Vec3 to = RotationUtil::EulerAngles(view.rotation());
  // Going from 350 to 10 degrees at t 0.5 passes through 0, not 180.
  self.SetRotation(
      Quat::Euler({MathUtil::LerpAngle(from.x, to.x, t), MathUtil::LerpAngle(from.y, to.y, t),
                   MathUtil::LerpAngle(from.z, to.z, t)}));
}

void MotionSteps::Circle(Transform& self, Vec3 point, float distance) {
  // Turning comes first, because it sets the right axis used for the step.
  RotationUtil::LookAt(self, point);
  self.SetPosition(self.position() + self.rotation().Rotate({1, 0, 0}) * distance);
}

void MotionSteps::ReportMissing(const Component& owner, const char* field) {
  Debug::Log(owner.gameObject().Path() + " " + owner.Type().name + ": no " + field +
             " set, standing still");
}

}  // namespace cp
