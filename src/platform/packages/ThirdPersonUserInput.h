#pragma once
// The third-person user input: every frame hands the player's movement input (on-screen joystick,
// arrow and WASD keys) to the character motor on the same object, relative to the camera's view
// when `cameraTransform` is set (else x is world +x and forward is world +z). Switched off, the
// character stops.
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

namespace cp {

class ThirdPersonUserInput final : public Component {
 public:
  Ref<Transform> cameraTransform;

  /// Passes this frame's movement input to the motor.
  void Update() override;
  /// Stops the character.
  void OnDisable() override;
  static void Describe(TypeBuilder<ThirdPersonUserInput>& t);
};

}  // namespace cp
