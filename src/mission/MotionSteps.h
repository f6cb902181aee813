#pragma once
// The per-frame steps the camera and motion components share: gliding towards a viewpoint,
// circling a point, and the check for a missing target (logged once, then the frame is skipped).
#include <string>

#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace cp {

class Transform;

class MotionSteps {
 public:
  // The position moves in a straight line, each world Euler angle separately the short way
  // round; the three angles are applied together.
  /// Moves `self` towards `view` by `factor` (clamped to 0..1).
  static void GlideTowards(Transform& self, const Transform& view, float factor);
  /// Looks at `point`, then moves `distance` along the own right axis.
  static void Circle(Transform& self, Vec3 point, float distance);
  /// True if `target` is set; else false (skip the frame), logged once until one is set again.
  template <class T>
  static bool HasTarget(const Component& owner, const Ref<T>& target, const char* field,
                        bool& reported) {
    if (target) {
      reported = false;
      return true;
    }
    if (!reported) ReportMissing(owner, field);
    reported = true;
    return false;
  }

 private:
  static void ReportMissing(const Component& owner, const char* field);
};

}  // namespace cp
