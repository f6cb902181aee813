/*
 * Scales the turn by frame time, so the rate doesn't depend on the frame rate: speed 90 over 0.02
 * s gives 1.8 degrees.
 */
#include "mission/RotateObjectSimple.h"

#include "platform/core/RotationUtil.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"

namespace cp {

void RotateObjectSimple::Update() {
  RotationUtil::Rotate(transform(), {0, 1, 0}, speed * Time::deltaTime(), false);
}

void RotateObjectSimple::Describe(TypeBuilder<RotateObjectSimple>& t) {
  t.Field("speed", &RotateObjectSimple::speed);  // degrees per second, default 1
}

}  // namespace cp
