// The game's own gameplay scene: what it holds, the order in which its components are created,
// each level's opening, and whole levels played through a waypoint to the win panel and through
// a timer to the fail panel.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "action/BombDiffuse.h"
#include "core/GameManager.h"
#include "core/LevelFixture.h"
#include "core/SaveManager.h"
#include "mission/ActivityManager.h"
#include "mission/Cutscene.h"
#include "mission/DialogueManager.h"
#include "mission/TimelineManager.h"
#include "platform/animation/Animator.h"
#include "platform/animation/PlayableDirector.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SilentAudioBackend.h"
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/device/MoveInput.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace cp {
namespace {

using nlohmann::json;

// The opening cutscene of each level, by level index.
constexpr Cutscene kOpening[] = {
    Cutscene::Level1StartingTimeLine, Cutscene::Level2StartingTimeLine,
    Cutscene::Level3StartingTimeLine, Cutscene::Level4StartingTimeLine,
    Cutscene::Level5StartingTimeLine, Cutscene::Level6StartingTimeLine,
    Cutscene::Level7StartingTimeLine, Cutscene::Level8StartingTimeLine,
    Cutscene::Level9StartingTimeLine, Cutscene::Level10StartingTimeLine};

class GamePlaySceneTest : public test::LevelFixture {
 protected:
  void SetUp() override {
    LevelFixture::SetUp();
    UseGamePlay();
  }
  void TearDown() override {
    MoveInput::Reset();
    LevelFixture::TearDown();
  }

  /// Writes the game's own gameplay scene for this test, after `edit` has changed it.
  void UseGamePlay(const std::function<void(json&)>& edit = nullptr) {
    std::ifstream in(std::filesystem::path(CHECKPOINT_SOURCE_ASSETS) / "scenes" / "GamePlay.json");
    json scene = json::parse(in);
    if (edit) edit(scene);
    WriteScene("GamePlay", scene.dump(1));
  }
  static json& TopLevel(json& scene, const std::string& name) {
    for (json& o : scene["objects"])
      if (o["name"] == name) return o;
    throw std::runtime_error("no top-level object " + name);
  }
  /// Adds `object` under the activity of level index `level`.
  static void AddToLevel(json& scene, int level, json object) {
    json& activity = TopLevel(scene, "Activities")["children"][level];
    activity["children"].push_back(std::move(object));
  }

  bool Click(const std::string& path) { return Get<Button>(path).Click(); }
  // Whether a source started `clip` (the tests run on the silent backend, which records it).
  bool Played(const std::string& clip) {
    const auto& events = static_cast<SilentAudioBackend&>(engine_->Audio()).Events();
    return std::any_of(events.begin(), events.end(),
                       [&](const auto& e) { return e.what == "play" && e.clip == clip; });
  }
  CanvasGroup& Hud() { return Get<CanvasGroup>("UI/HUD"); }
  PlayableDirector& Director() { return Get<PlayableDirector>("Director"); }
  /// The length of the game's cutscene `id`, as its timeline asset gives it.
  static double OpeningSeconds(const std::string& id) {
    std::ifstream file(std::string(CHECKPOINT_SOURCE_ASSETS) + "/timelines/" + id + ".json");
    return json::parse(file).at("duration").get<double>();
  }
  /// Seconds of the playing cutscene still to come (each level's opening has its own length).
  double OpeningLeft() { return Director().duration() - Director().time(); }
  /// Lets the activity open the task panel, closes it, and plays the opening cutscene out.
  void PlayOpening() {
    Run(0.5);
    ASSERT_TRUE(Active("UI/TaskPanel"));
    ASSERT_TRUE(Click("UI/TaskPanel/Window/Ok"));
    Run(OpeningLeft() + kStep);
    ASSERT_TRUE(Gm().player->activeSelf()) << "still in the cutscene";
  }
  /// Walks the player forward (away from the camera) until `done` or `seconds` have passed.
  void WalkForwardUntil(const std::function<bool()>& done, double seconds) {
    MoveInput::SetKey("W", true);
    for (int i = 0; i < static_cast<int>(seconds / kStep) && !done(); ++i) Frame();
    MoveInput::SetKey("W", false);
  }
  static int AdvertRequests() { return VideoRequests() + InterstitialAdNetwork::ShownCount(); }
};

TEST_F(GamePlaySceneTest, TheSceneHoldsEveryCutsceneLevelTaskPlayerAndDog) {
  StartLevel(0);
  const TimelineManager& cutscenes = *TimelineManager::Instance();
  ASSERT_EQ(cutscenes.Custscens.size(), static_cast<size_t>(kCutsceneCount));
  for (int i = 0; i < kCutsceneCount; ++i)
    EXPECT_EQ(cutscenes.Custscens[i]->path,
              "timelines/" + std::string(CutsceneName(static_cast<Cutscene>(i))) + ".json")
        << "cutscene " << i;
  const ActivityManager& activities = *ActivityManager::Instance();
  ASSERT_EQ(activities.Activity.size(), 10u);
  for (int i = 0; i < 10; ++i)
    EXPECT_EQ(activities.Activity[i]->name, "Level" + std::to_string(i + 1));
  ASSERT_EQ(Gm().LevelTasks.size(), 10u);
  for (const std::string& task : Gm().LevelTasks) EXPECT_FALSE(task.empty());
  // Gangster mode starts with character 0, police mode with 3.
  EXPECT_GE(Gm().Players.size(), 4u);
  EXPECT_EQ(Gm().Dogs->childCount(), 3);
  for (GameObject* panel :
       {Gm().TaskPanel.Get(), Gm().LevelFailPanel.Get(), Gm().LevelCompletePanel.Get(),
        Gm().PausePanel.Get(), Gm().loading.Get(), Gm().skipPanel.Get(), Gm().Fade.Get()}) {
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->activeSelf()) << panel->Path();
  }
  EXPECT_NE(Gm().ObjectivePanel->GetComponent<Animator>(), nullptr);
  EXPECT_TRUE(DialogueManager::Instance);
  EXPECT_FALSE(Debug::ContainsFragment("Fault: "));
}

TEST_F(GamePlaySceneTest,
       SharedManagersAreCreatedBeforeTheLevelManagerWhateverTheirPlaceInTheFile) {
  StartEmpty();
  const TypeRegistry& types = engine_->Registry();
  for (const char* early : {"TimelineManager", "DialogueManager", "ActivityManager", "SaveManager",
                            "soundHandler", "Adds"})
    EXPECT_LT(types.Find(early)->creationOrder, types.Find("GameManager")->creationOrder) << early;
  EXPECT_LT(types.Find("GameManager")->creationOrder, types.Find("Activity")->creationOrder);

  for (bool levelManagerFirst : {false, true}) {
    SCOPED_TRACE(levelManagerFirst ? "level manager listed first" : "as shipped");
    UseGamePlay([&](json& scene) {
      json& components = TopLevel(scene, "Managers")["components"];
      if (levelManagerFirst) std::reverse(components.begin(), components.end());
    });
    StartEmpty();
    PlayerPrefs::SetInt("CurrentLevel", 4);
    PlayerPrefs::SetInt("CurrentCharacter", 3);
    ASSERT_TRUE(engine_->Scenes().LoadNow("GamePlay"));
    // Creation only, no frame yet: the level manager found the cutscene player registered...
    ASSERT_TRUE(GameManager::Instance);
    ASSERT_TRUE(TimelineManager::Instance());
    EXPECT_EQ(TimelineManager::Instance()->Player.Get(), Gm().Players[3].Get());
    EXPECT_TRUE(ActivityManager::Instance());
    EXPECT_TRUE(SaveManager::Instance());
    EXPECT_TRUE(DialogueManager::Instance);
    EXPECT_TRUE(Active("ENV"));
    // ...and every activity switched itself off before any first-frame work.
    for (int i = 1; i <= 10; ++i) EXPECT_FALSE(Active("Activities/Level" + std::to_string(i)));
    Frame();
    for (int i = 1; i <= 10; ++i)
      EXPECT_EQ(Active("Activities/Level" + std::to_string(i)), i == 5) << "Level" << i;
    EXPECT_TRUE(Gm().Players[3]->activeSelf());
  }
}

TEST_F(GamePlaySceneTest, EachLevelOpensItsTaskPanelAndPlaysItsOpeningCutscene) {
  constexpr int kExerciseFirst = 5;
  for (int level = 0; level < 10; ++level) {
    SCOPED_TRACE(level);
    StartLevel(level, level);
    Run(0.5);
    ASSERT_TRUE(Active("UI/TaskPanel"));
    EXPECT_EQ(Gm().LevelTaskText->text, Gm().LevelTasks[level]);
    EXPECT_EQ(Time::timeScale(), 0);
    if (level == kExerciseFirst) {
      // The hangar's day starts with the morning exercise at home; its opening cutscene plays
      // when the shift begins (the hangar walkthroughs follow it).
      EXPECT_TRUE(Active("UI/ExerciseUI"));
      EXPECT_FALSE(Director().IsPlaying());
      continue;
    }
    // Cutscene mode, the level's opening timeline waiting for the task to be read.
    ASSERT_TRUE(Director().IsPlaying());
    EXPECT_EQ(Director().playableAsset->path,
              "timelines/" + std::string(CutsceneName(kOpening[level])) + ".json");
    EXPECT_EQ(Hud().alpha, 0);
    EXPECT_FALSE(Gm().player->activeSelf());
    EXPECT_TRUE(Active("CutsceneCamera"));
    const double held = Director().time();  // at most the frame in which it started
    Run(1.0);
    EXPECT_EQ(Director().time(), held);

    ASSERT_TRUE(Click("UI/TaskPanel/Window/Ok"));
    EXPECT_FALSE(Active("UI/TaskPanel"));
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_EQ(DialogueManager::Instance->Dialogue->text, Gm().LevelTasks[level]);
    Run(OpeningLeft() + kStep);
    EXPECT_FALSE(Director().IsPlaying());
    EXPECT_EQ(Hud().alpha, 1);
    EXPECT_TRUE(Gm().player->activeSelf());
    EXPECT_FALSE(Active("CutsceneCamera"));
  }
  EXPECT_FALSE(Debug::ContainsFragment("Fault: "));
}

TEST_F(GamePlaySceneTest, TheBombsWiresOnTheBenchStandInTheOrderAndColoursOfTheirCutButtons) {
  // Wire i is cut by button i: seen through the bomb camera, the wires stand left to right as
  // the buttons do, and both halves of each wire are the colour of its button.
  StartLevel(4, 4);
  const BombDiffuse& bomb = Get<BombDiffuse>("BombStage/Defusal");
  const Camera& camera = Get<Camera>("BombStage/Defusal/BombCamera");
  ASSERT_EQ(bomb.Buttons.size(), 4u);
  ASSERT_EQ(bomb.UIButtons.size(), 4u);
  std::vector<std::pair<float, int>> wires, buttons;
  for (int i = 0; i < 4; ++i) {
    GameObject& wire = *bomb.Buttons[static_cast<size_t>(i)];
    Button& button = *bomb.UIButtons[static_cast<size_t>(i)];
    SCOPED_TRACE(wire.Path());
    const Color want = button.GetComponent<Image>()->color;
    for (const char* half : {"Strand", "End"}) {
      const GameObject* part = wire.FindChild(half);
      ASSERT_NE(part, nullptr) << half;
      const MeshRenderer* renderer = part->GetComponent<MeshRenderer>();
      ASSERT_TRUE(renderer && renderer->sharedMaterial()) << half;
      const Color got = renderer->sharedMaterial()->color;
      EXPECT_NEAR(got.r, want.r, 0.1f) << half;
      EXPECT_NEAR(got.g, want.g, 0.1f) << half;
      EXPECT_NEAR(got.b, want.b, 0.1f) << half;
    }
    wires.emplace_back(camera.WorldToScreenPoint(wire.transform().position()).x, i);
    buttons.emplace_back(button.GetComponent<RectTransform>()->anchoredPosition().x, i);
  }
  std::sort(wires.begin(), wires.end());
  std::sort(buttons.begin(), buttons.end());
  for (size_t k = 0; k < 4; ++k) EXPECT_EQ(wires[k].second, buttons[k].second) << "place " << k;
  EXPECT_FALSE(Debug::ContainsFragment("Fault: "));
}

TEST_F(GamePlaySceneTest, TheFollowCameraKeepsThePlayerCloseAndStaysOutOfTheWalls) {
  // The built levels that walk (the bag check is seen through its cutscene and item views):
  // up to the back wall, the view turned round so that the wall is behind the camera, along it
  // to a side wall, and back across the hall. A move is a key held or a drag across the free
  // middle of the screen (720 pixels: half a turn).
  struct Move {
    const char* key;
    float drag;
    double seconds;
  } moves[] = {{"W", 0, 5}, {nullptr, 720, 0.5}, {"D", 0, 5}, {"S", 0, 3}, {"W", 0, 6}};
  for (int level : {1, 4}) {
    SCOPED_TRACE(level);
    StartLevel(level, level);
    PlayOpening();
    const Camera* rig = Find("CameraRig").GetComponent<Camera>();
    ASSERT_NE(rig, nullptr);
    PhysicsWorld& physics = Engine::Current().Service<PhysicsWorld>();
    std::vector<Collider*> statics = physics.StaticColliders();
    std::sort(statics.begin(), statics.end());
    int seen = 0;
    float nearest = 10;
    for (const Move& move : moves) {
      const Vec2 from{640, 500};
      const int frames = static_cast<int>(move.seconds / kStep);
      if (move.key) MoveInput::SetKey(move.key, true);
      if (move.drag != 0) EventSystem::Current().PointerDown(1, from);
      for (int i = 1; i <= frames; ++i) {
        if (move.drag != 0)
          EventSystem::Current().PointerMove(1, from + Vec2{move.drag * i / frames, 0});
        Frame();
        const std::vector<Camera*> shown = Camera::allCameras();
        if (shown.empty() || shown.back() != rig || !Gm().player->activeInHierarchy()) continue;
        ++seen;
        const Vec3 view = rig->transform().position();
        const Vec3 head = Gm().player->transform().position() + Vec3{0, 1.6f, 0};
        nearest = std::min(nearest, (view - head).Magnitude());
        // 3.5 m behind, and the follow lags a little behind a walking player.
        ASSERT_LT((view - head).Magnitude(), 4.0f) << "the player stays large on screen";
        for (Collider* c : physics.OverlapSphere(view, 0.25f))
          ASSERT_FALSE(std::binary_search(statics.begin(), statics.end(), c))
              << "the camera is inside " << c->gameObject().Path();
      }
      if (move.key) MoveInput::SetKey(move.key, false);
      if (move.drag != 0) EventSystem::Current().PointerUp(1, from + Vec2{move.drag, 0});
    }
    EXPECT_GT(seen, 0) << "the follow camera was in charge while walking";
    EXPECT_LT(nearest, 2.0f) << "a wall pulled the camera in";
  }
  EXPECT_FALSE(Debug::ContainsFragment("Fault: "));
}

TEST_F(GamePlaySceneTest, SkippingTheOpeningCutsceneEndsItAFewFramesLater) {
  StartLevel(2, 2);
  Run(0.5);
  Click("UI/TaskPanel/Window/Ok");
  Run(1.0);
  ASSERT_FALSE(Gm().player->activeSelf());
  ASSERT_TRUE(Click("UI/CutsceneUI/SkipCutscene"));
  Run(0.125);
  EXPECT_TRUE(Gm().player->activeSelf());
  EXPECT_FALSE(Active("UI/CutsceneUI"));
}

TEST_F(GamePlaySceneTest, HudButtonsReachTheLevelManager) {
  StartLevel(4, 4);
  PlayOpening();
  const struct {
    const char* button;
    const char* panel;
    bool shown;
    float timeScale;
  } presses[] = {
      {"UI/HUD/Pause", "UI/PausePanel", true, 0},
      {"UI/PausePanel/Window/Resume", "UI/PausePanel", false, 1},
      {"UI/HUD/Skip", "UI/SkipPanel", true, 0.001f},
      {"UI/SkipPanel/Window/No", "UI/SkipPanel", false, 1},
  };
  for (const auto& p : presses) {
    SCOPED_TRACE(p.button);
    ASSERT_TRUE(Click(p.button));
    EXPECT_EQ(Active(p.panel), p.shown);
    EXPECT_FLOAT_EQ(Time::timeScale(), p.timeScale);
  }
  ASSERT_TRUE(Click("UI/HUD/Info"));
  Run(0.5);
  EXPECT_TRUE(Get<Animator>("UI/ObjectivePanel").GetBool("Open"));
  ASSERT_TRUE(Click("UI/ObjectivePanel/Window/Close"));
  EXPECT_FALSE(Get<Animator>("UI/ObjectivePanel").GetBool("Open"));
  ASSERT_TRUE(Click("UI/HUD/Audio"));
  EXPECT_EQ(PlayerPrefs::GetInt("soundpref", 0), 1);
}

// A waypoint a few steps in front of the player that completes the level.
json Waypoint() {
  return json::parse(R"({"name": "Waypoint", "position": [0, 1, -3], "components": [
    {"type": "BoxCollider", "isTrigger": true},
    {"type": "WaitTrigger", "TriggerEvents": [
      {"target": "Activities/Level2", "call": "Activity.ActivityComplete"},
      {"target": "Managers", "call": "GameManager.ActivityCompleted", "arg": 1.0}]}]})");
}

