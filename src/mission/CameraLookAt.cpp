#include "mission/CameraLookAt.h"

#include <cmath>

#include "platform/core/RotationUtil.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"

namespace cp {

namespace {
constexpr float kPlaneZ = -10.0f;
}  // namespace

void CameraLookAt::Update() {
  const float t = static_cast<float>(Time::time());
  transform().SetPosition({radius * std::cos(t * vel), radius * std::sin(t * vel), kPlaneZ});
  if (target) RotationUtil::LookAt(transform(), target->transform().position());
}

void CameraLookAt::Describe(TypeBuilder<CameraLookAt>& t) {
  t.Field("target", &CameraLookAt::target)     // object looked at (none: only the circle)
      .Field("radius", &CameraLookAt::radius)  // circle radius in world units, default 10
      .Field("vel", &CameraLookAt::vel);       // radians per second, default 5
}

}  // namespace cp
