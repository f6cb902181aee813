/*
 * Drives the main menu as a set of panels and one shown model, RandomGangsterMainMenu, which Awake
 * picks from the saved character before other methods use it. Opening a panel plays the main
 * panel's closing state, sends the model to the away view and hides the main panel by a delayed
 * call; coming back reverses this. Character previews and the weapon move only by changing the
 * target of their MoveCharacter. A choice reaches the shown model through the preferences: the
 * character is stored first, then ShowCurrentCharacter reads it again.
 */
#include "menus/MainMenu.h"

#include <nlohmann/json.hpp>

#include "core/AudioButtonControl.h"
#include "core/NumberFormat.h"
#include "core/PlayerPrefsManager.h"
#include "core/SceneLoading.h"
#include "mission/MoveCharacter.h"
#include "platform/animation/Animator.h"
#include "platform/core/Component.h"
#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/ScriptFault.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/ValidationReport.h"
#include "platform/device/Device.h"
#include "platform/render/Camera.h"
#include "platform/storage/AssetDatabase.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"

namespace cp {

namespace {
// Models handled per character group; the loops, GroupModel's range and the minimum sizes in
// Validate all rest on it.
constexpr int kGroupSize = 3;
constexpr int kAwayView = 0;       // NewView: another panel is open
constexpr int kMainPanelView = 1;  // NewView: the main panel is open
constexpr int kBatRest = 0;        // BaseBallBatView: resting
constexpr int kBatLeaving = 1;     // BaseBallBatView: leaving the screen

// The saved character picks one of the shown models: outside [0, size) it picks model 0, with
// one log line; the stored value is left as it is (the next mode or shop choice repairs it).
int ModelIndex(int stored, int size) {
  // With 6 models, 5 stays 5, while 6 and -1 both give 0. An empty list gives 0 too, which is no
  // valid index there, so Validate asks for at least one model.
  if (stored >= 0 && stored < size) return stored;
  Debug::Log("MainMenu: character index " + std::to_string(stored) + " is outside 0.." +
             std::to_string(size - 1) + "; showing model 0");
  return 0;
}

// Points the MoveCharacter of `model` at `mark`.
void Target(GameObject& model, const Ref<Transform>& mark) {
  // Only the target is replaced, so a later call overrides an earlier one and the last mark given
  // wins.
  MoveCharacter* mover = model.GetComponent<MoveCharacter>();
  Check(mover != nullptr, "a menu model has no MoveCharacter");
  mover->currentview = mark;
}

// Plays the closing state `state` on the animator of `panel`.
void PlayClosing(GameObject& panel, const char* state) {
  Animator* animator = panel.GetComponent<Animator>();
  Check(animator != nullptr, "a menu panel has no Animator");
  animator->Play(state);
}
}  // namespace

// ---- Lifecycle ------------------------------------------------------------------------------

void MainMenu::Awake() {
  // Replaces whatever model the scene had set in this field. Only the chosen model is switched on
  // and no other is switched off, so the rest have to be inactive in the scene.
  RandomGangsterMainMenu = At(MainMenuRandomChracter,
                              ModelIndex(PlayerPrefsManager::CharacterPref(),
                                         static_cast<int>(MainMenuRandomChracter.size())),
                              "MainMenuRandomChracter");
  RandomGangsterMainMenu->SetActive(true);
}

void MainMenu::Start() {
  Cash->text = NumberFormat::Cash(PlayerPrefsManager::CashPref());
  // The delayed calls that hide closing panels run in scaled time, so a time scale of 0 carried
  // over from a paused scene would leave those panels standing.
  Time::SetTimeScale(1);
  SoundStartCheck();
}

// ---- Main panel -----------------------------------------------------------------------------

void MainMenu::Play() {
  Target(*RandomGangsterMainMenu, At(NewView, kAwayView, "NewView"));
  Loading->SetActive(true);
  // The panel is already shown: the routine only waits and loads.
  StartRoutine("loadScene", SceneLoading::Run(Ref<GameObject>(), SceneLoading::kLevelSelection));
}

void MainMenu::MoreGames() { OpenDeveloperPage(); }
void MainMenu::RateUs() { OpenDeveloperPage(); }
void MainMenu::PrivacyPolicy() { OpenDeveloperPage(); }

// The link stays empty when the settings are absent, the key is missing or its value is not a
// string. The order of the tests matters: the pointer is tested before use, the key before the
// const lookup, which must not be given a missing key, and the type before get, which throws on a
// mismatch.
void MainMenu::OpenDeveloperPage() {
  std::string error;
  const nlohmann::json* settings = Engine::Current().Assets().Settings("device", error);
  std::string link;
  if (settings && settings->contains(kDeveloperPageKey) &&
      (*settings)[kDeveloperPageKey].is_string())
    link = (*settings)[kDeveloperPageKey].get<std::string>();
  Device::OpenURL(link);  // an empty or unsafe link opens nothing and is logged there
}

// Shared opening step for the mode and character-type panels. The main panel stays active for
// another 0.75 s because hiding it at once would cut off its closing animation, so both panels are
// active during that time.
void MainMenu::OpenFromMainPanel(GameObject& panel) {
  PlayClosing(*MainMenuPanel, "MainMenuReverse");
  panel.SetActive(true);
  Target(*RandomGangsterMainMenu, At(NewView, kAwayView, "NewView"));
  Invoke("FalseMainMEnuPanel", kPanelHideSeconds);
}

// Closes nothing itself: each caller plays the closing state of its own panel and schedules the
// hiding. The view goes to the model shown at this moment, so a change of character has to come
// first.
void MainMenu::BackToMainPanel() {
  MainMenuPanel->SetActive(true);
  Target(*RandomGangsterMainMenu, At(NewView, kMainPanelView, "NewView"));
}

// The old model is hidden before the new one is shown. When the saved character has not changed,
// both are the same object, and the opposite order would leave it hidden.
void MainMenu::ShowCurrentCharacter() {
  RandomGangsterMainMenu->SetActive(false);
  RandomGangsterMainMenu = At(MainMenuRandomChracter,
                              ModelIndex(PlayerPrefsManager::CharacterPref(),
                                         static_cast<int>(MainMenuRandomChracter.size())),
                              "MainMenuRandomChracter");
  RandomGangsterMainMenu->SetActive(true);
}

// ---- Game mode ------------------------------------------------------------------------------

void MainMenu::SelectGameMode() { OpenFromMainPanel(*ModeTypeSelect); }

// The order carries the choice: the starting character is stored, ShowCurrentCharacter reads it
// back, and BackToMainPanel then targets the new model. "Police" stores 3, so model 3 appears if
// the list has at least four entries, otherwise model 0. A mode other than the two known names is
// stored as well, but the saved character stays as it was.
void MainMenu::GameModeSelected(const std::string& Mode) {
  Debug::Log(Mode);
  PlayClosing(*ModeTypeSelect, "CharacterTypeSelectReverse");
  PlayerPrefsManager::ModePref(Mode);
  if (Mode == kGangster)
    PlayerPrefsManager::CharacterPref(kGangsterStartCharacter);
  else if (Mode == kPolice)
    PlayerPrefsManager::CharacterPref(kPoliceStartCharacter);
  ShowCurrentCharacter();
  BackToMainPanel();
  Invoke("FalseModeTypeSelectPanel", kPanelHideSeconds);
}

// Neither mode nor character is written here, so the same model returns to the main-panel view.
void MainMenu::BackFromModeSlection() {
  BackToMainPanel();
  PlayClosing(*ModeTypeSelect, "CharacterTypeSelectReverse");
  Invoke("FalseModeTypeSelectPanel", kPanelHideSeconds);
}

// ---- Characters -----------------------------------------------------------------------------

void MainMenu::SelectCharacterMode() { OpenFromMainPanel(*SelectCharacterTypePanel); }

// The group's models get their targets as the type panel starts to close. With character 4 saved,
// GroupModel(3) gives 1, so the second police model steps forward.
void MainMenu::ActivePoliceCharacterSelectPanel() {
  PoliceCharacters->SetActive(true);
  StepForward(*PoliceCharacters, GroupModel(kPoliceStartCharacter));
  PlayClosing(*SelectCharacterTypePanel, "CharacterTypeSelectReverse");
  // The type panel stays active for 1.5 s here, twice as long as on the gangster path.
  Invoke("FalseSelectCharacterTypePanel", kPolicePanelHideSeconds);
  SelectPoliceCharacter->SetActive(true);
}

void MainMenu::ActiveGangsterCharacterSelectPanel() {
  GangsterCharacters->SetActive(true);
  StepForward(*GangsterCharacters, GroupModel(kGangsterStartCharacter));
  PlayClosing(*SelectCharacterTypePanel, "CharacterTypeSelectReverse");
  Invoke("FalseSelectCharacterTypePanel", kPanelHideSeconds);
  SelectGangsterCharacter->SetActive(true);
}

// All three models are first sent to their waiting marks, then the chosen one's target is
// overwritten, so nothing has to remember who stood in front. For ChIndex 1, models 0 and 2 head
// for Position1[0] and Position1[2], and model 1 for Position2[1]. Swapping the two steps would
// send the chosen model back as well.
void MainMenu::StepForward(GameObject& group, int ChIndex) {
  for (int i = 0; i < kGroupSize; ++i) Target(group.GetChild(i), At(Position1, i, "Position1"));
  // ChIndex counts within the group, from 0, and is not the saved character number: the first
  // police model is 0 here but character 3 in the preferences.
  Check(ChIndex >= 0 && ChIndex < group.childCount(), "no model of that character index");
  Target(group.GetChild(ChIndex), At(Position2, ChIndex, "Position2"));
}

// The shop opens with the saved character already stepped forward, so the stage is never empty;
// a saved character of the other group picks the group's first model.
int MainMenu::GroupModel(int firstCharacter) const {
  // A saved 4 gives 4 - 3 = 1 for the police group, but 4 - 0 = 4 for the gangsters, which is past
  // the group and becomes 0. A saved 1 gives -2 for the police and also becomes 0.
  const int index = PlayerPrefsManager::CharacterPref() - firstCharacter;
  return index >= 0 && index < kGroupSize ? index : 0;
}

// Moves the preview only; the saved character is not written here.
void MainMenu::SelectCharacterPolice(int ChIndex) { StepForward(*PoliceCharacters, ChIndex); }

void MainMenu::SelectCharacterGangster(int ChIndex) { StepForward(*GangsterCharacters, ChIndex); }

// Reads the choice from the preferences, so the character must be stored before this runs. The
// previews leave for their start marks at once, while FalseCharactersButtonsPanel follows 1.75 s
// later and hides groups and panels. Both character panels get the closing state, as this method
// does not know which one was open.
void MainMenu::CharacterSelected() {
  ShowCurrentCharacter();
  MainMenuPanel->SetActive(true);
  Invoke("FalseCharactersButtonsPanel", kCharacterCloseSeconds);
  Target(*RandomGangsterMainMenu, At(NewView, kMainPanelView, "NewView"));
  PlayClosing(*SelectPoliceCharacter, "CharacterReverse");
  PlayClosing(*SelectGangsterCharacter, "CharacterReverse");
  CharctersStartPosition();
}

// Leaves the saved character and the previews untouched; only the type panel closes, hidden after
// 0.75 s.
void MainMenu::BackFromCharacterSelection() {
  BackToMainPanel();
  PlayClosing(*SelectCharacterTypePanel, "CharacterTypeSelectReverse");
  Invoke("FalseSelectCharacterTypePanel", kPanelHideSeconds);
}

// Child i of either group gets mark i, so the two groups share one set of marks. The list must
// hold at least three.
void MainMenu::GroupTo(const std::vector<Ref<Transform>>& marks) {
  for (GameObject* group : {GangsterCharacters.Get(), PoliceCharacters.Get()}) {
    Check(group != nullptr, "a character group is not set");
    for (int i = 0; i < kGroupSize; ++i) Target(group->GetChild(i), At(marks, i, "group mark"));
  }
}

void MainMenu::CharctersStartPosition() { GroupTo(PositionStart); }

void MainMenu::CharctersAfterActiveStartPosition() { GroupTo(Position1); }

// ---- Weapon ---------------------------------------------------------------------------------

void MainMenu::SelectWeapon() {
  // The same steps as OpenFromMainPanel, with the weapon model switched on beside its panel.
  PlayClosing(*MainMenuPanel, "MainMenuReverse");
  WeaponPanel->SetActive(true);
  Weapon->SetActive(true);
  Target(*RandomGangsterMainMenu, At(NewView, kAwayView, "NewView"));
  Invoke("FalseMainMEnuPanel", kPanelHideSeconds);
}

void MainMenu::WeaponSelected() {
  PlayClosing(*WeaponPanel, "WeaponReverse");
  BackToMainPanel();
  // The weapon heads for the leaving mark while its panel closes; it stays active until
  // FalseWeaponPanel runs 1.5 s later, or the movement would not be seen.
  Target(*Weapon, At(BaseBallBatView, kBatLeaving, "BaseBallBatView"));
  Invoke("FalseWeaponPanel", kWeaponCloseSeconds);
}

// ---- Deferred steps -------------------------------------------------------------------------

void MainMenu::FalseMainMEnuPanel() { MainMenuPanel->SetActive(false); }

void MainMenu::FalseModeTypeSelectPanel() { ModeTypeSelect->SetActive(false); }

void MainMenu::FalseSelectCharacterTypePanel() { SelectCharacterTypePanel->SetActive(false); }

void MainMenu::FalseCharactersButtonsPanel() {
  // CharacterSelected left the models targeting their start marks. They are pointed back at the
  // waiting marks before the groups are hidden, so the next opening does not begin with the old
  // targets. Both groups and both panels are switched off, whichever was open.
  CharctersAfterActiveStartPosition();
  SelectPoliceCharacter->SetActive(false);
  SelectGangsterCharacter->SetActive(false);
  PoliceCharacters->SetActive(false);
  GangsterCharacters->SetActive(false);
}

void MainMenu::FalseWeaponPanel() {
  // SelectWeapon sets no target for the weapon, so the rest mark has to be restored here;
  // otherwise the weapon would still be targeting the leaving mark when next shown.
  Target(*Weapon, At(BaseBallBatView, kBatRest, "BaseBallBatView"));
  Weapon->SetActive(false);
  WeaponPanel->SetActive(false);
}

// ---- Camera, tutorial, audio ----------------------------------------------------------------

void MainMenu::ChangeSceneToCharacterSelectionScene(Camera* NewCamera) {
  // The canvas may have no camera yet, but the new one is required. The old camera is switched off
  // before the new one is switched on, so passing the current camera again still leaves it active.
  Check(NewCamera != nullptr, "no camera given for the menu canvas");
  if (Camera* old = MainMenuCanvas->worldCamera.Get()) old->gameObject().SetActive(false);
  MainMenuCanvas->SetWorldCamera(NewCamera);
  NewCamera->gameObject().SetActive(true);
}

void MainMenu::ChangePlayerPrefTutorialValue() { PlayerPrefsManager::TutorialHelp(1); }

void MainMenu::SoundStartCheck() { AudioButtonControl::SoundStartCheck(AudioButton); }

void MainMenu::AudioButtonFunction() { AudioButtonControl::AudioButtonFunction(AudioButton); }

// Each group's models 0 to 2 glide between the marks of the same index; the model of the saved
// character is shown at creation; the views, bat marks and canvas are used as the panels change.
void MainMenu::Validate(const MainMenu& menu, ValidationReport& report) {
  AudioButtonControl::ValidateMusicPlayer(report);
  // The child count is checked only once the reference is known to be set, because the call
  // dereferences it.
  if (report.Set("GangsterCharacters", menu.GangsterCharacters))
    report.Children("GangsterCharacters", *menu.GangsterCharacters, kGroupSize, "models 0 to 2");
  if (report.Set("PoliceCharacters", menu.PoliceCharacters))
    report.Children("PoliceCharacters", *menu.PoliceCharacters, kGroupSize, "models 0 to 2");
  report.AtLeast("Position1", menu.Position1.size(), kGroupSize, "a waiting mark per model");
  report.AtLeast("Position2", menu.Position2.size(), kGroupSize, "a front mark per model");
  report.AtLeast("PositionStart", menu.PositionStart.size(), kGroupSize, "a start mark per model");
  // Two entries cover the highest index used, 1, in both the view list and the bat list.
  report.AtLeast("NewView", menu.NewView.size(), 2, "the away and the main-panel view");
  report.AtLeast("BaseBallBatView", menu.BaseBallBatView.size(), 2, "the rest and leaving marks");
  // One model is enough to pass, since ModelIndex falls back to model 0 for a saved character
  // beyond the list.
  if (report.AtLeast("MainMenuRandomChracter", menu.MainMenuRandomChracter.size(), 1, ""))
    report.EachSet("MainMenuRandomChracter", menu.MainMenuRandomChracter);
  if (report.Set("MainMenuCanvas", menu.MainMenuCanvas) && !menu.MainMenuCanvas->worldCamera)
    report.Breach("MainMenuCanvas",
                  "\"" + menu.MainMenuCanvas->gameObject().Path() + "\" has no world camera");
}

// The five method names passed to Invoke in this file are also registered here as operations with
// the same spelling, odd capitals included, so a rename has to keep the strings in step.
void MainMenu::Describe(TypeBuilder<MainMenu>& t) {
  t.Field("Loading", &MainMenu::Loading)                 // loading panel
      .Field("AudioButton", &MainMenu::AudioButton)      // music on/off button
      .Field("Position1", &MainMenu::Position1)          // waiting marks of a group's models
      .Field("Position2", &MainMenu::Position2)          // stepped-forward mark per character
      .Field("PositionStart", &MainMenu::PositionStart)  // start marks of a group's models
      .Field("GangsterCharacters", &MainMenu::GangsterCharacters)  // children 0..2: models
      .Field("PoliceCharacters", &MainMenu::PoliceCharacters)      // children 0..2: models
      .Field("MainMenuCanvas", &MainMenu::MainMenuCanvas)          // canvas with a world camera
      .Field("MainMenuPanel", &MainMenu::MainMenuPanel)
      .Field("SelectCharacterTypePanel", &MainMenu::SelectCharacterTypePanel)
      .Field("SelectPoliceCharacter", &MainMenu::SelectPoliceCharacter)
      .Field("SelectGangsterCharacter", &MainMenu::SelectGangsterCharacter)
      .Field("RandomGangsterMainMenu", &MainMenu::RandomGangsterMainMenu)  // model now shown
      .Field("WeaponPanel", &MainMenu::WeaponPanel)
      .Field("Weapon", &MainMenu::Weapon)  // the weapon model
      .Field("ModeTypeSelect", &MainMenu::ModeTypeSelect)
      .Field("Cash", &MainMenu::Cash)
      .Field("MainMenuRandomChracter", &MainMenu::MainMenuRandomChracter)  // by character
      .Field("NewView", &MainMenu::NewView)  // [0] another panel open, [1] main panel
      .Field("BaseBallBatView", &MainMenu::BaseBallBatView)  // [0] rest, [1] leaving
      .Op("Play", &MainMenu::Play)
      .Op("MoreGames", &MainMenu::MoreGames)
      .Op("RateUs", &MainMenu::RateUs)
      .Op("PrivacyPolicy", &MainMenu::PrivacyPolicy)
      .Op("SelectGameMode", &MainMenu::SelectGameMode)
      .Op<const std::string&>("GameModeSelected", &MainMenu::GameModeSelected)
      .Op("BackFromModeSlection", &MainMenu::BackFromModeSlection)
      .Op("SelectCharacterMode", &MainMenu::SelectCharacterMode)
      .Op("ActivePoliceCharacterSelectPanel", &MainMenu::ActivePoliceCharacterSelectPanel)
      .Op("ActiveGangsterCharacterSelectPanel", &MainMenu::ActiveGangsterCharacterSelectPanel)
      .Op<int>("SelectCharacterPolice", &MainMenu::SelectCharacterPolice)
      .Op<int>("SelectCharacterGangster", &MainMenu::SelectCharacterGangster)
      .Op("CharacterSelected", &MainMenu::CharacterSelected)
      .Op("BackFromCharacterSelection", &MainMenu::BackFromCharacterSelection)
      .Op("SelectWeapon", &MainMenu::SelectWeapon)
      .Op("WeaponSelected", &MainMenu::WeaponSelected)
      .Op<Camera*>("ChangeSceneToCharacterSelectionScene",
                   &MainMenu::ChangeSceneToCharacterSelectionScene)
      .Op("ChangePlayerPrefTutorialValue", &MainMenu::ChangePlayerPrefTutorialValue)
      .Op("SoundStartCheck", &MainMenu::SoundStartCheck)
      .Op("AudioButtonFunction", &MainMenu::AudioButtonFunction)
      .Op("FalseMainMEnuPanel", &MainMenu::FalseMainMEnuPanel)
      .Op("FalseModeTypeSelectPanel", &MainMenu::FalseModeTypeSelectPanel)
      .Op("FalseSelectCharacterTypePanel", &MainMenu::FalseSelectCharacterTypePanel)
      .Op("FalseCharactersButtonsPanel", &MainMenu::FalseCharactersButtonsPanel)
      .Op("FalseWeaponPanel", &MainMenu::FalseWeaponPanel)
      .Op("CharctersStartPosition", &MainMenu::CharctersStartPosition)
      .Op("CharctersAfterActiveStartPosition", &MainMenu::CharctersAfterActiveStartPosition);
}

}  // namespace cp
