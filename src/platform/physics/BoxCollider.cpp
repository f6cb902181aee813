#include "platform/physics/BoxCollider.h"

#include <cmath>
#include <string>

#include "platform/core/TypeRegistry.h"

namespace cp {
ColliderShape BoxCollider::WorldShape() const {
  const Vec3 scale = LossyScale();
  bool bad = false;
  const Vec3 used{UsableLength(size.x, bad), UsableLength(size.y, bad), UsableLength(size.z, bad)};
  // The message is only put together when there is something to say: shapes are read every step.
  ReportBadSize(bad, bad ? "size " + Format(size) + " is not positive; using " + Format(used)
                         : std::string());
  ColliderShape s;
  s.kind = ColliderShape::Kind::Box;
  s.halfExtents = {std::fabs(used.x * scale.x) * 0.5f, std::fabs(used.y * scale.y) * 0.5f,
                   std::fabs(used.z * scale.z) * 0.5f};
  s.halfExtents = {std::max(s.halfExtents.x, 0.0005f), std::max(s.halfExtents.y, 0.0005f),
                   std::max(s.halfExtents.z, 0.0005f)};
  s.center = center * scale;
  return s;
}

void BoxCollider::Describe(TypeBuilder<BoxCollider>& t) {
  t.Base<Collider>().Field("size", &BoxCollider::size);  // metres per axis, (1, 1, 1)
}

}  // namespace cp
