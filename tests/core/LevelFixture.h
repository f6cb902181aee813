/*
 * Puts a playable level together from JSON text and starts runs in it. SetUp hands four scenes to
 * WriteScene; StartLevel and StartFresh then make an empty engine, and BootAndPlay loads the boot
 * scene, lets it run and replaces it with "GamePlay". The saved values, the log and the level
 * manager are reached through static access, so the small readers at the end describe a level only
 * after a start call. The scene text refers to its objects by path, so renaming an object means
 * changing its references too.
 */
#pragma once
// The level manager over a small gameplay scene: the shared managers, the panels, three player
// models (each with the on-foot set, an entry driver and a marker), three dogs, ten plain
// activity objects and a car with a seat. A run boots the way the game does (adverts, analytics
// and the music player in a first scene, as the splash holds them), then loads the level.
#include <string>
#include <vector>

#include "ads/AdsFixture.h"
#include "core/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/PlayerPrefs.h"
#include "platform/core/Time.h"
#include "platform/packages/AnalyticsService.h"
#include "platform/scene/SceneManager.h"

namespace cp::test {

// The level scene has no advert or analytics object of its own, so a level run has to get them
// from the boot scene loaded before it.
constexpr const char* kLevelBootScene = R"({"objects": [
  {"name": "Ads", "components": [{"type": "Adds"}, {"type": "PeloraAds"}, {"type": "VidoraAds"}]},
  {"name": "Analytics", "components": [{"type": "Analytics"}]},
  {"name": "Music", "prefab": "prefabs/MusicPlayer.json"}]})";

// Player models share one shape; %N% is replaced by the model's number.
constexpr const char* kPlayerModel = R"(
  {"name": "P%N%", "active": false, "tag": "Player", "components": [
    {"type": "Animator", "runtimeAnimatorController": "animators/PlayerCharacter.json"},
    {"type": "Rigidbody", "freezeRotation": true},
    {"type": "CapsuleCollider", "center": [0, 0.9, 0], "radius": 0.4, "height": 1.8},
    {"type": "ThirdPersonCharacter"}, {"type": "ThirdPersonUserInput"},
    {"type": "NavMeshObstacle"},
    {"type": "VehicleEntryDriver", "playerCamera": "PlayerCamera",
     "playerControls": "UI/HUD/PlayerControls", "carControls": "UI/HUD/CarControls"},
    {"type": "NavigationMarker"}],
   "children": [{"name": "ShoulderL"}, {"name": "ShoulderR"}, {"name": "HipL"}, {"name": "HipR"}]})";

