#pragma once
// Player selection in the character-selection scene: a character button stores its character
// (owned or not: ownership is the shops' concern) and goes on to level selection.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace cp {

class Button;

class PlayersSelection final : public Component {
 public:
  Ref<Button> AudioButton;
  Ref<GameObject> Loading;

  /// Refreshes the audio button.
  void Start() override;

  /// A character button: stores `CharcaterPref` as the current character, loads "LevelSelection".
  void PLay(int CharcaterPref);
  /// The back button: loads "MainMenu".
  void BackFun();
  /// Shows the saved music switch on the audio button.
  void SoundStartCheck();
  /// The audio button: toggles the music.
  void AudioButtonFunction();

  /// The music player in the scene.
  static void Validate(const PlayersSelection& selection, ValidationReport& report);
  static void Describe(TypeBuilder<PlayersSelection>& t);
};

}  // namespace cp
