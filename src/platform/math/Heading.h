#pragma once
// Turning about the vertical axis, as walking characters do: the heading of a rotation, and a turn
// towards a direction at a limited rate. Headings are degrees clockwise from +z seen from above.
#include <cmath>

#include "platform/math/Math.h"

namespace cp {

/// The heading of `rotation`'s forward (+z) axis.
inline float HeadingOf(Quat rotation) {
  const Vec3 f = rotation.Rotate({0, 0, 1});
  return std::atan2(f.x, f.z) * 57.29577951f;
}

/// The heading of a horizontal direction (y is ignored).
inline float HeadingOf(Vec3 direction) {
  return std::atan2(direction.x, direction.z) * 57.29577951f;
}

/// `current` turned towards `target` by at most `maxDegrees`, the short way round.
inline float TurnTowards(float current, float target, float maxDegrees) {
  float delta = std::remainder(target - current, 360.0f);
  if (delta > maxDegrees) delta = maxDegrees;
  if (delta < -maxDegrees) delta = -maxDegrees;
  return current + delta;
}

/// A rotation about the vertical axis only.
inline Quat HeadingRotation(float degrees) { return Quat::AngleAxis(degrees, {0, 1, 0}); }

}  // namespace cp
