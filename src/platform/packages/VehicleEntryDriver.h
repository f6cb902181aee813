#pragma once
// The traffic-vehicle package's vehicle entry driver, the part that sits on the player. Its
// on-foot switch turns the player's walking set on or off: the third-person user input and
// motor, the navigation obstacle, the collider and the navigation marker on the player's object
// are enabled while on foot, and the physics body is kinematic while not. Getting into a traffic
// car or onto a traffic bike also swaps the views: the on-foot camera off, the on-foot control
// panel hidden and the driving panel shown, in this order; getting out does the reverse.
// Before the package's get-in (TrafficGameControl), the game fills in the vehicle being
// boarded: its parts, AI driver, controller, door, handle zone and seat point, and whether a
// car or a bike is boarded.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace cp {

class CarController;
class TrafficAIDriver;
class VehicleParts;

class VehicleEntryDriver final : public Component {
 public:
  Ref<GameObject> playerCamera;
  Ref<GameObject> playerControls;
  Ref<GameObject> carControls;
  // The vehicle being boarded, filled in before get-in.
  Ref<VehicleParts> parts;
  Ref<TrafficAIDriver> aiDriver;
  Ref<CarController> controller;
  Ref<GameObject> door;
  Ref<GameObject> doorHandle;
  Ref<GameObject> seatPoint;
  bool gettingOnCar = false;
  bool gettingOnBike = false;

  /// The on-foot switch: enables the walking set when `on`, disables it and makes the body
  /// kinematic when not. A part the player lacks is named in one log line and skipped.
  void SetOnFoot(bool on);
  /// The view on getting in: camera object off, on-foot panel hidden, driving panel shown.
  void ShowDrivingView();
  /// The view on getting out: camera object on, on-foot panel shown, driving panel hidden.
  void ShowOnFootView();

  static void Describe(TypeBuilder<VehicleEntryDriver>& t);
};

}  // namespace cp
