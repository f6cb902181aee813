#include "mission/cameraMove.h"

#include "mission/MotionSteps.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"

namespace cp {

void cameraMove::LateUpdate() {
  if (!MotionSteps::HasTarget(*this, currentview, "currentview", reportedMissing_)) return;
  MotionSteps::Circle(transform(), currentview->position(), trasitionSpeed * Time::deltaTime());
}

void cameraMove::Describe(TypeBuilder<cameraMove>& t) {
  t.Field("trasitionSpeed", &cameraMove::trasitionSpeed)  // world units per second sideways
      .Field("currentview", &cameraMove::currentview);    // the point circled and looked at
}

}  // namespace cp
