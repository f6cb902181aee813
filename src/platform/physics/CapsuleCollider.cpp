/*
 * Converts a capsule's radius, height and direction into a world-sized shape. Bad values are
 * replaced and reported first, then the object's scale is applied separately along and across the
 * capsule's axis.
 */
#include "platform/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/TypeRegistry.h"

namespace cp {

ColliderShape CapsuleCollider::WorldShape() const {
  const Vec3 scale = LossyScale();
  bool bad = false;
  const float r = UsableLength(radius, bad);
  const float h = UsableLength(height, bad);
  // The corrected axis is used as an array index below, so it must lie in 0..2.
  const int axis = direction >= 0 && direction <= 2 ? direction : 1;
  // The message is only put together when there is something to say: shapes are read every step.
  const bool unusable = bad || axis != direction;
  ReportBadSize(unusable, unusable ? "radius " + Format(radius) + ", height " + Format(height) +
                                         ", direction " + std::to_string(direction) +
                                         " are not usable; using " + Format(r) + ", " + Format(h) +
                                         ", " + std::to_string(axis)
                                   : std::string());
  const float s[3] = {std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)};
  const float along = s[axis];
  // A capsule's cross-section stays round, so the larger of the two other scales wins. For axis 1
  // these are the entries 2 and 0.
  const float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
  ColliderShape shape;
  shape.kind = ColliderShape::Kind::Capsule;
  shape.axis = axis;
  // Limited again after scaling, because a zero scale would otherwise give a zero radius.
  shape.radius = std::max(r * across, 0.001f);
  // The two caps alone take up twice the radius. Radius 0.5 and height 2 under scale (3, 1, 1)
  // give radius 1.5 and height 3, a sphere.
  shape.height = std::max(h * along, 2 * shape.radius);
  shape.center = center * scale;
  return shape;
}

void CapsuleCollider::Describe(TypeBuilder<CapsuleCollider>& t) {
  t.Base<Collider>()
      .Field("radius", &CapsuleCollider::radius)         // metres, 0.5
      .Field("height", &CapsuleCollider::height)         // metres end to end, 2
      .Field("direction", &CapsuleCollider::direction);  // axis 0 x, 1 y, 2 z; 1
}

}  // namespace cp
