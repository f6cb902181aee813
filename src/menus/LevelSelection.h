#pragma once
// The level-selection controller: ten level buttons under `levels` (child i is level i; each
// button's child 0 is the lock overlay, child 1 the unlocked look). On its first frame it shows
// levels 0 up to the saved unlocked index as open; the others keep their scene state, where the
// lock overlay covers the button and takes the touch, so a locked level cannot be chosen.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace cp {

class Button;

class LevelSelection final : public Component {
 public:
  Ref<GameObject> levels;
  Ref<Button> AudioButton;
  Ref<GameObject> Loading;

  /// Refreshes the audio button, shows the unlocked levels, logs the "LevelSelection" event.
  void Start() override;

  /// A level button: stores `Level` as the current level, loads "GamePlay", requests an advert.
  void PLay(int Level);
  /// The back button: loads "MainMenu".
  void BackFun();
  /// Shows the saved music switch on the audio button.
  void SoundStartCheck();
  /// The audio button: toggles the music.
  void AudioButtonFunction();

  /// The music player in the scene; every level button has its lock and its unlocked look.
  static void Validate(const LevelSelection& selection, ValidationReport& report);
  static void Describe(TypeBuilder<LevelSelection>& t);

 private:
  void ShowUnlockedLevels();
};

}  // namespace cp
