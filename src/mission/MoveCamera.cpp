#include "mission/MoveCamera.h"

#include "mission/MotionSteps.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"

namespace cp {

void MoveCamera::LateUpdate() {
  if (!MotionSteps::HasTarget(*this, currentview, "currentview", reportedMissing_)) return;
  MotionSteps::GlideTowards(transform(), *currentview, Time::deltaTime() * trasitionSpeed);
}

void MoveCamera::Describe(TypeBuilder<MoveCamera>& t) {
  t.Field("trasitionSpeed",
          &MoveCamera::trasitionSpeed)  // share of the way per second (× frame time)
      .Field("currentview", &MoveCamera::currentview);  // the viewpoint to reach
}

}  // namespace cp
