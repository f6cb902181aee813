#pragma once
// Four wheels under a physics body: each wheel is a ray cast down from its mount on the chassis,
// held up by a spring and damper, gripping the ground with a friction that lets the car slide a
// little before it skids. The body on the same object is the chassis; it must be dynamic (not
// kinematic) for the wheels to carry it, so a parked car made kinematic simply stands still.
// Whoever drives sets the controls; the physics world applies them at every fixed step.
//
// Wheel layout in the chassis' own frame: x to the right, y up, z forward. The front pair
// (z = axleFront) steers, every wheel brakes, the engine drives the rear pair (z = axleRear).
#include "platform/core/Component.h"

namespace cp {

class ValidationReport;
struct VehicleProxy;

class RaycastVehicle final : public Component {
 public:
  float wheelRadius = 0.38f;          // m
  float axleFront = 1.3f;             // m, z of the front wheels' mounts
  float axleRear = -1.25f;            // m, z of the rear wheels' mounts
  float halfTrack = 0.8f;             // m, x of the right wheels (left ones at -halfTrack)
  float mountHeight = 0.45f;          // m, y of the mounts
  float suspensionRestLength = 0.3f;  // m
  float suspensionStiffness = 30;     // per unit of chassis mass
  float dampingCompression = 4.4f;    // per unit of chassis mass
  float dampingRelaxation = 2.3f;     // per unit of chassis mass
  float frictionSlip = 2.4f;          // tyre grip; lower slides sooner
  float rollInfluence = 0.05f;        // 0: side forces at the centre of mass (never rolls)

  /// Sets what the wheels do from the next fixed step: engine force in newtons on the rear
  /// wheels (negative reverses), brake force in newtons on every wheel, steering angle of the
  /// front wheels in radians (positive turns right).
  void SetControls(float engineForce, float brakeForce, float steering);
  float engineForce() const { return engineForce_; }
  float brakeForce() const { return brakeForce_; }
  float steering() const { return steering_; }
  /// Speed along the chassis' forward axis in m/s as of the last step (negative reversing).
  float forwardSpeed() const { return forwardSpeed_; }
  /// How many wheels touched the ground at the last step.
  int wheelsOnGround() const { return wheelsOnGround_; }
  /// True while the physics world drives the chassis on these wheels (a dynamic body is there).
  bool IsRolling() const { return rolling_; }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  static void Validate(const RaycastVehicle& vehicle, ValidationReport& report);
  static void Describe(TypeBuilder<RaycastVehicle>& t);

 private:
  friend class PhysicsWorld;
  VehicleProxy* proxy_ = nullptr;
  float engineForce_ = 0;
  float brakeForce_ = 0;
  float steering_ = 0;
  float forwardSpeed_ = 0;
  int wheelsOnGround_ = 0;
  bool rolling_ = false;
};

}  // namespace cp
