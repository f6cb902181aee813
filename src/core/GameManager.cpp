/*
 * Runs one gameplay level: picks the player model, opens and closes the panels, pays cash, seats
 * the player in vehicles and leaves for the next scene. Awake publishes Instance and the player,
 * then Start initialises the managers and sound. The handlers change the global time scale, the
 * volume and the saved preferences directly, while work that has to wait runs in routines. These
 * share three pieces of state: loadStarted_ keeps late panels from pausing a load, coinsOwed_
 * counts unpaid coins, and winsPending_ counts wins whose commits are held. OnDestroy settles the
 * last two when a routine was cut short.
 */
#include "core/GameManager.h"

#include <random>
#include <utility>

#include "ads/AddsCalling.h"
#include "ads/Analytics.h"
#include "ads/GuardedCall.h"
#include "core/AudioButtonControl.h"
#include "core/CreationOrder.h"
#include "core/LevelIndex.h"
#include "core/NumberFormat.h"
#include "core/PlayerPrefsManager.h"
#include "core/SaveManager.h"
#include "core/SceneLoading.h"
#include "core/soundHandler.h"
#include "mission/ActivityManager.h"
#include "mission/DialogueManager.h"
#include "mission/TimelineManager.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/RandomRange.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/ValidationReport.h"
#include "platform/packages/NavigationMarker.h"
#include "platform/packages/ThirdPersonUserInput.h"
#include "platform/packages/VehicleEntryDriver.h"
#include "platform/physics/Rigidbody.h"
#include "platform/storage/AssetDatabase.h"
#include "platform/storage/PrefStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"

