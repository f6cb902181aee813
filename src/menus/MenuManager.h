#pragma once
// The controller of the main menu scene: starts the menu music and offers shortcuts into play,
// level selection and character selection, plus three external links. The links are settings
// in settings/device.json, never built from input; an empty or disallowed link opens nothing.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace cp {

class Button;

class MenuManager final : public Component {
 public:
  static constexpr const char* kMoreGamesKey = "otherStoreDeveloperPageURL";
  static constexpr const char* kPrivacyPolicyKey = "privacyPolicyURL";

  Ref<GameObject> Loading;
  Ref<Button> AudioButton;

  /// Sets the time scale to 1, refreshes the audio button, starts the menu music, logs "MainMenu".
  void Start() override;

  /// Loads "GamePlay" at the saved level, then requests an advert.
  void Play();
  /// Loads "LevelSelection".
  void LevelSelection();
  /// Loads "CharacterSelection".
  void CharacterSelection();
  /// Opens the publisher's developer page on the other platform's store (a setting).
  void MoreGames();
  /// Opens this game's store page (built from the application identifier setting).
  void RateUs();
  /// Opens the privacy-policy document (a setting).
  void PrivacyPolicy();
  /// Shows the saved music switch on the audio button.
  void SoundStartCheck();
  /// The audio button: toggles the music.
  void AudioButtonFunction();

  /// The music player in the scene.
  static void Validate(const MenuManager& menu, ValidationReport& report);
  static void Describe(TypeBuilder<MenuManager>& t);
};

}  // namespace cp
