#pragma once
// Riding a bike of the vehicle controller: getting on seats the rider on the bike (attached to
// it, without collisions or gravity) and hands the screen and the controls to the bike; the
// exit button fades the screen and puts the rider back on foot beside it.
#include "platform/core/Component.h"
#include "platform/core/Routine.h"

namespace cp {

class Button;
class CarController;
class DrivingCamera;
class GameObject;
class Transform;

class BikeEnterExit final : public Component {
 public:
  Ref<GameObject> Bike;
  Ref<CarController> vehicleController;
  Ref<DrivingCamera> vehicleCamera;
  Ref<GameObject> vehicleCanvas;
  Ref<GameObject> PlayerPosition;
  Ref<GameObject> PlayerSitPosition;
  Ref<Button> CarExitButton;
  Ref<Transform> PlayerParent;

  /// Wires the exit button to this bike.
  void OnEnable() override;
  /// Puts the player on the bike: bike driven, camera and controls on, the rider seated and
  /// attached, the bike on the radar instead of the player.
  void EnterBike();
  /// Starts the exit (the exit button stays shown).
  void ExitBike();

  static void Validate(const BikeEnterExit& bike, ValidationReport& report);
  static void Describe(TypeBuilder<BikeEnterExit>& t);

 private:
  Routine Exitbike();
};

}  // namespace cp