// Stops inside the children of "Players", where LevelScene() puts the models. The ten "LevelTasks"
// pair with the ten activity objects L0 to L9 in the tail, and "Players" lists three paths, so
// adding a level or a model means changing both places. ENV loads inactive, as do the models, so
// finding one of them active after a start means the level code switched it on.
constexpr const char* kLevelSceneHead = R"({"objects": [
  {"name": "Managers", "components": [
    {"type": "GameManager",
     "TaskPanel": "UI/TaskPanel", "LevelFailPanel": "UI/FailPanel",
     "LevelCompletePanel": "UI/WinPanel", "PausePanel": "UI/PausePanel",
     "loading": "UI/Loading", "skipPanel": "UI/SkipPanel", "Fade": "UI/Fade",
     "ObjectivePanel": "UI/ObjectivePanel", "ENV": "ENV", "PlayerCamera": "PlayerCamera",
     "Players": ["Players/P0", "Players/P1", "Players/P2"],
     "PlayerControls": "UI/HUD/PlayerControls", "CarControls": "UI/HUD/CarControls",
     "Dogs": "Dogs",
     "LevelTasks": ["Task 0", "Task 1", "Task 2", "Task 3", "Task 4",
                    "Task 5", "Task 6", "Task 7", "Task 8", "Task 9"],
     "SkipButton": "UI/HUD/Skip", "ActionButton": "UI/HUD/Action", "DoorButton": "UI/HUD/Door",
     "LevelTaskText": "UI/TaskPanel/Text", "GamePlayEarnings": "UI/HUD/Earnings",
     "AudioButton": "UI/HUD/Audio", "AttackButton": "UI/HUD/Attack",
     "audiosource": "Managers", "PickUp": "sounds/coin.wav"},
    {"type": "AudioSource"},
    {"type": "TimelineManager", "CutsceneCamera": "CutsceneCamera", "Fade": ["UI/HUD"],
     "SkipButton": "UI/HUD/SkipCutscene", "playableDirector": "Director"},
    {"type": "DialogueManager", "Dialogue": "UI/DialoguePanel/Line",
     "DialoguePanel": "UI/DialoguePanel"},
    {"type": "ActivityManager", "Activities": "Activities"},
    {"type": "SaveManager"}]},
  {"name": "ENV", "active": false, "children": [
    {"name": "Ground", "position": [0, -0.5, 0], "scale": [60, 1, 60],
     "components": [{"type": "BoxCollider"}]}]},
  {"name": "Director", "components": [{"type": "PlayableDirector"}]},
  {"name": "CutsceneCamera", "active": false, "components": [{"type": "Camera"}]},
  {"name": "PlayerCamera", "components": [{"type": "Camera"}]},
  {"name": "SpecialCamera", "active": false, "components": [{"type": "Camera"}]},
  {"name": "Marks", "children": [
    {"name": "Desk", "position": [4, 0, 2], "rotation": [0, 90, 0]},
    {"name": "Door", "position": [-3, 0, 7], "rotation": [0, 180, 0]}]},
  {"name": "Car", "position": [10, 0, 0], "components": [{"type": "NavigationMarker", "enabled": false}],
   "children": [{"name": "Seat", "position": [0.4, 0.5, 0.2]},
                {"name": "Exit", "position": [-1.5, 0, 0.2], "rotation": [0, -90, 0]}]},
  {"name": "Players", "children": [)";

// The leading "]}" closes the list and the object that the head left open, so the two strings are
// valid JSON only when joined. Action and Door begin hidden, while Skip, Audio and Attack are
// shown. The Music prefab is here as well as in the boot scene; the copy that arrives second
// removes itself, so the first player carries on.
constexpr const char* kLevelSceneTail = R"(]},
  {"name": "Dogs", "children": [
    {"name": "D0", "components": [{"type": "Animator", "runtimeAnimatorController": "animators/SnifferDog.json"}], "children": [{"name": "Head"}, {"name": "Tail"}]},
    {"name": "D1", "components": [{"type": "Animator", "runtimeAnimatorController": "animators/SnifferDog.json"}], "children": [{"name": "Head"}, {"name": "Tail"}]},
    {"name": "D2", "components": [{"type": "Animator", "runtimeAnimatorController": "animators/SnifferDog.json"}], "children": [{"name": "Head"}, {"name": "Tail"}]}]},
  {"name": "Activities", "children": [
    {"name": "L0"}, {"name": "L1"}, {"name": "L2"}, {"name": "L3"}, {"name": "L4"},
    {"name": "L5"}, {"name": "L6"}, {"name": "L7"}, {"name": "L8"}, {"name": "L9"}]},
  {"name": "UI", "children": [
    {"name": "HUD", "components": [{"type": "CanvasGroup"}], "children": [
      {"name": "SkipCutscene", "components": [{"type": "Image"}, {"type": "Button"}]},
      {"name": "Skip", "components": [{"type": "Image"}, {"type": "Button"}]},
      {"name": "Action", "active": false, "components": [{"type": "Image"}, {"type": "Button"}]},
      {"name": "Door", "active": false, "components": [{"type": "Image"}, {"type": "Button"}]},
      {"name": "Audio", "components": [{"type": "Image"}, {"type": "Button"}]},
      {"name": "Attack", "components": [{"type": "Image"}, {"type": "Button"}]},
      {"name": "Earnings", "components": [{"type": "Text"}]},
      {"name": "PlayerControls"},
      {"name": "CarControls", "active": false}]},
    {"name": "TaskPanel", "active": false, "children": [{"name": "Text", "components": [{"type": "Text"}]}]},
    {"name": "PausePanel", "active": false},
    {"name": "SkipPanel", "active": false},
    {"name": "WinPanel", "active": false},
    {"name": "FailPanel", "active": false},
    {"name": "Loading", "active": false},
    {"name": "Fade", "active": false},
    {"name": "ObjectivePanel", "components": [{"type": "Animator", "runtimeAnimatorController": "animators/ObjectivePanel.json"}],
     "children": [{"name": "Window"}]},
    {"name": "DialoguePanel", "components": [{"type": "Animator", "runtimeAnimatorController": "animators/DialoguePanel.json"}],
     "children": [{"name": "Window"}, {"name": "Line", "components": [{"type": "Text"}]}]}]},
  {"name": "Music", "prefab": "prefabs/MusicPlayer.json"}]})";

