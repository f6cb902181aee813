#pragma once
// The vehicle controller's car: turns a driver's wishes (throttle, steering, brake) into engine
// force, brake force and a steering angle for the wheels under the car, the way a casual mobile
// game's car drives: quick to pick up speed, steering that narrows as the speed grows so that a
// full turn at speed drifts a little instead of spinning, a brake that stops the car and then
// reverses it, and a car that rolls to a stop when nothing is pressed.
//
// Who drives: the on-screen controls (`controls`) while the player is at the wheel, or an AI
// driver through SetInput. A disabled controller holds the car with its brakes (parked).
// A car that lies on its side or roof, or has fallen below the world, for `resetSeconds` is put
// back upright where its wheels last stood on the ground.
//
// A bike is the same controller over four hidden wheels set close together, with `leanModel`
// tilting into the turns.
#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace cp {

class AudioSource;
class DrivingControls;
class GameObject;
class RaycastVehicle;
class Rigidbody;
class ValidationReport;

class CarController final : public Component {
 public:
  Ref<DrivingControls> controls;  // the player's controls; unset for an AI driver
  float motorForce = 5200;        // N at full throttle
  float brakeForce = 9000;        // N with the brake held
  float maxSteerAngle = 32;       // degrees at a standstill
  float highSpeedSteerAngle = 9;  // degrees at topSpeed
  float steerSpeed = 160;         // degrees per second the wheels turn
  float topSpeed = 26;            // m/s the engine pushes up to
  float reverseSpeed = 7;         // m/s backwards
  float resetSeconds = 3;         // s upside down or fallen before the car is put back
  float fallLimit = -20;          // m: below this height the car has fallen out of the world
  Ref<AudioSource> engineSound;   // its pitch follows the speed
  Ref<GameObject> leanModel;      // a bike's body: leans into turns
  float leanAngle = 0;            // degrees at full steering and speed (bikes)

  void OnDisable() override;
  void Update() override;

  /// An AI driver's wishes for the next steps: throttle -1..1 (negative reverses), steering
  /// -1..1 (positive right), brake.
  void SetInput(float throttle, float steering, bool brake);
  /// Stands on the brakes until the next SetInput (a brake that never turns into reverse: a
  /// driver waiting in a queue or parked at the end of the road).
  void Hold();
  /// Speed along the car's forward axis in m/s (negative reversing).
  float Speed() const;
  /// The steering angle of the front wheels now, in degrees.
  float SteerAngle() const { return steerAngle_; }

  static void Validate(const CarController& car, ValidationReport& report);
  static void Describe(TypeBuilder<CarController>& t);

 private:
  bool HasParts();
  void Recover(RaycastVehicle& wheels, float dt);
  void FollowSpeed(float speed);

  float throttle_ = 0;
  float steering_ = 0;
  bool brake_ = false;
  bool hold_ = false;
  float steerAngle_ = 0;
  bool reportedMissing_ = false;
  float upsetSeconds_ = 0;
  bool haveGoodPose_ = false;
  Vec3 goodPosition_;
  float goodHeading_ = 0;  // degrees about y
};

}  // namespace cp
