#include "mission/Rotator.h"

#include "platform/core/RotationUtil.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"

namespace cp {

void Rotator::Update() {
  time += Time::deltaTime();
  const float yaw = RotationUtil::EulerAngles(transform().rotation()).y;
  transform().SetRotation(Quat::Euler({0, yaw + curve.Evaluate(time) * speed, 0}));
}

void Rotator::Describe(TypeBuilder<Rotator>& t) {
  t.Field("curve", &Rotator::curve)      // degrees added per frame (× speed) over time
      .Field("speed", &Rotator::speed);  // multiplies the curve's value
}

}  // namespace cp