// A test first calls StartLevel or StartFresh, and may call one again for another run, since both
// begin from an empty engine.
class LevelFixture : public AdsFixture {
 protected:
  void SetUp() override {
    AdsFixture::SetUp();
    WriteScene("Boot", kLevelBootScene);
    // The same text goes under two names: BootAndPlay loads "GamePlay", and "Level" is there for a
    // test that loads a scene by that name.
    WriteScene("Level", LevelScene());
    WriteScene("GamePlay", LevelScene());
    // One bare object is enough for a change to the menu to have somewhere to land.
    WriteScene("MainMenu", R"({"objects": [{"name": "Menu"}]})");
  }

  // The count of three has to agree with the paths P0 to P2 that the head gives to "Players".
  static std::string LevelScene() {
    std::string players;
    for (int i = 0; i < 3; ++i) {
      // A fresh copy for each number, because the replacement edits the text in place and the
      // template must keep its mark.
      std::string model = kPlayerModel;
      // Searches from the start again after each replacement until no mark is left, which ends
      // because a number never contains the mark. The 3 passed to replace is the length of "%N%":
      // for i = 1 the name "P%N%" becomes "P1".
      for (size_t at = model.find("%N%"); at != std::string::npos; at = model.find("%N%"))
        model.replace(at, 3, std::to_string(i));
      // The comma goes in front of a model, and the first gets none, so the list has no trailing
      // comma, which JSON does not allow.
      players += (i ? "," : "") + model;
    }
    return std::string(kLevelSceneHead) + players + kLevelSceneTail;
  }

  /// Boots (adverts ready, analytics started), stores the saved values, then loads the gameplay
  /// scene and runs its first frame.
  void StartLevel(int level, int unlocked = 0, int character = 0,
                  const std::string& boot = "Boot") {
    // The order matters: the values belong to the new run, and they must be stored before a scene
    // loads, because components read them as they start.
    StartEmpty();
    PlayerPrefs::SetInt("CurrentLevel", level);
    PlayerPrefs::SetInt("UnlockedLevel", unlocked);
    PlayerPrefs::SetInt("CurrentCharacter", character);
    BootAndPlay(boot);
  }
  /// The same on a fresh install: nothing saved yet.
  void StartFresh() {
    // Leaves the keys missing, which is not the same as storing 0: a missing "Cash" reads as 500,
    // a stored 0 as 0.
    StartEmpty();
    BootAndPlay("Boot");
  }
  // Expects an empty engine from the caller. A failed ASSERT returns from this function alone, so
  // the test that called it goes on to its next line.
  void BootAndPlay(const std::string& boot) {
    Debug::Clear();  // each run's log lines (adverts are counted from them) stand alone
    ASSERT_TRUE(engine_->Scenes().LoadNow(boot));
    // Half a second of frames gives the adverts time to get ready and analytics time to start
    // before the level needs them.
    Run(0.5);
    ASSERT_TRUE(engine_->Scenes().LoadNow("GamePlay"));
    Frame();
    // Gm() dereferences the instance without a check, so a level scene that registered no manager
    // is reported here.
    ASSERT_TRUE(GameManager::Instance) << "no level manager registered";
  }

  static GameManager& Gm() { return *GameManager::Instance; }
  // Reads the store by key and not through the game's accessors, so a test sees what was really
  // saved. The fallbacks in these three readers apply to a missing key, and the 500 for cash must
  // stay equal to the game's own default.
  static int Level() { return PlayerPrefs::GetInt("CurrentLevel", 0); }
  static int Unlocked() { return PlayerPrefs::GetInt("UnlockedLevel", 0); }
  static int Cash() { return PlayerPrefs::GetInt("Cash", 500); }
  // Keeps only the names, in the service's order, so a test can compare a run with one plain list.
  static std::vector<std::string> Events() {
    std::vector<std::string> names;
    for (const auto& e : AnalyticsService::Events()) names.push_back(e.name);
    return names;
  }
  bool Active(const std::string& path) { return Find(path).activeSelf(); }
};

}  // namespace cp::test
