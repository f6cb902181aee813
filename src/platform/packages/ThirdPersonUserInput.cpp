/*
 * Turns the movement axes into a world direction in the ground plane and passes it to the motor on
 * the same object, doing nothing when there is no motor. Disabling sends a zero move.
 */
#include "platform/packages/ThirdPersonUserInput.h"

#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/device/MoveInput.h"
#include "platform/packages/ThirdPersonCharacter.h"

namespace cp {

void ThirdPersonUserInput::Update() {
  ThirdPersonCharacter* motor = GetComponent<ThirdPersonCharacter>();
  if (!motor) return;
  const Vec2 axes = MoveInput::Axes();
  Vec3 forward{0, 0, 1};
  Vec3 right{1, 0, 0};
  if (Transform* view = cameraTransform.Get()) {
    Vec3 f = view->rotation().Rotate({0, 0, 1});
    // Dropping y and normalising below keeps a tilted camera from slowing the walk.
    f.y = 0;
    // A camera looking straight down keeps the world's axes.
    if (f.SqrMagnitude() > 1e-6f) {
      forward = f / f.Magnitude();
      // Forward turned a quarter about y: (1, 0, 0) gives right (0, 0, -1).
      right = {forward.z, 0, -forward.x};
    }
  }
  motor->Move(forward * axes.y + right * axes.x);
}

void ThirdPersonUserInput::OnDisable() {
  if (ThirdPersonCharacter* motor = GetComponent<ThirdPersonCharacter>()) motor->Move({});
}

void ThirdPersonUserInput::Describe(TypeBuilder<ThirdPersonUserInput>& t) {
  t.Field("cameraTransform", &ThirdPersonUserInput::cameraTransform);  // view moves follow; none
}

}  // namespace cp
