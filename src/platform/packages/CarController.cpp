#include "platform/packages/CarController.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioSource.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/ValidationReport.h"
#include "platform/math/MathUtil.h"
#include "platform/packages/DrivingControls.h"
#include "platform/physics/RaycastVehicle.h"
#include "platform/physics/Rigidbody.h"

namespace cp {
namespace {
// Below this speed the brake button reverses instead of braking (m/s).
constexpr float kReverseBelow = 0.8f;
// Rolling resistance when nothing is pressed, as a share of the brake force.
constexpr float kCoastBrake = 0.04f;
// The engine's pitch at a standstill and at top speed.
constexpr float kIdlePitch = 0.8f;
constexpr float kTopPitch = 1.8f;
// Upright enough to drive: the car's up axis at most about 70 degrees from the world's.
constexpr float kUprightCos = 0.35f;
}  // namespace

void CarController::OnDisable() {
  throttle_ = 0;
  steering_ = 0;
  brake_ = false;
  hold_ = false;
  steerAngle_ = 0;
  if (RaycastVehicle* wheels = gameObject().GetComponent<RaycastVehicle>())
    wheels->SetControls(0, brakeForce, 0);
  FollowSpeed(0);
}

void CarController::Update() {
  if (!HasParts()) return;
  RaycastVehicle& wheels = *gameObject().GetComponent<RaycastVehicle>();
  const float dt = Time::deltaTime();
  if (const DrivingControls* c = controls.Get()) {
    hold_ = false;
    throttle_ = c->Throttle();
    steering_ = c->Steering();
    brake_ = c->Braking();
  }
  const float speed = wheels.forwardSpeed();
  const float pace = MathUtil::Clamp01(std::fabs(speed) / std::max(topSpeed, 0.1f));
  const float limit = MathUtil::Lerp(maxSteerAngle, highSpeedSteerAngle, pace);
  steerAngle_ = MathUtil::MoveTowards(steerAngle_, steering_ * limit, steerSpeed * dt);

  float force = 0;
  float brake = 0;
  if (hold_) {
    brake = brakeForce;
  } else if (brake_) {
    // The brake stops the car first; held at a standstill it backs away.
    if (speed > kReverseBelow)
      brake = brakeForce;
    else if (speed > -reverseSpeed)
      force = -motorForce * 0.6f;
  } else if (throttle_ > 0) {
    if (speed < -kReverseBelow)
      brake = brakeForce;
    else if (speed < topSpeed)
      force = motorForce * throttle_;
  } else if (throttle_ < 0) {
    if (speed > -reverseSpeed) force = motorForce * 0.6f * throttle_;
  } else {
    brake = brakeForce * kCoastBrake;
  }
  wheels.SetControls(force, brake, steerAngle_ * MathUtil::kDeg2Rad);
  if (GameObject* lean = leanModel.Get())
    // A bike leans fully from half its top speed on, and stands up as it slows.
    lean->transform().SetLocalEulerAngles(
        {0, 0, -steering_ * MathUtil::Clamp01(2 * pace) * leanAngle});
  Recover(wheels, dt);
  FollowSpeed(speed);
}

void CarController::SetInput(float throttle, float steering, bool brake) {
  hold_ = false;
  throttle_ = std::clamp(throttle, -1.0f, 1.0f);
  steering_ = std::clamp(steering, -1.0f, 1.0f);
  brake_ = brake;
}

void CarController::Hold() {
  throttle_ = 0;
  steering_ = 0;
  brake_ = false;
  hold_ = true;
}

float CarController::Speed() const {
  const RaycastVehicle* wheels = gameObject().GetComponent<RaycastVehicle>();
  return wheels ? wheels->forwardSpeed() : 0.0f;
}

bool CarController::HasParts() {
  const GameObject& self = gameObject();
  const bool wheels = self.GetComponent<RaycastVehicle>() != nullptr;
  const bool body = self.GetComponent<Rigidbody>() != nullptr;
  if (wheels && body) return true;
  // Said once: a car without its parts stays where the scene put it.
  if (!reportedMissing_)
    Debug::Log("CarController on \"" + self.Path() + "\": no " +
               (!wheels ? std::string("RaycastVehicle") : std::string("Rigidbody")) +
               "; the car stays parked");
  reportedMissing_ = true;
  return false;
}

void CarController::Recover(RaycastVehicle& wheels, float dt) {
  Transform& t = transform();
  const Vec3 up = t.rotation().Rotate({0, 1, 0});
  const Vec3 position = t.position();
  const bool upright = up.y >= kUprightCos;
  const bool fallen = position.y < fallLimit;
  if (upright && !fallen && wheels.wheelsOnGround() >= 3) {
    const Vec3 forward = t.rotation().Rotate({0, 0, 1});
    goodPosition_ = position;
    goodHeading_ = std::atan2(forward.x, forward.z) * MathUtil::kRad2Deg;
    haveGoodPose_ = true;
  }
  if (upright && !fallen) {
    upsetSeconds_ = 0;
    return;
  }
  upsetSeconds_ += dt;
  if (upsetSeconds_ < resetSeconds || !haveGoodPose_) return;
  upsetSeconds_ = 0;
  Debug::Log("CarController on \"" + gameObject().Path() + "\": put back on the road");
  t.SetPosition(goodPosition_ + Vec3{0, 0.5f, 0});
  t.SetRotation(Quat::Euler({0, goodHeading_, 0}));
  if (Rigidbody* body = gameObject().GetComponent<Rigidbody>()) body->SetVelocity({});
}

void CarController::FollowSpeed(float speed) {
  AudioSource* sound = engineSound.Get();
  if (!sound) return;
  const float pace = MathUtil::Clamp01(std::fabs(speed) / std::max(topSpeed, 0.1f));
  sound->SetPitch(MathUtil::Lerp(kIdlePitch, kTopPitch, pace));
}

void CarController::Validate(const CarController& car, ValidationReport& report) {
  report.Carries<RaycastVehicle>("", car.gameObject());
  report.Carries<Rigidbody>("", car.gameObject());
  if (car.topSpeed <= 0) report.Breach("topSpeed", "must be more than 0");
}

void CarController::Describe(TypeBuilder<CarController>& t) {
  t.Field("controls", &CarController::controls)               // the player's controls; unset: AI
      .Field("motorForce", &CarController::motorForce)        // N, 5200 at full throttle
      .Field("brakeForce", &CarController::brakeForce)        // N, 9000 with the brake held
      .Field("maxSteerAngle", &CarController::maxSteerAngle)  // degrees, 32 at a standstill
      .Field("highSpeedSteerAngle", &CarController::highSpeedSteerAngle)  // degrees, 9
      .Field("steerSpeed", &CarController::steerSpeed)                    // degrees per second, 160
      .Field("topSpeed", &CarController::topSpeed)                        // m/s, 26
      .Field("reverseSpeed", &CarController::reverseSpeed)                // m/s, 7
      .Field("resetSeconds", &CarController::resetSeconds)  // s, 3: upset before put back
      .Field("fallLimit", &CarController::fallLimit)        // m, -20: fallen out of the world
      .Field("engineSound", &CarController::engineSound)    // pitch follows the speed
      .Field("leanModel", &CarController::leanModel)        // a bike's body, leans in turns
      .Field("leanAngle", &CarController::leanAngle);       // degrees, 0 (cars)
}

}  // namespace cp
