/*
 * Turns the object in each Update while a target is set; HasTarget guards the dereference, and
 * without a target the rotation is left alone.
 */
#include "mission/PlayerlookAt.h"

#include "mission/MotionSteps.h"
#include "platform/core/RotationUtil.h"
#include "platform/core/TypeRegistry.h"

namespace cp {

void PlayerlookAt::Update() {
  if (!MotionSteps::HasTarget(*this, target, "target", reportedMissing_)) return;
  RotationUtil::LookAt(transform(), target->position());
}

void PlayerlookAt::Describe(TypeBuilder<PlayerlookAt>& t) {
  t.Field("target", &PlayerlookAt::target);  // what the object keeps facing
}

}  // namespace cp
