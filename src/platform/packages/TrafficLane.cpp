/*
 * Reads the lane's points from the child transforms on each call and caches nothing, so moving or
 * reordering children changes the lane at once. A driver keeps just an index and steps it with
 * Next.
 */
#include "platform/packages/TrafficLane.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/ValidationReport.h"

namespace cp {

int TrafficLane::PointCount() const { return transform().childCount(); }

Vec3 TrafficLane::Point(int index) const {
  const int n = PointCount();
  if (n == 0) return transform().position();
  // With 5 points, a closed lane maps -1 to 4 and 7 to 2; an open one clamps them to 0 and 4.
  const int i = closed ? ((index % n) + n) % n : std::clamp(index, 0, n - 1);
  return transform().GetChild(i).position();
}

int TrafficLane::Next(int index) const {
  const int n = PointCount();
  if (n == 0) return -1;
  if (index + 1 < n) return index + 1;
  return closed ? 0 : -1;
}

int TrafficLane::Nearest(Vec3 position) const {
  int best = 0;
  // Negative means no point measured yet. Ties keep the lower index, and an empty lane returns 0.
  float bestDistance = -1;
  for (int i = 0; i < PointCount(); ++i) {
    const float d = (Point(i) - position).SqrMagnitude();
    if (bestDistance < 0 || d < bestDistance) {
      best = i;
      bestDistance = d;
    }
  }
  return best;
}

void TrafficLane::Validate(const TrafficLane& lane, ValidationReport& report) {
  report.Children("", lane.gameObject(), 2, "points to drive through");
}

void TrafficLane::Describe(TypeBuilder<TrafficLane>& t) {
  t.Field("closed", &TrafficLane::closed);  // true: from the last point back to the first
}

}  // namespace cp
