#pragma once
// The traffic-vehicle package's vehicle entry driver, the part that sits on the player. Its
// on-foot switch turns the player's walking set on or off: the third-person user input and
// motor, the navigation obstacle, the collider and the navigation marker on the player's object
// are enabled while on foot, and the physics body is kinematic while not. Getting into a traffic
// car or onto a traffic bike also swaps the views: the on-foot camera off, the on-foot control
// panel hidden and the driving panel shown, in this order; getting out does the reverse. The
// traffic vehicles that fill in the vehicle being boarded come with the rest of the package.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace cp {

class VehicleEntryDriver final : public Component {
 public:
  Ref<GameObject> playerCamera;
  Ref<GameObject> playerControls;
  Ref<GameObject> carControls;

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
