#pragma once
// The player's movement input, as the device reports it: the on-screen joystick's deflection and
// the movement keys held on a desktop keyboard (arrows and WASD). The window layer and the
// walkthrough driver set it; the third-person user input reads it. Like the device it stands for,
// it is one for the whole process; a new engine starts with everything released.
#include <string>

#include "platform/math/Math.h"

namespace cp {

class MoveInput {
 public:
  /// Holds or releases a key by name: "w", "a", "s", "d", "up", "down", "left", "right" (any
  /// case); other keys are ignored.
  static void SetKey(const std::string& key, bool held);
  /// Sets the joystick's deflection, each axis -1..1 (x right, y up); zero when let go.
  static void SetJoystick(Vec2 value);
  /// The movement asked for: x to the right, y forward, of length at most 1.
  static Vec2 Axes();
  /// Releases every key and centres the joystick.
  static void Reset();
};

}  // namespace cp
