#pragma once
// The level manager: runs one story level in the gameplay scene. At creation it picks the player
// model by the saved character and hands it to the cutscene player; on its first frame it starts
// the cutscene player, the activity sequence (which switches on the level's activity) and the
// save manager, then the audio button, the music and the "GamePlay" event. It shows the task,
// pause, skip, win and fail panels, owns the time scale and the master volume, applies the level
// progression rules, pays the level reward, requests adverts and logs analytics events. It also
// offers the small switches on the player, its animator, vehicles, cameras and the dog that
// boarding, mini-games, cutscene signals and event lists call.
//
// Mission components reach it through GameManager::Instance.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"
#include "platform/storage/Asset.h"

namespace cp {

class AudioSource;
class Button;
class Text;

class Animator;
class AnimatorController;

class GameManager final : public Component {
 public:
  static constexpr int kLevelReward = 500;  // cash paid by ActivityCompleted and AddlevelReward
  static constexpr float kFadeSeconds = 2.25f;
  static constexpr float kSkipTimeScale = 0.001f;  // the skip panel slows the game, not stops it

  /// The level manager of the loaded gameplay scene (set at creation; null once it is destroyed).
  static Ref<GameManager> Instance;

  Ref<GameObject> TaskPanel;
  Ref<GameObject> LevelFailPanel;
  Ref<GameObject> LevelCompletePanel;
  Ref<GameObject> PausePanel;
  Ref<GameObject> loading;
  Ref<GameObject> skipPanel;
  Ref<GameObject> Fade;
  Ref<GameObject> ObjectivePanel;
  Ref<GameObject> ENV;
  Ref<GameObject> player;
  Ref<GameObject> PlayerCamera;
  std::vector<Ref<GameObject>> Players;
  Ref<GameObject> PlayerControls;
  Ref<GameObject> CarControls;
  Ref<GameObject> Dogs;
  std::vector<std::string> LevelTasks;
  Ref<Button> SkipButton;
  Ref<Button> ActionButton;
  Ref<Button> DoorButton;
  Ref<Text> LevelTaskText;
  Ref<Text> GamePlayEarnings;
  Ref<Button> AudioButton;
  Ref<Button> AttackButton;
  Ref<AudioSource> audiosource;
  AssetRef<AudioClip> PickUp;

  /// Creation: ENV on, register as Instance, choose `player`, hand it to the cutscene player,
  /// hide the skip button in the last level.
  void Awake() override;
  /// First frame: Init, the audio button's sprite, the gameplay music, the "GamePlay" event.
  void Start() override;
  /// Credits the coins that running coin routines still owe, and unlocks the next level for a
  /// win whose panel never came, so that its reward is not stored without its unlock.
  void OnDestroy() override;

  // ---- Level task, pause, skip ------------------------------------------------------------
  /// Shows the task panel with this level's task text; time scale 0.
  void LevelTask();
  /// Time scale 1, hides the task panel and leaves the task text in the dialogue label.
  void HideLevelTask();
  /// Volume 0, time scale 0, shows the pause panel, then requests an advert.
  void Pause();
  /// Volume 1, time scale 1, hides the pause panel.
  void Resume();
  /// Shows the skip panel; time scale 0.001, volume 0.
  void SkipOpen();
  /// Hides the skip panel; time scale 1, volume 1.
  void SkipClose();

  // ---- Winning, failing, leaving ----------------------------------------------------------
  /// Pays the level reward now and shows the win panel `time` seconds of scaled time later.
  /// From the payment until the unlock the store's commits are held, so that the rewards of the
  /// win (this one and the activity's, paid just before) reach the disk with the unlock or not at
  /// all; a win panel skipped because a load started, or never reached before the level ends,
  /// still unlocks.
  void ActivityCompleted(float time);
  /// Adds the level reward to the cash; nothing else.
  void AddlevelReward();
  /// Shows the fail panel, volume 0, time scale 0, then requests an advert and logs the event.
  void GameOver();
  /// Volume 1, time scale 1, the next level by the progression table, reloads the gameplay scene.
  void Next();
  /// Time scale 1, volume 1, reloads the gameplay scene for the same level.
  void Restart();
  /// Time scale 1, volume 1, shows the loading panel and loads the main menu.
  void Menu();
  /// Volume 1, time scale 1, skips by the progression table, reloads, logs, rewarded advert.
  void LevelSkip();