TEST_F(GamePlaySceneTest, ALevelPlayedThroughAWaypointToTheWinPanelAndOn) {
  UseGamePlay([](json& scene) { AddToLevel(scene, 1, Waypoint()); });
  StartLevel(1, 1);
  PlayOpening();
  EXPECT_EQ(Cash(), 500);
  WalkForwardUntil([&] { return Cash() != 500; }, 4.0);
  // The activity's reward and the level manager's, at once.
  EXPECT_EQ(Cash(), 2000);
  EXPECT_FALSE(Active("UI/LevelCompletePanel"));
  EXPECT_FALSE(Played("sounds/music_win.ogg"));
  Run(1.0);
  EXPECT_TRUE(Active("UI/LevelCompletePanel"));
  EXPECT_TRUE(Played("sounds/music_win.ogg")) << "the panel plays the win sting";
  EXPECT_EQ(Time::timeScale(), 0);
  EXPECT_EQ(Unlocked(), 2);
  EXPECT_EQ(Level(), 1);
  EXPECT_EQ(Events(), (std::vector<std::string>{"GamePlay1", "LevelComplete1"}));
  EXPECT_EQ(AdvertRequests(), 1);

  ASSERT_TRUE(Click("UI/LevelCompletePanel/Window/Next"));
  EXPECT_EQ(Level(), 2);
  EXPECT_TRUE(Active("UI/Loading"));
  Run(3.0 + 2 * kStep);
  EXPECT_EQ(sceneChanges_.back(), "GamePlay");
  EXPECT_TRUE(Active("Activities/Level3"));
  EXPECT_EQ(Events().back(), "GamePlay2");
  EXPECT_EQ(Cash(), 2000);
}

