#pragma once
// Rotation helpers for components that turn objects: Euler angles read back from a rotation (the
// inverse of Quat::Euler), turning to look at a point, and turning about an axis in world or
// local space.
#include "platform/math/Math.h"

namespace cp {

class Transform;

class RotationUtil {
 public:
  /// The Euler angles in degrees, each in [0, 360), that Quat::Euler turns back into `q`.
  static Vec3 EulerAngles(Quat q);
  /// Turns `t` so that its forward axis points at the world point `target`, with world up.
  static void LookAt(Transform& t, Vec3 target);
  /// Turns `t` by `degrees` about `axis`: a world axis, or one of its own axes when `local`.
  static void Rotate(Transform& t, Vec3 axis, float degrees, bool local);
};

}  // namespace cp