namespace cp {

// Set in Awake and cleared by OnDestroy, so code that may run outside a level has to expect null.
Ref<GameManager> GameManager::Instance;

namespace {
// Level indices start at 0, so with levels 0..9 this is 9.
constexpr int kLastLevel = kLevelCount - 1;

// A saved index used to pick one entry of a list: outside [0, size) it picks entry 0, with one
// log line; the stored value is left as it is (the next choice in the menus repairs it).
int ListIndex(int stored, int size, const char* what) {
  // With 3 entries, a stored 3 is logged as outside 0..2 and gives 0. An empty list gives 0 as
  // well, so the caller must deal with that case itself, as dogAttack does by testing childCount
  // first.
  if (stored >= 0 && stored < size) return stored;
  Debug::Log(std::string(what) + " index " + std::to_string(stored) + " is outside 0.." +
             std::to_string(size - 1) + "; using index 0");
  return 0;
}

// The listener's volume is shared by the whole game and outlives a panel. Each handler that mutes
// it (Pause, SkipOpen, GameOver) therefore relies on the way out to set it back to 1.
void SetVolume(float volume) { AudioListener::SetVolume(volume); }

// Places `who` at the world position and rotation of the mark `where`.
void PlaceAt(GameObject& who, GameObject& where) {
  who.transform().SetPosition(where.transform().position());
  who.transform().SetRotation(where.transform().rotation());
}

// The vehicle of a seat or exit mark: the mark's parent.
GameObject& VehicleOf(GameObject* position) {
  // SitInVehicle and GetOutCar ask for the vehicle before they touch the player, so a bad mark is
  // caught while the player is still as it was.
  Check(position != nullptr, "no seat or exit mark given");
  Transform* parent = position->transform().parent();
  Check(parent != nullptr, "the seat or exit mark has no vehicle as its parent");
  return parent->gameObject();
}

// A missing marker is only logged, so getting in or out of a vehicle still completes. The driver
// and the body below are required instead.
void SetMarker(GameObject& object, bool enabled) {
  if (NavigationMarker* marker = object.GetComponent<NavigationMarker>())
    marker->SetEnabled(enabled);
  else
    Debug::Log("GameManager: \"" + object.Path() + "\" has no NavigationMarker");
}

VehicleEntryDriver& DriverOf(GameObject& player) {
  VehicleEntryDriver* driver = player.GetComponent<VehicleEntryDriver>();
  Check(driver != nullptr, "the player has no VehicleEntryDriver");
  return *driver;
}

Rigidbody& BodyOf(GameObject& player) {
  Rigidbody* body = player.GetComponent<Rigidbody>();
  Check(body != nullptr, "the player has no Rigidbody");
  return *body;
}
}  // namespace

// ---- Lifecycle ------------------------------------------------------------------------------

void GameManager::Awake() {
  ENV->SetActive(true);
  Instance = this;
  const int character = PlayerPrefsManager::CharacterPref();
  player =
      At(Players, ListIndex(character, static_cast<int>(Players.size()), "Character"), "Players");
  // The timeline manager belongs to an earlier creation step, so its instance exists by now. It
  // gets the chosen model before Start calls its Init.
  TimelineManager::Instance()->Player = player;
  // LevelSkip still copes with the last level, by a random pick, if something other than this
  // button calls it.
  if (EffectiveLevelIndex() == kLastLevel) SkipButton->gameObject().SetActive(false);
}

void GameManager::Start() {
  Init();
  // The cash display shows the balance from the first frame, not only after the first coin.
  if (GamePlayEarnings) ShowEarnings();
  SoundStartCheck();
  soundHandler::instSound->GamePlaySoundPlay();
  // The event carries the 0-based index: the fourth level is reported as "GamePlay3".
  const int level = EffectiveLevelIndex();
  GuardedCall(this, "GamePlay event",
              [&] { Analytics::instance->Quenta("GamePlay" + std::to_string(level)); });
}

void GameManager::OnDestroy() {
  // Coins still owed when the level ends (a fast Next after a big pick-up) are not lost.
  if (coinsOwed_ > 0) PlayerPrefsManager::AddCash(coinsOwed_);
  // If a pick-up of 50 has paid 20 coins when the level ends, the remaining 30 have just been paid
  // in one sum. Zero keeps them from being counted again.
  coinsOwed_ = 0;
  // The level ends before a win's panel came (a load started during its wait): the win still
  // unlocks, and the teardown's commit stores its reward and unlock together.
  if (winsPending_ > 0) {
    // The unlock must be written before the commits are released below, or the reward could be
    // stored without it.
    UnlockRule(winLevel_);
    // One release is enough however many wins are pending, because BeginWin takes a single hold
    // when the count leaves zero.
    winsPending_ = 0;
    Engine::Current().Prefs().ReleaseCommits();
  }
  // If another manager's Awake has already put itself here, its pointer must survive the end of
  // this one.
  if (Instance == this) Instance = nullptr;
}

// All three managers are created ahead of this class, so their instances are there when Start
// calls this.
void GameManager::Init() {
  TimelineManager::Instance()->Init();
  ActivityManager::Instance()->Init();
  SaveManager::Instance()->Init();
}

// ---- Level task, pause, skip ----------------------------------------------------------------

void GameManager::LevelTask() {
  TaskPanel->SetActive(true);
  // Game time stands still until HideLevelTask sets the scale back to 1.
  Time::SetTimeScale(0);
  LevelTaskText->text = At(LevelTasks, EffectiveLevelIndex(), "LevelTasks");
}

void GameManager::HideLevelTask() {
  Time::SetTimeScale(1);
  TaskPanel->SetActive(false);
  // The same text stays readable in the dialogue label once the panel is gone.
  DialogueManager::Instance->Dialogue->text = At(LevelTasks, EffectiveLevelIndex(), "LevelTasks");
}

void GameManager::Pause() {
  SetVolume(0);
  Time::SetTimeScale(0);
  PausePanel->SetActive(true);
  // The advert comes last, when the game is already silent, stopped and showing its menu, so the
  // pause does not depend on it.
  GuardedCall(this, "Pause advert", [] { AddsCalling::Show_Ads(); });
}

void GameManager::Resume() {
  SetVolume(1);
  Time::SetTimeScale(1);
  PausePanel->SetActive(false);
}

void GameManager::SkipOpen() {
  skipPanel->SetActive(true);
  // Unlike Pause, this uses kSkipTimeScale rather than 0. Both answers to the panel, SkipClose and
  // LevelSkip, return to 1.
  Time::SetTimeScale(kSkipTimeScale);
  SetVolume(0);
}

void GameManager::SkipClose() {
  skipPanel->SetActive(false);
  Time::SetTimeScale(1);
  SetVolume(1);
}

// ---- Winning, failing, leaving ----------------------------------------------------------------

void GameManager::ActivityCompleted(float time) {
  // The hold has to start before the reward is added, so that the reward waits for the unlock.
  // Each BeginWin is answered by one EndWin in showWinPanel, or by OnDestroy if the routine never
  // gets there.
  BeginWin();
  PlayerPrefsManager::AddCash(kLevelReward);
  // The cash is paid now, but the panel and the unlock come `time` seconds later. In between the
  // player can still leave or skip the level, which showWinPanel has to allow for.
  StartRoutine("showWinPanel", showWinPanel(time));
}

// Pays the cash alone, with no unlock, panel or hold on commits. Calling it as well as
// ActivityCompleted pays the reward twice.
void GameManager::AddlevelReward() { PlayerPrefsManager::AddCash(kLevelReward); }

void GameManager::GameOver() {
  // Pausing now would freeze the loading wait for good: the loading panel would never go.
  if (loadStarted_) {
    Debug::Log("GameOver ignored: the next scene is already loading");
    return;
  }
  LevelFailPanel->SetActive(true);
  SetVolume(0);
  Time::SetTimeScale(0);
  const int level = EffectiveLevelIndex();
  // The advert and the event share one guarded call: an exception from the advert also skips the
  // event, but the fail panel is already up by then.
  GuardedCall(this, "GameOver", [&] {
    AddsCalling::Show_Ads();
    Analytics::instance->Quenta("LevelFailed" + std::to_string(level));
  });
}

void GameManager::Next() {
  SetVolume(1);
  // The win panel left the time scale at 0, and the loading wait needs game time to run.
  Time::SetTimeScale(1);
  const int level = EffectiveLevelIndex();
  const int unlocked = PlayerPrefsManager::UnlockedActivityPref();
  // After level 3 this stores 4. On the last level with everything unlocked it stores a random
  // level. On the last level with a lower unlocked index it stores nothing, so the same level
  // loads again. The unlocked index itself is left to UnlockRule.
  if (level <= kLastLevel - 1)
    PlayerPrefsManager::ActivityPref(level + 1);
  else if (level == kLastLevel && unlocked == kLastLevel)
    PlayerPrefsManager::ActivityPref(RandomLevel());
  StartLoad(SceneLoading::kGamePlay);
}

void GameManager::Restart() {
  Time::SetTimeScale(1);
  SetVolume(1);
  // No level is stored first, so the gameplay scene starts again with the saved level as it
  // stands.
  StartLoad(SceneLoading::kGamePlay);
}

void GameManager::Menu() {
  Time::SetTimeScale(1);
  SetVolume(1);
  // The panel goes up within this call. The other exits leave it to the loading routine, which is
  // given the same panel.
  loading->SetActive(true);
  StartLoad(SceneLoading::kMainMenu);
}

void GameManager::LevelSkip() {
  SetVolume(1);
  Time::SetTimeScale(1);
  const int level = EffectiveLevelIndex();
  const int unlocked = PlayerPrefsManager::UnlockedActivityPref();
  // Keeps the current level when none of the cases below applies, such as the last level with a
  // lower unlocked index. That level then loads again and the event reports its index.
  int next = level;
  // Skipping level 3 with 3 unlocked makes 4 both the current and the unlocked level. Both indices
  // must be below the last one, so neither can run past it.
  if (level <= kLastLevel - 1 && unlocked <= kLastLevel - 1) {
    next = level + 1;
    PlayerPrefsManager::ActivityPref(next);
    PlayerPrefsManager::UnlockedActivityPref(unlocked + 1);
  } else if (level <= kLastLevel - 1 && unlocked == kLastLevel) {
    // Everything is unlocked already, so only the current level moves on.
    next = level + 1;
    PlayerPrefsManager::ActivityPref(next);
  } else if (level == kLastLevel && unlocked == kLastLevel) {
    next = RandomLevel();
    PlayerPrefsManager::ActivityPref(next);
  }
  StartLoad(SceneLoading::kGamePlay);
  // The new level is stored and its load started before the rewarded advert is asked for, so the
  // skip does not wait for the advert's outcome.
  GuardedCall(this, "LevelSkip", [&] {
    Analytics::instance->Quenta("LevelSkip" + std::to_string(next));
    AddsCalling::Show_Rewarded_Ads();
  });
}

void GameManager::UnlockRule() { UnlockRule(EffectiveLevelIndex()); }

void GameManager::UnlockRule(int level) {
  const int unlocked = PlayerPrefsManager::UnlockedActivityPref();
  // Only a win in the furthest unlocked level opens another: winning 3 with 3 unlocked stores 4,
  // while winning 2 again changes nothing. A second call for the same win is harmless too, since 3
  // no longer equals 4. The last level has nothing after it to open.
  if (level == unlocked && level <= kLastLevel - 1)
    PlayerPrefsManager::UnlockedActivityPref(unlocked + 1);
}

// The activity pays its reward in the same frame, just before the level manager's, so holding
// from here keeps both off the disk until the unlock; the engine's end-of-frame commit then
// stores them together.
void GameManager::BeginWin() {
  // The old count is compared, so only the first of several overlapping wins takes the hold.
  if (winsPending_++ == 0) Engine::Current().Prefs().HoldCommits();
  winLevel_ = EffectiveLevelIndex();
}

void GameManager::EndWin() {
  // The last pending win releases the hold. With no win pending this does nothing, so the count
  // stays at zero or above and one hold is not released twice.
  if (winsPending_ > 0 && --winsPending_ == 0) Engine::Current().Prefs().ReleaseCommits();
}

int GameManager::RandomLevel() {
  // The upper bounds differ: a source that was set gets kLevelCount and must stay below it, while
  // RandomRange gets the last index itself. The result is stored as a level without another check.
  if (randomSource_) return randomSource_(0, kLevelCount);
  return RandomRange(Engine::Current().Random(), 0, kLevelCount - 1);
}

void GameManager::StartLoad(const std::string& sceneName) {
  // Only a non-zero result marks the load as started. Otherwise GameOver and the win panel go on
  // working as usual.
  if (StartRoutine("loadScene", loadScene(sceneName)) != 0) loadStarted_ = true;
}

// ---- Cash, fade, objective panel, sounds, audio button ----------------------------------------

void GameManager::AddCoin(int Coins) {
  // A negative amount would lower the owed total without any loop turn in coinAdd to balance it.
  if (Coins <= 0) return;
  // Owed from this moment, before the routine has run at all, so OnDestroy can pay whatever the
  // routine does not reach.
  coinsOwed_ += Coins;
  StartRoutine("coinAdd", coinAdd(Coins));
}

void GameManager::FadeIn() { StartRoutine("fade", fade()); }

void GameManager::infoshow() {
  Animator* animator = ObjectivePanel->GetComponent<Animator>();
  Check(animator != nullptr, "ObjectivePanel has no Animator");
  animator->SetBool("Open", true);
}

void GameManager::infoclose() {
  Animator* animator = ObjectivePanel->GetComponent<Animator>();
  Check(animator != nullptr, "ObjectivePanel has no Animator");
  animator->SetBool("Open", false);
}

void GameManager::PlaySonund(const AudioClip* sound) {
  std::shared_ptr<const AudioClip> clip;
  if (sound) {
    std::string error;
    // The caller passes a plain pointer, but the audio source keeps shared ownership. Loading by
    // path gives a pointer that owns the clip.
    clip = Engine::Current().Assets().Load<AudioClip>(sound->path, error);
    Check(clip != nullptr, "the sound is not an asset");
  }
  // A null `sound` empties the source's clip here, and any other sound replaces the one before it.
  audiosource->clip.asset = std::move(clip);
  audiosource->Play();
}

void GameManager::SoundStartCheck() { AudioButtonControl::SoundStartCheck(AudioButton); }

void GameManager::AudioButtonFunction() { AudioButtonControl::AudioButtonFunction(AudioButton); }

// ---- The player and vehicle switches --------------------------------------------------------

void GameManager::PlayerPositionAndRotation(GameObject* DummyPosition) {
  Check(DummyPosition != nullptr, "no mark given");
  // While kinematic, the body is not moved by physics forces, so the player stays on the mark
  // until PlayerRigidBody hands it back.
  BodyOf(*player).isKinematic = true;
  PlaceAt(*player, *DummyPosition);
  // The delayed call goes by name: renaming PlayerRigidBody means changing this string and the one
  // in PlayerRotation.
  Invoke("PlayerRigidBody", 0.25f);
}

void GameManager::PlayerRotation(GameObject* Dummy) {
  Check(Dummy != nullptr, "no mark given");
  // Only the rotation is taken from the mark. The body is held for a full second, four times as
  // long as after a change of position.
  BodyOf(*player).isKinematic = true;
  player->transform().SetRotation(Dummy->transform().rotation());
  Invoke("PlayerRigidBody", 1.0f);
}

void GameManager::PlayerRigidBody() { BodyOf(*player).isKinematic = false; }

void GameManager::playerActive(bool status) { player->SetActive(status); }

void GameManager::Animationtrue(const std::string& anim) {
  if (Animator* animator = PlayerAnimator()) animator->SetBool(anim, true);
}

void GameManager::Animationfalse(const std::string& anim) {
  if (Animator* animator = PlayerAnimator()) animator->SetBool(anim, false);
}

void GameManager::Animtationtruefalse(const std::string& anim) {
  StartRoutine("Animtationtruefalse", animationTrueFalse(anim));
}

void GameManager::PlayerRun(bool runstate) {
  if (Animator* animator = PlayerAnimator()) animator->SetBool("Run", runstate);
}

void GameManager::LayerWaitSetTrue(int index) {
  if (Animator* animator = PlayerAnimator()) animator->SetLayerWeight(index, 1);
}

void GameManager::LayerWaitSetFalse(int index) {
  if (Animator* animator = PlayerAnimator()) animator->SetLayerWeight(index, 0);
}

void GameManager::NullAnimator() {
  // The component stays and only its controller goes, so ChangeAnimator can give it another one
  // later.
  if (Animator* animator = PlayerAnimator()) animator->SetController(nullptr);
}

void GameManager::ChangeAnimator(const AnimatorController* Anim) {
  if (Animator* animator = PlayerAnimator()) animator->SetController(Anim);
}

void GameManager::PlayerControlOff(GameObject* Camera) {
  Check(Camera != nullptr, "no camera object given");
  ShowGameplayUi(false);
  // The two cameras change places. PlayerControlON needs the same object back, or that camera
  // stays on beside the player's own.
  PlayerCamera->SetActive(false);
  Camera->SetActive(true);
}

void GameManager::PlayerControlON(GameObject* Camera) {
  Check(Camera != nullptr, "no camera object given");
  ShowGameplayUi(true);
  PlayerCamera->SetActive(true);
  Camera->SetActive(false);
}

void GameManager::PlayerAttack() { StartRoutine("attack", attack()); }

void GameManager::DogAttack() { StartRoutine("dogAttack", dogAttack()); }

void GameManager::SitInVehicle(GameObject* Position) {
  GameObject& vehicle = VehicleOf(Position);
  VehicleEntryDriver& driver = DriverOf(*player);
  // The on-foot state ends before the player is attached and moved to the seat.
  driver.SetOnFoot(false);
  SetMarker(*player, false);
  SetMarker(vehicle, true);
  // As a child of the vehicle the player travels with it until GetOutCar detaches it. The seat's
  // world position is applied after the attachment.
  player->transform().SetParent(&vehicle.transform());
  PlaceAt(*player, *Position);
  if (Animator* animator = PlayerAnimator()) {
    animator->SetFloat("CarStatus", 4);
    // Stays true for the whole drive, until GetOutCar clears it.
    animator->SetBool("DriveCar", true);
    animator->Play("Drive Car", 4);
  }
}

void GameManager::SittingBikePosition() {
  // Sets the pose alone: the player is not moved or attached here, nor is a marker switched.
  if (Animator* animator = PlayerAnimator()) {
    animator->SetFloat("BikeStatus", 1);
    animator->SetBool("DriveBike", true);
    animator->Play("Drive Bike", 1);
  }
}

void GameManager::GetOutCar(GameObject* Position) {
  // The vehicle is found through the exit mark, so the mark must belong to the vehicle the player
  // sits in. Another vehicle's mark would switch off the wrong marker.
  GameObject& vehicle = VehicleOf(Position);
  VehicleEntryDriver& driver = DriverOf(*player);
  SetMarker(vehicle, false);
  driver.SetOnFoot(true);
  player->transform().SetParent(nullptr);
  PlaceAt(*player, *Position);
  if (Animator* animator = PlayerAnimator()) animator->SetBool("DriveCar", false);
  SetMarker(*player, true);
}

void GameManager::PlayerUserControls(bool Status) {
  ThirdPersonUserInput* input = player->GetComponent<ThirdPersonUserInput>();
  Check(input != nullptr, "the player has no ThirdPersonUserInput");
  input->SetEnabled(Status);
}

void GameManager::SetRandomSource(std::function<int(int, int)> source) {
  // An empty function brings RandomLevel back to the engine's own random numbers.
  randomSource_ = std::move(source);
}

// ---- Routines ---------------------------------------------------------------------------------

Routine GameManager::loadScene(std::string sceneName) {
  return SceneLoading::Run(loading, std::move(sceneName));
}

Routine GameManager::showWinPanel(float time) {
  co_await Seconds(time);
  // A load started during the wait (a restart from the fail panel) must not be paused.
  if (loadStarted_) {
    Debug::Log("Win panel skipped: the next scene is already loading");
    // The level the win was won in: a skip may have moved the current level on since.
    UnlockRule(winLevel_);
    // Comes after the unlock, because this call may let the held commits go to disk.
    EndWin();
    co_return;
  }
  Time::SetTimeScale(0);
  LevelCompletePanel->SetActive(true);
  UnlockRule();
  EndWin();
  // Winning level index 3 reports "LevelComplete3"; the current level moves on later, in Next or
  // LevelSkip.
  const int level = EffectiveLevelIndex();
  GuardedCall(this, "win panel", [&] {
    AddsCalling::Show_Ads();
    Analytics::instance->Quenta("LevelComplete" + std::to_string(level));
  });
}

void GameManager::ShowEarnings() {
  // The stored balance is read afresh instead of adding up here, so cash paid elsewhere, such as
  // the level reward, appears with the next coin.
  GamePlayEarnings->text = NumberFormat::Cash(PlayerPrefsManager::CashPref());
}

Routine GameManager::coinAdd(int coins) {
  for (int i = 0; i < coins; ++i) {
    // One wait for each coin makes the display count up: 50 coins take 50 waits.
    co_await Seconds(0);
    // The owed count falls and the balance rises with no wait in between, so OnDestroy cannot find
    // a coin counted twice or lost.
    --coinsOwed_;
    PlayerPrefsManager::AddCash(1);
    ShowEarnings();
  }
}

Routine GameManager::fade() {
  Fade->SetActive(true);
  co_await Seconds(kFadeSeconds);
  Fade->SetActive(false);
}

// The name is taken by value because the routine goes on after its caller has returned; a
// reference could be dangling by the second SetBool.
Routine GameManager::animationTrueFalse(std::string anim) {
  if (Animator* animator = PlayerAnimator()) animator->SetBool(anim, true);
  co_await Seconds(0.25f);
  if (Animator* animator = PlayerAnimator()) animator->SetBool(anim, false);
}

Routine GameManager::attack() {
  // The button is blocked for 1.5 s in all: 0.25 s with the "Attack" bool set, then 1.25 s more
  // before the next attack is allowed.
  AttackButton->interactable = false;
  if (Animator* animator = PlayerAnimator()) animator->SetBool("Attack", true);
  co_await Seconds(0.25f);
  if (Animator* animator = PlayerAnimator()) animator->SetBool("Attack", false);
  co_await Seconds(1.25f);
  AttackButton->interactable = true;
}

Routine GameManager::dogAttack() {
  // The dog is found before the button is blocked: a bad saved dog or an empty list must never
  // leave the attack button dead for the rest of the level.
  GameObject& dogs = *Dogs;
  Animator* dog = nullptr;
  if (dogs.childCount() > 0) {
    GameObject& model =
        dogs.GetChild(ListIndex(PlayerPrefsManager::DogPref(), dogs.childCount(), "Dog"));
    dog = model.GetComponentInChildren<Animator>(true);
    if (!dog) Debug::Log("GameManager: the dog \"" + model.Path() + "\" has no Animator");
  } else {
    Debug::Log("GameManager: \"" + dogs.Path() + "\" holds no dog");
  }
  // The dog may be gone by the end of the wait, so it is kept as a Ref and tested again before the
  // bool is cleared.
  Ref<Animator> dogRef = dog;
  // This is the same button that the player's own attack uses, but it is blocked for 0.25 s here
  // instead of 1.5 s.
  AttackButton->interactable = false;
  if (dogRef) dogRef->SetBool("Attack", true);
  co_await Seconds(0.25f);
  if (dogRef) dogRef->SetBool("Attack", false);
  AttackButton->interactable = true;
}

// ---- Helpers ----------------------------------------------------------------------------------

Animator* GameManager::PlayerAnimator() {
  // A missing animator is logged and returned as null. The callers test for that, so the animation
  // is dropped while the rest of the operation, such as taking a seat, still happens.
  Animator* animator = player->GetComponent<Animator>();
  if (!animator) Debug::Log("GameManager: the player \"" + player->Path() + "\" has no Animator");
  return animator;
}

void GameManager::ShowGameplayUi(bool show) {
  // This is the first canvas group in the timeline manager's list, not this class's own Fade
  // overlay. The objects stay active; at alpha 0 they would still take touches, so blocksRaycasts
  // has to change with it.
  CanvasGroup& group = *At(TimelineManager::Instance()->Fade, 0, "TimelineManager.Fade");
  group.alpha = show ? 1.0f : 0.0f;
  group.blocksRaycasts = show;
}

// The shared managers are reached at creation (the cutscene player) and on the first frame (the
// activity sequence, the save manager, the music player); the level task goes into the dialogue
// label. The lists are indexed by the saved character and the level.
void GameManager::Validate(const GameManager& manager, ValidationReport& report) {
  if (!report.Holds<TimelineManager>())
    report.Breach("", "no TimelineManager in the scene to hand the player to at creation");
  if (!report.Holds<ActivityManager>())
    report.Breach("", "no ActivityManager in the scene to switch the level on");
  if (!report.Holds<SaveManager>())
    report.Breach("", "no SaveManager in the scene for the activity sequence");
  if (!report.Holds<DialogueManager>())
    report.Breach("LevelTasks", "no DialogueManager in the scene to leave the task text in");
  AudioButtonControl::ValidateMusicPlayer(report);
  // The loop dereferences each model, so it runs only once the list is known to have entries and
  // all of them are set.
  if (report.AtLeast("Players", manager.Players.size(), 1, "") &&
      report.EachSet("Players", manager.Players))
    for (const Ref<GameObject>& model : manager.Players) {
      // BodyOf, DriverOf and PlayerUserControls insist on these components. Any model can be the
      // chosen one, so each is checked, not just the saved character.
      report.Carries<Rigidbody>("Players", *model);
      report.Carries<VehicleEntryDriver>("Players", *model);
      report.Carries<NavigationMarker>("Players", *model);
      report.Carries<ThirdPersonUserInput>("Players", *model);
    }
  report.AtLeast("LevelTasks", manager.LevelTasks.size(), kLevelCount, "one task per level");
  // The animator is looked for only on a panel that is set; infoshow and infoclose both require
  // it.
  if (report.Set("ObjectivePanel", manager.ObjectivePanel))
    report.Carries<Animator>("ObjectivePanel", *manager.ObjectivePanel);
  report.Set("PickUp", manager.PickUp);
}

void GameManager::Describe(TypeBuilder<GameManager>& t) {
  // Creation follows the early managers, whose instances Awake relies on. The strings below are
  // the registered names, unusual spellings included, so whatever refers to a member by name needs
  // them unchanged.
  t.CreationOrder(kLevelManagerCreation)
      .Field("TaskPanel", &GameManager::TaskPanel)                    // shows the task text
      .Field("LevelFailPanel", &GameManager::LevelFailPanel)          // result: level failed
      .Field("LevelCompletePanel", &GameManager::LevelCompletePanel)  // result: level won
      .Field("PausePanel", &GameManager::PausePanel)                  // pause menu
      .Field("loading", &GameManager::loading)                // shown while the next scene loads
      .Field("skipPanel", &GameManager::skipPanel)            // confirms a level skip
      .Field("Fade", &GameManager::Fade)                      // full-screen overlay, up 2.25 s
      .Field("ObjectivePanel", &GameManager::ObjectivePanel)  // has an animator with bool "Open"
      .Field("ENV", &GameManager::ENV)                    // the level environment; on at creation
      .Field("player", &GameManager::player)              // chosen from Players at creation
      .Field("PlayerCamera", &GameManager::PlayerCamera)  // the on-foot camera object
      .Field("Players", &GameManager::Players)            // the player models, by character index
      .Field("PlayerControls", &GameManager::PlayerControls)  // on-foot control panel
      .Field("CarControls", &GameManager::CarControls)        // driving control panel
      .Field("Dogs", &GameManager::Dogs)                  // its children are the dogs, by dog index
      .Field("LevelTasks", &GameManager::LevelTasks)      // one task text per level index 0..9
      .Field("SkipButton", &GameManager::SkipButton)      // hidden in the last level
      .Field("ActionButton", &GameManager::ActionButton)  // shared action button (waypoints)
      .Field("DoorButton", &GameManager::DoorButton)      // shared door button (doors)
      .Field("LevelTaskText", &GameManager::LevelTaskText)        // task text in TaskPanel
      .Field("GamePlayEarnings", &GameManager::GamePlayEarnings)  // cash during play, "1501$"
      .Field("AudioButton", &GameManager::AudioButton)            // music on/off
      .Field("AttackButton", &GameManager::AttackButton)          // blocked while an attack runs
      .Field("audiosource", &GameManager::audiosource)            // plays one-shot game sounds
      .Field("PickUp", &GameManager::PickUp)                      // money pick-up sound
      .Op("LevelTask", &GameManager::LevelTask)
      .Op("HideLevelTask", &GameManager::HideLevelTask)
      .Op("Pause", &GameManager::Pause)
      .Op("Resume", &GameManager::Resume)
      .Op("SkipOpen", &GameManager::SkipOpen)
      .Op("SkipClose", &GameManager::SkipClose)
      .Op("ActivityCompleted", &GameManager::ActivityCompleted)
      .Op("AddlevelReward", &GameManager::AddlevelReward)
      .Op("GameOver", &GameManager::GameOver)
      .Op("Next", &GameManager::Next)
      .Op("Restart", &GameManager::Restart)
      .Op("Menu", &GameManager::Menu)
      .Op("LevelSkip", &GameManager::LevelSkip)
      .Op("AddCoin", &GameManager::AddCoin)
      .Op("FadeIn", &GameManager::FadeIn)
      .Op("infoshow", &GameManager::infoshow)
      .Op("infoclose", &GameManager::infoclose)
      .Op("PlaySonund", &GameManager::PlaySonund)
      .Op("SoundStartCheck", &GameManager::SoundStartCheck)
      .Op("AudioButtonFunction", &GameManager::AudioButtonFunction)
      .Op("PlayerPositionAndRotation", &GameManager::PlayerPositionAndRotation)
      .Op("PlayerRotation", &GameManager::PlayerRotation)
      .Op("PlayerRigidBody", &GameManager::PlayerRigidBody)
      .Op("playerActive", &GameManager::playerActive)
      .Op("Animationtrue", &GameManager::Animationtrue)
      .Op("Animationfalse", &GameManager::Animationfalse)
      .Op("Animtationtruefalse", &GameManager::Animtationtruefalse)
      .Op("PlayerRun", &GameManager::PlayerRun)
      .Op("LayerWaitSetTrue", &GameManager::LayerWaitSetTrue)
      .Op("LayerWaitSetFalse", &GameManager::LayerWaitSetFalse)
      .Op("NullAnimator", &GameManager::NullAnimator)
      .Op("ChangeAnimator", &GameManager::ChangeAnimator)
      .Op("PlayerControlOff", &GameManager::PlayerControlOff)
      .Op("PlayerControlON", &GameManager::PlayerControlON)
      .Op("PlayerAttack", &GameManager::PlayerAttack)
      .Op("DogAttack", &GameManager::DogAttack)
      .Op("SitInVehicle", &GameManager::SitInVehicle)
      .Op("SittingBikePosition", &GameManager::SittingBikePosition)
      .Op("GetOutCar", &GameManager::GetOutCar)
      .Op("PlayerUserControls", &GameManager::PlayerUserControls);
}

}  // namespace cp
