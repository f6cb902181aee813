#include "mission/RotateCamera.h"

#include "mission/MotionSteps.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"

namespace cp {

void RotateCamera::Update() {
  if (!MotionSteps::HasTarget(*this, target, "target", reportedMissing_)) return;
  MotionSteps::Circle(transform(), target->position(), speed * Time::deltaTime());
}

void RotateCamera::Describe(TypeBuilder<RotateCamera>& t) {
  t.Field("target", &RotateCamera::target)    // the point circled and looked at
      .Field("speed", &RotateCamera::speed);  // world units per second sideways
}

}  // namespace cp
