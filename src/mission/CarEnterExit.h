#pragma once
// Boarding a car of the vehicle controller: getting in hands the screen and the controls from
// the walking player to the car (its driving camera and on-screen controls), and the exit
// button fades the screen and puts the player back on foot beside the car. A police car also
// has a siren, switched on the siren button, and a second sound that runs while it is driven.
#include "platform/core/Component.h"
#include "platform/core/Routine.h"

namespace cp {

class AudioSource;
class Button;
class CarController;
class DrivingCamera;
class GameObject;

class CarEnterExit final : public Component {
 public:
  Ref<GameObject> Car;
  Ref<CarController> vehicleController;
  Ref<DrivingCamera> vehicleCamera;
  Ref<GameObject> vehicleCanvas;
  Ref<GameObject> PlayerPosition;
  Ref<Button> CarExitButton;
  bool IsPoliceCar = false;
  Ref<Button> SirenButton;
  Ref<AudioSource> asource;

  /// Wires the exit button (and a police car's siren button) to this car.
  void OnEnable() override;
  /// Puts the player in the car: siren and second sound on (police), car driven, camera and
  /// controls on, the walking player's view off and the player hidden, the car on the radar.
  void EnterCar();
  /// Hides the exit button and starts the exit.
  void ExitCar();
  /// Toggles the siren.
  void PoliceCarAudioSound();

  static void Validate(const CarEnterExit& car, ValidationReport& report);
  static void Describe(TypeBuilder<CarEnterExit>& t);

 private:
  Routine Exitcar();
  void SetSiren(bool on);
  bool SirenSound = true;
};

}  // namespace cp
