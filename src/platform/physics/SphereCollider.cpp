#include "platform/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/TypeRegistry.h"

namespace cp {

ColliderShape SphereCollider::WorldShape() const {
  const Vec3 scale = LossyScale();
  bool bad = false;
  const float used = UsableLength(radius, bad);
  // The message is only put together when there is something to say: shapes are read every step.
  ReportBadSize(bad, bad ? "radius " + Format(radius) + " is not positive; using " + Format(used)
                         : std::string());
  ColliderShape s;
  s.kind = ColliderShape::Kind::Sphere;
  const float k = std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
  s.radius = std::max(used * k, 0.001f);
  s.center = center * scale;
  return s;
}

void SphereCollider::Describe(TypeBuilder<SphereCollider>& t) {
  t.Base<Collider>().Field("radius", &SphereCollider::radius);  // metres, 0.5
}

}  // namespace cp
