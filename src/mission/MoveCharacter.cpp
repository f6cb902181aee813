#include "mission/MoveCharacter.h"

#include "mission/MotionSteps.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"

namespace cp {

void MoveCharacter::LateUpdate() {
  if (!MotionSteps::HasTarget(*this, currentview, "currentview", reportedMissing_)) return;
  MotionSteps::GlideTowards(transform(), *currentview, Time::deltaTime() * trasitionSpeed);
}

void MoveCharacter::Describe(TypeBuilder<MoveCharacter>& t) {
  t.Field("trasitionSpeed",
          &MoveCharacter::trasitionSpeed)  // share of the way per second (× frame time)
      .Field("currentview", &MoveCharacter::currentview);  // the viewpoint to reach
}

}  // namespace cp
