#pragma once
// The vehicle controller's driving camera: a chase view behind and above the car it follows,
// looking a little ahead of it. It trails the car smoothly (exponential in scaled time, so it
// holds still while the game is paused) and swings round behind it as the car turns; a wall
// between the car and the camera pulls the camera in front of the wall at once.
#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace cp {

class CarController;

class DrivingCamera final : public Component {
 public:
  Ref<CarController> targetCar;
  float distance = 7;         // m behind the car
  float height = 2.8f;        // m above the car's origin
  float lookHeight = 1.1f;    // m above the car's origin the camera looks at
  float lookAhead = 3;        // m ahead of the car the camera looks at
  float followSharpness = 5;  // 1/s: how fast the camera closes on where it should be
  float wallMargin = 0.3f;    // m kept between the camera and a wall

  void OnEnable() override;
  void LateUpdate() override;
  /// Follows `car` from now on, starting right behind it (nullptr: follows nothing).
  void SetTargetCar(CarController* car);

  static void Describe(TypeBuilder<DrivingCamera>& t);

 private:
  void Place(bool snap);
  bool snap_ = true;
  bool reportedMissing_ = false;
};

}  // namespace cp
