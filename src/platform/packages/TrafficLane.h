#pragma once
// A lane of the streets for the traffic's AI drivers: its children, in order, are the points a
// car drives through; a closed lane goes round from the last point back to the first.
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace cp {

class TrafficLane final : public Component {
 public:
  bool closed = true;

  /// How many points the lane has.
  int PointCount() const;
  /// The world position of point `index` (wrapped round a closed lane, held at the ends of an
  /// open one).
  Vec3 Point(int index) const;
  /// The next index after `index`, or -1 at the end of an open lane.
  int Next(int index) const;
  /// The index of the point nearest to `position`.
  int Nearest(Vec3 position) const;

  static void Validate(const TrafficLane& lane, ValidationReport& report);
  static void Describe(TypeBuilder<TrafficLane>& t);
};

}  // namespace cp
