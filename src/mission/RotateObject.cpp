#include "mission/RotateObject.h"

#include "platform/core/RotationUtil.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"

namespace cp {

void RotateObject::Update() {
  const Vec3 axis = rotateleft ? Vec3{0, -1, 0} : Vec3{0, 1, 0};
  RotationUtil::Rotate(transform(), axis, speed * Time::deltaTime(), false);
}

void RotateObject::Describe(TypeBuilder<RotateObject>& t) {
  t.Field("rotateleft", &RotateObject::rotateleft)  // true: about the world down axis
      .Field("speed", &RotateObject::speed);        // degrees per second
}

}  // namespace cp