  // ---- Cash, fade, objective panel, sounds, audio button ----------------------------------
  /// Adds `Coins` to the cash, one per frame, showing the balance as it rises (≤ 0: nothing).
  void AddCoin(int Coins);
  /// Shows the fade overlay for 2.25 s of scaled time.
  void FadeIn();
  /// Opens the objective panel (its animator's bool "Open").
  void infoshow();
  /// Closes the objective panel.
  void infoclose();
  /// Makes `sound` the clip of `audiosource` and plays it, cutting off what it was playing.
  void PlaySonund(const AudioClip* sound);
  /// Shows the saved music switch on the audio button.
  void SoundStartCheck();
  /// The audio button's handler: toggles the music and shows the new state.
  void AudioButtonFunction();

  // ---- The player and vehicle switches ----------------------------------------------------
  /// Body kinematic, player placed at the mark's world pose, body free again 0.25 s later.
  void PlayerPositionAndRotation(GameObject* DummyPosition);
  /// Body kinematic, player turned to the mark's world rotation, body free again 1 s later.
  void PlayerRotation(GameObject* Dummy);
  /// Clears the player's body's kinematic flag.
  void PlayerRigidBody();
  /// Activates or deactivates the player.
  void playerActive(bool status);
  /// Sets the player's animator bool `anim` to true.
  void Animationtrue(const std::string& anim);
  /// Sets the player's animator bool `anim` to false.
  void Animationfalse(const std::string& anim);
  /// Bool `anim` true, then false 0.25 s later.
  void Animtationtruefalse(const std::string& anim);
  /// Sets the player's animator bool "Run".
  void PlayerRun(bool runstate);
  /// Weight 1 for the player's animator layer `index`.
  void LayerWaitSetTrue(int index);
  /// Weight 0 for the player's animator layer `index`.
  void LayerWaitSetFalse(int index);
  /// Removes the player's animator controller.
  void NullAnimator();
  /// Gives the player's animator the controller `Anim`.
  void ChangeAnimator(const AnimatorController* Anim);
  /// Hides the gameplay UI, deactivates PlayerCamera, then activates `Camera`.
  void PlayerControlOff(GameObject* Camera);
  /// Shows the gameplay UI, activates PlayerCamera, then deactivates `Camera`.
  void PlayerControlON(GameObject* Camera);
  /// The attack: button blocked, "Attack" on for 0.25 s, button back 1.25 s later.
  void PlayerAttack();
  /// The chosen dog's attack: button blocked, the dog's "Attack" on for 0.25 s, button back.
  void DogAttack();
  /// Seats the player in the car whose seat mark is `Position` (its parent is the car).
  void SitInVehicle(GameObject* Position);
  /// Switches the player's animator to riding a bike.
  void SittingBikePosition();
  /// Takes the player out of the car and stands it at `Position` (its parent is the car).
  void GetOutCar(GameObject* Position);
  /// Enables or disables the player's third-person user input.
  void PlayerUserControls(bool Status);

  // ---- For tests and tools ----------------------------------------------------------------
  /// Replaces the source of the random level choice after the last level: it returns a
  /// uniform integer in [min, max). By default it draws from the engine's seeded source.
  void SetRandomSource(std::function<int(int min, int max)> source);
  /// True once this level manager has started loading a scene.
  bool LoadStarted() const { return loadStarted_; }

  /// The managers it reaches (timelines, activities, saves, dialogue, music) are in the scene;
  /// every player model has its body, entry driver, marker and input; a task per level; the
  /// objective panel animates; the pick-up sound is set.
  static void Validate(const GameManager& manager, ValidationReport& report);
  static void Describe(TypeBuilder<GameManager>& t);

 private:
  void Init();
  void StartLoad(const std::string& sceneName);
  Routine loadScene(std::string sceneName);
  Routine showWinPanel(float time);
  Routine coinAdd(int coins);
  void ShowEarnings();  // the cash display: the balance followed by "$"
  Routine fade();
  Routine animationTrueFalse(std::string anim);
  Routine attack();
  Routine dogAttack();
  void UnlockRule();
  void UnlockRule(int level);  // the unlock of a win of `level`
  void BeginWin();             // holds the store's commits for one more pending win
  void EndWin();               // one pending win has its unlock: commits may go again
  int RandomLevel();
  Animator* PlayerAnimator();
  void ShowGameplayUi(bool show);

  std::function<int(int, int)> randomSource_;
  bool loadStarted_ = false;
  int64_t coinsOwed_ = 0;  // coins the running coin routines have yet to add
  int winsPending_ = 0;    // wins paid whose unlock has not been made yet
  int winLevel_ = 0;       // the level those wins were won in
};

}  // namespace cp
