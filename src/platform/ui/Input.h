#pragma once
// Key input for components: a key pressed this frame, by name ("left", "right", "space", "a" …;
// EventSystem lists them). The window layer and the walkthrough driver feed keys through
// EventSystem::KeyDown; they count from the input step of the next frame until the input step
// after it.
#include <string>

namespace cp {

class Input {
 public:
  /// True if the key named `keyName` was pressed for this frame.
  static bool GetKeyDown(const std::string& keyName);
};

}  // namespace cp