TEST_F(GamePlaySceneTest, ALevelPlayedThroughATimerToTheFailPanelAndRestarted) {
  // 5.5 s are left once the task delay (0.5 s) and the level's opening cutscene are over.
  const double levelTime = 6.0 + OpeningSeconds("Level3StartingTimeLine");
  UseGamePlay([&](json& scene) {
    json timer = json::parse(R"({"name": "Timer", "components": [
      {"type": "Text"}, {"type": "MyTimer", "timerText": "Activities/Level3/Timer"}]})");
    timer["components"][1]["levelTime"] = levelTime;
    AddToLevel(scene, 2, std::move(timer));
  });
  StartLevel(2, 5);
  PlayOpening();  // the limit counts from the level's start, paused while the task is shown
  Run(5.0);       // about 5.5 s are left after the opening
  EXPECT_FALSE(Active("UI/LevelFailPanel"));
  EXPECT_FALSE(Played("sounds/music_fail.ogg"));
  Run(1.0);
  EXPECT_TRUE(Active("UI/LevelFailPanel"));
  EXPECT_TRUE(Played("sounds/music_fail.ogg")) << "the panel plays the fail sting";
  EXPECT_EQ(Time::timeScale(), 0);
  EXPECT_FLOAT_EQ(AudioListener::volume(), 0);
  EXPECT_EQ(Events(), (std::vector<std::string>{"GamePlay2", "LevelFailed2"}));
  EXPECT_EQ(AdvertRequests(), 1);
  EXPECT_EQ(Cash(), 500);
  EXPECT_EQ(Unlocked(), 5);

  ASSERT_TRUE(Click("UI/LevelFailPanel/Window/Restart"));
  EXPECT_EQ(Time::timeScale(), 1);
  EXPECT_FLOAT_EQ(AudioListener::volume(), 1);
  Run(3.0 + 2 * kStep);
  EXPECT_EQ(sceneChanges_.back(), "GamePlay");
  EXPECT_EQ(Level(), 2);
  EXPECT_TRUE(Active("Activities/Level3"));
  EXPECT_FALSE(Active("UI/LevelFailPanel"));
}

