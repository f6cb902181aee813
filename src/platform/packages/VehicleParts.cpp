#include "platform/packages/VehicleParts.h"

#include "platform/core/GameObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/ValidationReport.h"

namespace cp {

void VehicleParts::Validate(const VehicleParts& parts, ValidationReport& report) {
  if (!parts.isBike) report.Set("Door", parts.Door);
  report.Set("DoorHandle", parts.DoorHandle);
  report.Set("SeatPoint", parts.SeatPoint);
}

void VehicleParts::Describe(TypeBuilder<VehicleParts>& t) {
  t.Field("Door", &VehicleParts::Door)                 // swings open on get-in (cars)
      .Field("DoorHandle", &VehicleParts::DoorHandle)  // zone beside the door; the exit spot
      .Field("SeatPoint", &VehicleParts::SeatPoint)    // where the player sits
      .Field("isBike", &VehicleParts::isBike);         // false: a car with a door
}

}  // namespace cp
