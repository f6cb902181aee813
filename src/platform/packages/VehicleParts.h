#pragma once
// The traffic-vehicle package's parts of one car or bike: the door that swings open as the
// player gets in (cars only), the handle zone beside it where the player stands to get in and
// is put on getting out, and the seat point the player sits at.
#include "platform/core/Component.h"

namespace cp {

class GameObject;

class VehicleParts final : public Component {
 public:
  Ref<GameObject> Door;
  Ref<GameObject> DoorHandle;
  Ref<GameObject> SeatPoint;
  bool isBike = false;

  static void Validate(const VehicleParts& parts, ValidationReport& report);
  static void Describe(TypeBuilder<VehicleParts>& t);
};

}  // namespace cp
