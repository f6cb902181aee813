#pragma once
// The audio button that every menu scene and the gameplay HUD carry. Its owners (the level
// manager, the main menu, the menu controller, level and player selection) each call these from
// their own SoundStartCheck and AudioButtonFunction operations.

#include "platform/core/Object.h"

namespace cp {

class Button;
class ValidationReport;

class AudioButtonControl {
 public:
  /// Shows the saved switch on `AudioButton`: the music player's On sprite for 0, Off for 1;
  /// other values leave the image as it is.
  static void SoundStartCheck(const Ref<Button>& AudioButton);
  /// The button's handler: toggles the music, then shows the new state.
  static void AudioButtonFunction(const Ref<Button>& AudioButton);
  /// For the owners' Validate: reports, on their AudioButton, a scene without the music player
  /// these read.
  static void ValidateMusicPlayer(ValidationReport& report);
};

}  // namespace cp