TEST_F(GamePlaySceneTest, ATimerRunningOutWhileTheNextLevelLoadsShowsNoFailPanel) {
  UseGamePlay([](json& scene) {
    AddToLevel(scene, 1, Waypoint());
    AddToLevel(scene, 1, json::parse(R"({"name": "Timer", "components": [
      {"type": "Text"}, {"type": "MyTimer", "timerText": "Activities/Level2/Timer", "levelTime": 7}]})"));
  });
  StartLevel(1, 1);
  PlayOpening();  // about 2.5 s of the limit left
  Gm().player->transform().SetPosition({0, 0, -3});
  Run(1.0 + 2 * kStep);
  ASSERT_TRUE(Active("UI/LevelCompletePanel"));
  ASSERT_TRUE(Click("UI/LevelCompletePanel/Window/Next"));
  Run(3.0 + 2 * kStep);
  EXPECT_TRUE(Debug::Contains("GameOver ignored: the next scene is already loading"));
  EXPECT_EQ(sceneChanges_.back(), "GamePlay");
  EXPECT_TRUE(Active("Activities/Level3"));
  EXPECT_FALSE(Active("UI/LevelFailPanel"));
  EXPECT_EQ(Events(), (std::vector<std::string>{"GamePlay1", "LevelComplete1", "GamePlay2"}));
}

}  // namespace
}  // namespace cp
