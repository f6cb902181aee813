#pragma once
// The main menu of the "MainMenu" and "TutorialMainMenu" scenes: shows the chosen character as a
// 3D model, switches between the main panel and the mode, character-type, character and weapon
// panels, stores the game mode with its starting character, shows the cash, opens the developer
// page, records the finished tutorial and leaves for level selection. A closing panel plays its
// reverse animation and stays active until a delayed call (scaled time) hides it; models glide
// between marks through their MoveCharacter targets.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace cp {

class Button;
class Camera;
class Canvas;
class Text;

class MainMenu final : public Component {
 public:
  static constexpr const char* kGangster = "Gangster";
  static constexpr const char* kPolice = "Police";
  static constexpr int kGangsterStartCharacter = 0;
  static constexpr int kPoliceStartCharacter = 3;
  static constexpr float kPanelHideSeconds = 0.75f;
  static constexpr float kPolicePanelHideSeconds = 1.5f;
  static constexpr float kCharacterCloseSeconds = 1.75f;
  static constexpr float kWeaponCloseSeconds = 1.5f;
  /// The device setting holding the store developer page the link buttons open.
  static constexpr const char* kDeveloperPageKey = "developerPageURL";

  Ref<GameObject> Loading;
  Ref<Button> AudioButton;
  std::vector<Ref<Transform>> Position1;
  std::vector<Ref<Transform>> Position2;
  std::vector<Ref<Transform>> PositionStart;
  Ref<GameObject> GangsterCharacters;
  Ref<GameObject> PoliceCharacters;
  Ref<Canvas> MainMenuCanvas;
  Ref<GameObject> MainMenuPanel;
  Ref<GameObject> SelectCharacterTypePanel;
  Ref<GameObject> SelectPoliceCharacter;
  Ref<GameObject> SelectGangsterCharacter;
  Ref<GameObject> RandomGangsterMainMenu;
  Ref<GameObject> WeaponPanel;
  Ref<GameObject> Weapon;
  Ref<GameObject> ModeTypeSelect;
  Ref<Text> Cash;
  std::vector<Ref<GameObject>> MainMenuRandomChracter;
  std::vector<Ref<Transform>> NewView;
  std::vector<Ref<Transform>> BaseBallBatView;

  /// Shows the model of the current character.
  void Awake() override;
  /// Shows the cash, runs at normal speed and shows the music switch.
  void Start() override;

  /// Leaves for level selection through the loading panel.
  void Play();
  /// Opens the store developer page.
  void MoreGames();
  /// Opens the store developer page.
  void RateUs();
  /// Opens the store developer page.
  void PrivacyPolicy();

  /// Opens the game-mode panel.
  void SelectGameMode();
  /// Stores `Mode` and its starting character, then returns to the main panel.
  void GameModeSelected(const std::string& Mode);
  /// Returns from the game-mode panel without a choice.
  void BackFromModeSlection();

  /// Opens the character-type panel.
  void SelectCharacterMode();
  /// Opens the police characters, the saved one stepped forward onto the stage.
  void ActivePoliceCharacterSelectPanel();
  /// Opens the gangster characters, the saved one stepped forward onto the stage.
  void ActiveGangsterCharacterSelectPanel();
  /// Steps police model `ChIndex` forward and the others back.
  void SelectCharacterPolice(int ChIndex);
  /// Steps gangster model `ChIndex` forward and the others back.
  void SelectCharacterGangster(int ChIndex);
  /// Shows the character the shop chose and returns to the main panel.
  void CharacterSelected();
  /// Returns from the character-type panel.
  void BackFromCharacterSelection();

  /// Opens the weapon panel with the weapon model.
  void SelectWeapon();
  /// Closes the weapon panel and returns to the main panel.
  void WeaponSelected();

  /// Renders the menu canvas through `NewCamera` instead of its current camera.
  void ChangeSceneToCharacterSelectionScene(Camera* NewCamera);
  /// Records that the tutorial is done.
  void ChangePlayerPrefTutorialValue();

  /// Shows the saved music switch on the audio button.
  void SoundStartCheck();
  /// The audio button: toggles the music.
  void AudioButtonFunction();

  /// Hides the main panel.
  void FalseMainMEnuPanel();
  /// Hides the game-mode panel.
  void FalseModeTypeSelectPanel();
  /// Hides the character-type panel.
  void FalseSelectCharacterTypePanel();
  /// The closing step of CharacterSelected: models back to their waiting marks, panels hidden.
  void FalseCharactersButtonsPanel();
  /// The closing step of WeaponSelected: weapon to its rest mark, weapon and panel hidden.
  void FalseWeaponPanel();
  /// Both groups' models to their start marks.
  void CharctersStartPosition();
  /// Both groups' models to their waiting marks.
  void CharctersAfterActiveStartPosition();

  /// The music player in the scene; three models a group and three marks of each kind; both
  /// views and both bat marks; a model per character to show; the canvas with its camera.
  static void Validate(const MainMenu& menu, ValidationReport& report);
  static void Describe(TypeBuilder<MainMenu>& t);

 private:
  void ShowCurrentCharacter();
  void OpenFromMainPanel(GameObject& panel);
  void BackToMainPanel();
  void GroupTo(const std::vector<Ref<Transform>>& marks);
  void StepForward(GameObject& group, int ChIndex);
  /// The model of the saved character within the group whose first character is `firstCharacter`.
  int GroupModel(int firstCharacter) const;
  void OpenDeveloperPage();
};

}  // namespace cp
