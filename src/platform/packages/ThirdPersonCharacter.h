#pragma once
// The third-person character motor: walks a capsule character on the ground, turning it to face
// its direction of travel, and tells the animator how it moves (bool "Run", float "Speed" 0..1).
// The character's transform is at its feet. With a dynamic Rigidbody it walks by setting the
// body's velocity while on the ground (gravity does the rest); when a navigation agent moves the
// object it only turns and animates; with a kinematic body it holds still; with no body at all it
// moves the transform itself.
#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace cp {

class ThirdPersonCharacter final : public Component {
 public:
  float moveSpeed = 3;
  float turnSpeed = 540;
  float groundCheckDistance = 0.3f;
  float runThreshold = 0.1f;

  /// Moves the character for this frame towards `move` (world space, horizontal; its length
  /// 0..1 is the share of full speed, longer is cut to 1). Ignored while the motor is off.
  void Move(Vec3 move);
  /// True if the last move found ground under the character's feet.
  bool isGrounded() const { return grounded_; }
  /// The share of full speed of the last move (0..1).
  float forwardAmount() const { return amount_; }
  /// A walking body must neither topple nor stick to the floor: freezes its rotation and drops
  /// its friction.
  void Awake() override;
  /// Stops the walk and tells the animator the character stands.
  void OnDisable() override;
  static void Describe(TypeBuilder<ThirdPersonCharacter>& t);

 private:
  bool CheckGround();
  void Animate(float amount);
  bool grounded_ = false;
  float amount_ = 0;
};

}  // namespace cp
