/*
 * Runs the level manager inside a booted game and checks what it leaves behind in the preference
 * store, the scene, the log, and the advert and analytics records. Most tests start a level from
 * chosen saved values, call the manager directly, then step frames until a delay or a scene load
 * is due. Time is counted in fixed steps, so tests stop one step before an event and check again
 * one frame later. A load replaces the manager, and tests that go through one must fetch it and
 * the scene's objects again afterwards.
 */
#include "core/GameManager.h"

#include <array>
#include <cmath>
#include <filesystem>
#include <functional>
#include <set>

#include "core/LevelFixture.h"
#include "core/PlayerPrefsManager.h"
#include "core/soundHandler.h"
#include "mission/DialogueManager.h"
#include "mission/TimelineManager.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SilentAudioBackend.h"
#include "platform/core/AudioBackend.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/storage/PrefStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace cp {
namespace {

class GameManagerTest : public test::LevelFixture {
 protected:
  // Each of the two extra boot scenes leaves out one service and keeps the other and the music
  // player, so a fault in a guarded call can only come from the service that is absent. They take
  // effect only in tests that pass their name to StartLevel.
  void SetUp() override {
    LevelFixture::SetUp();
    // Boots without one of the parts the guarded calls need.
    WriteScene("BootNoAds", R"({"objects": [
      {"name": "Analytics", "components": [{"type": "Analytics"}]},
      {"name": "Music", "prefab": "prefabs/MusicPlayer.json"}]})");
    WriteScene("BootNoAnalytics", R"({"objects": [
      {"name": "Ads", "components": [{"type": "Adds"}, {"type": "PeloraAds"}, {"type": "VidoraAds"}]},
      {"name": "Music", "prefab": "prefabs/MusicPlayer.json"}]})");
  }
  /// Every advert request that reached a network (video, shown or not; interstitial shown).
  static int AdvertRequests() { return VideoRequests() + InterstitialAdNetwork::ShownCount(); }
  // The cast is unchecked: it holds only while the fixture's engine is built with the silent
  // backend.
  const SilentAudioBackend& Audio() { return static_cast<SilentAudioBackend&>(engine_->Audio()); }
  /// Fixes the level chosen after the last level; checks that the range asked for is 0..9.
  void FixRandom(int value) {
    // The upper bound is exclusive, so 0 and 10 mean levels 0 to 9. `value` is captured by copy
    // because the manager keeps the function after this helper returns. The checks inside run only
    // when a level is actually drawn.
    Gm().SetRandomSource([value](int min, int max) {
      EXPECT_EQ(min, 0);
      EXPECT_EQ(max, 10);
      return value;
    });
  }
};

TEST_F(GameManagerTest, CreationAndFirstFrameStartTheSavedLevelWithTheSavedCharacter) {
  StartLevel(3, 3, 2);
  EXPECT_TRUE(Active("ENV"));
  EXPECT_EQ(Gm().player.Get(), &Find("Players/P2"));
  // The cutscene player must hold the same object as the manager; otherwise the timelines would
  // move one model while the level plays with another.
  EXPECT_EQ(TimelineManager::Instance()->Player.Get(), &Find("Players/P2"));
  // The cutscene player's play mode switches the chosen model on; the others stay off.
  EXPECT_TRUE(Active("Players/P2"));
  EXPECT_FALSE(Active("Players/P0"));
  EXPECT_FALSE(Active("Players/P1"));
  for (int i = 0; i < 10; ++i)
    EXPECT_EQ(Active("Activities/L" + std::to_string(i)), i == 3) << "activity " << i;
  EXPECT_EQ(Events(), std::vector<std::string>{"GamePlay3"});
  const soundHandler& music = *soundHandler::instSound;
  EXPECT_EQ(music.bgAudio->clip->path, "sounds/music_gameplay_calm.ogg");
  EXPECT_TRUE(music.bgAudio->isPlaying());
  EXPECT_EQ(Get<Image>("UI/HUD/Audio").sprite->path, "sprites/audio_on.png");
  EXPECT_TRUE(Active("UI/HUD/Skip"));
}

TEST_F(GameManagerTest, TheSkipButtonIsHiddenOnlyInTheLastLevel) {
  const struct {
    // Index 9 is the tenth and last level. 10 and -1 lie outside the list and play level 0, so
    // their button stays.
    int stored;
    bool shown;
  } cases[] = {{0, true}, {8, true}, {9, false}, {10, true}, {-1, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    StartLevel(c.stored, 9);
    EXPECT_EQ(Active("UI/HUD/Skip"), c.shown);
  }
}

TEST_F(GameManagerTest, ASavedCharacterOutsideThePlayersListSpawnsPlayerZero) {
  StartLevel(0, 0, 99);
  EXPECT_EQ(Gm().player.Get(), &Find("Players/P0"));
  EXPECT_TRUE(Active("Players/P0"));
  EXPECT_TRUE(Debug::Contains("Character index 99 is outside 0..2; using index 0"));
  EXPECT_EQ(PlayerPrefs::GetInt("CurrentCharacter", 0), 99);  // the menus repair the choice
}

// Progression counts from the level that was played, not from the stored number: 10 and -2 both
// play level 0, so Next stores 1 and not 11 or -1.
TEST_F(GameManagerTest, AStoredLevelOutsideTheTenPlaysLevelZeroAndNextStoresOne) {
  for (int stored : {10, -2}) {
    SCOPED_TRACE(stored);
    StartLevel(stored, 4);
    EXPECT_TRUE(Active("Activities/L0"));
    EXPECT_EQ(Events(), std::vector<std::string>{"GamePlay0"});
    Gm().LevelTask();
    EXPECT_EQ(Get<Text>("UI/TaskPanel/Text").text, "Task 0");
    EXPECT_EQ(Level(), stored);  // only the progression rewrites the store
    Gm().Next();
    EXPECT_EQ(Level(), 1);
    // The reloaded scene's managers register anew and start level index 1.
    Run(3.0 + 2 * kStep);
    // Everything below goes through the new scene's manager, so the test stops here if none has
    // registered.
    ASSERT_TRUE(GameManager::Instance);
    EXPECT_TRUE(Active("Activities/L1"));
    EXPECT_FALSE(Active("Activities/L0"));
  }
}

// The rows show these rules. A win keeps the level and raises U only when the level equals U, up
// to 9: (5, 5) gives U 6, (3, 5) leaves it at 5. Next moves one level on and leaves U alone. Skip
// also moves on and adds one to a U below 9, so (2, 5) becomes (3, 6), while an edited 15 stays
// 15. At level 9 a new level is drawn only when U is 9; with a lower U nothing changes.
TEST_F(GameManagerTest, LevelProgressionTable) {
  enum class Op { Win, Next, Skip, Restart };
  const struct Case {
    const char* name;
    Op op;
    int level, unlocked, random;  // random: the fixed choice after the last level (-1: none)
    int newLevel, newUnlocked;
  } cases[] = {
      {"win at the highest unlocked level", Op::Win, 5, 5, -1, 5, 6},
      {"win of a fresh install's first level", Op::Win, 0, 0, -1, 0, 1},
      {"win of a replayed level below U", Op::Win, 3, 5, -1, 3, 5},
      {"win of the last level", Op::Win, 9, 9, -1, 9, 9},
      {"next within the levels", Op::Next, 0, 0, -1, 1, 0},
      {"next to the last level", Op::Next, 8, 8, -1, 9, 8},
      {"next after the last level picks 9 again", Op::Next, 9, 9, 9, 9, 9},
      {"next after the last level picks 0", Op::Next, 9, 9, 0, 0, 9},
      {"next after the last level picks 4", Op::Next, 9, 9, 4, 4, 9},
      {"next at the last level with U below it", Op::Next, 9, 5, 2, 9, 5},
      {"skip below U raises U", Op::Skip, 2, 5, -1, 3, 6},
      {"skip to the last level", Op::Skip, 8, 8, -1, 9, 9},
      {"skip with every level unlocked", Op::Skip, 4, 9, -1, 5, 9},
      {"skip after the last level", Op::Skip, 9, 9, 3, 3, 9},
      {"skip at the last level with U below it", Op::Skip, 9, 4, 1, 9, 4},
      {"skip with an edited U past the levels", Op::Skip, 0, 15, -1, 0, 15},
      {"restart", Op::Restart, 4, 6, -1, 4, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartLevel(c.level, c.unlocked);
    // Set after StartLevel, because the source belongs to the manager of the level just started.
    // Two rows fix a value but expect the level to stay 9: there a draw would show up as a 2 or a
    // 1.
    if (c.random >= 0) FixRandom(c.random);
    switch (c.op) {
      case Op::Win:
        Gm().ActivityCompleted(0);
        // Even with a delay of 0 the win panel comes with the next frame, not inside the call.
        Frame();
        EXPECT_TRUE(Active("UI/WinPanel"));
        break;
      case Op::Next:
        Gm().Next();
        break;
      case Op::Skip:
        Gm().LevelSkip();
        break;
      case Op::Restart:
        Gm().Restart();
        break;
    }
    EXPECT_EQ(Level(), c.newLevel);
    EXPECT_EQ(Unlocked(), c.newUnlocked);
    // A win waits for the player's choice on its panel; the other three operations start loading a
    // scene at once.
    EXPECT_EQ(Gm().LoadStarted(), c.op != Op::Win);
  }
}

// With ten equal chances, one level stays out of 300 draws with probability 0.9^300, about 2 in
// 10^14, so a level absent from the set points to the range and not to bad luck.
TEST_F(GameManagerTest, TheChoiceAfterTheLastLevelIsUniformOverAllTenLevels) {
  StartLevel(9, 9);
  std::set<int> seen;
  for (int i = 0; i < 300; ++i) {
    // Next has just stored the level it drew. Without this reset the following round would step on
    // from that level, say from 4 to 5, instead of drawing again.
    PlayerPrefs::SetInt("CurrentLevel", 9);
    Gm().Next();
    seen.insert(Level());
  }
  EXPECT_EQ(seen, (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

TEST_F(GameManagerTest, TimeScaleVolumeAndPanelsAfterEachOperation) {
  // No operation sets 0.5, so finding it afterwards proves that the value was left alone. Starting
  // from 1 could not tell "set to 1" from "not touched".
  constexpr float kUnchanged = 0.5f;
  const struct Case {
    const char* name;
    std::function<void(GameManager&)> op;
    // Operations that hide a panel need it visible first, or the check that it is hidden would
    // pass without them doing anything.
    const char* shownBefore;  // a panel switched on before the operation, or nullptr
    // The skip panel slows time to 0.001 instead of stopping it as the pause does. EXPECT_FLOAT_EQ
    // allows only a few units in the last place, so it still tells 0.001 from 0.
    float timeScale, volume;
    const char* panel;
    bool panelActive;
  } cases[] = {
      {"LevelTask", &GameManager::LevelTask, nullptr, 0, kUnchanged, "UI/TaskPanel", true},
      {"HideLevelTask", &GameManager::HideLevelTask, "UI/TaskPanel", 1, kUnchanged, "UI/TaskPanel",
       false},
      {"Pause", &GameManager::Pause, nullptr, 0, 0, "UI/PausePanel", true},
      {"Resume", &GameManager::Resume, "UI/PausePanel", 1, 1, "UI/PausePanel", false},
      {"SkipOpen", &GameManager::SkipOpen, nullptr, 0.001f, 0, "UI/SkipPanel", true},
      {"SkipClose", &GameManager::SkipClose, "UI/SkipPanel", 1, 1, "UI/SkipPanel", false},
      {"GameOver", &GameManager::GameOver, nullptr, 0, 0, "UI/FailPanel", true},
      {"Next", &GameManager::Next, nullptr, 1, 1, "UI/Loading", true},
      {"Restart", &GameManager::Restart, nullptr, 1, 1, "UI/Loading", true},
      {"Menu", &GameManager::Menu, nullptr, 1, 1, "UI/Loading", true},
      {"LevelSkip", &GameManager::LevelSkip, nullptr, 1, 1, "UI/Loading", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartLevel(4, 4);
    if (c.shownBefore) Find(c.shownBefore).SetActive(true);
    // These come after StartLevel and just before the operation, so whatever starting a level does
    // to time and volume cannot affect the result.
    Time::SetTimeScale(kUnchanged);
    AudioListener::SetVolume(kUnchanged);
    c.op(Gm());
    EXPECT_FLOAT_EQ(Time::timeScale(), c.timeScale);
    EXPECT_FLOAT_EQ(AudioListener::volume(), c.volume);
    EXPECT_EQ(Active(c.panel), c.panelActive);
  }
}

// LevelTask writes the text in two places, and hiding the task switches off only the panel, so the
// dialogue label keeps "Task 6".
TEST_F(GameManagerTest, TheTaskShowsInItsPanelAndStaysInTheDialogueLabel) {
  StartLevel(6, 6);
  Gm().LevelTask();
  EXPECT_EQ(Get<Text>("UI/TaskPanel/Text").text, "Task 6");
  Gm().HideLevelTask();
  EXPECT_FALSE(Active("UI/TaskPanel"));
  EXPECT_EQ(DialogueManager::Instance->Dialogue->text, "Task 6");
}

// The reward is paid inside the call; only the panel waits. Of the 2.5 s, 1 s passes before the
// pause, the 2 s spent paused do not count, and 1.5 s remain after Resume. Cash is checked again
// at the end to show that the panel does not pay a second time.
TEST_F(GameManagerTest, TheWinPanelComesAfterItsDelayInGameTimeAndAPauseHoldsIt) {
  StartLevel(3, 3);
  const int cash = Cash();
  Gm().ActivityCompleted(2.5f);
  EXPECT_EQ(Cash(), cash + 500);  // at once
  Run(1.0);
  Gm().Pause();
  Run(2.0);  // paused: the wait stands still
  EXPECT_FALSE(Active("UI/WinPanel"));
  Gm().Resume();
  Run(1.5 - kStep);
  EXPECT_FALSE(Active("UI/WinPanel"));
  Frame();
  EXPECT_TRUE(Active("UI/WinPanel"));
  EXPECT_EQ(Time::timeScale(), 0);
  EXPECT_EQ(Unlocked(), 4);
  EXPECT_EQ(Cash(), cash + 500);
  EXPECT_EQ(Events(), (std::vector<std::string>{"GamePlay3", "LevelComplete3"}));
}

// The store starts without any saved values, so the 1000 after a 500 win also shows that a new
// player begins with 500. AddlevelReward pays another 500 by itself.
TEST_F(GameManagerTest, AFreshInstallWinsLevelOneAndUnlocksLevelTwo) {
  StartFresh();
  EXPECT_EQ(Events(), std::vector<std::string>{"GamePlay0"});
  Gm().ActivityCompleted(0);
  Frame();
  EXPECT_EQ(Unlocked(), 1);
  EXPECT_EQ(Cash(), 1000);
  Gm().AddlevelReward();
  EXPECT_EQ(Cash(), 1500);
}

// The advert request and the analytics event share one guard, with the advert first. A fault in
// the advert therefore drops the event as well, but it must not stop the panel from showing.
TEST_F(GameManagerTest, GuardedCallsInGameOverAndTheWinPanelPutTheAdvertFirst) {
  enum class Step { GameOver, Win };
  for (Step step : {Step::GameOver, Step::Win}) {
    const char* event = step == Step::GameOver ? "LevelFailed4" : "LevelComplete4";
    const char* panel = step == Step::GameOver ? "UI/FailPanel" : "UI/WinPanel";
    auto run = [&] {
      if (step == Step::GameOver) {
        Gm().GameOver();
      } else {
        Gm().ActivityCompleted(0);
        Frame();
      }
    };
    {
      SCOPED_TRACE(std::string(event) + " with adverts and analytics working");
      StartLevel(4, 4);
      run();
      EXPECT_TRUE(Active(panel));
      EXPECT_EQ(AdvertRequests(), 1);
      EXPECT_EQ(Events(), (std::vector<std::string>{"GamePlay4", event}));
    }
    {
      SCOPED_TRACE(std::string(event) + " with a failing advert request");
      StartLevel(4, 4, 0, "BootNoAds");
      PlayerPrefs::SetInt("Show_Ads", 1);  // the interstitial wrapper, which is missing
      run();
      EXPECT_TRUE(Active(panel));
      EXPECT_EQ(Time::timeScale(), 0);
      EXPECT_EQ(Events(), std::vector<std::string>{"GamePlay4"});  // the event is dropped too
      EXPECT_TRUE(Debug::ContainsFragment("Fault: "));
    }
  }
}

// Here the order inside the guard is reversed: a failing event drops the advert. The event carries
// the level skipped to, so skipping from 4 logs "LevelSkip5".
TEST_F(GameManagerTest, GuardedCallsInLevelSkipPutTheEventFirst) {
  {
    SCOPED_TRACE("analytics working");
    StartLevel(4, 4);
    Gm().LevelSkip();
    EXPECT_EQ(Events(), (std::vector<std::string>{"GamePlay4", "LevelSkip5"}));
    EXPECT_EQ(VideoRequests(), 1);  // the rewarded advert is a plain video request
  }
  {
    SCOPED_TRACE("no analytics logger registered");
    StartLevel(4, 4, 0, "BootNoAnalytics");
    Gm().LevelSkip();
    EXPECT_EQ(VideoRequests(), 0);  // the failing event drops the rewarded advert
    // Everything before the guard has happened: progression and the load.
    EXPECT_EQ(Level(), 5);
    EXPECT_EQ(Unlocked(), 5);
    EXPECT_TRUE(Gm().LoadStarted());
    // The load takes 3 s; the two extra steps let the new scene become active and run its first
    // frame before its objects are checked.
    Run(3.0 + 2 * kStep);
    EXPECT_EQ(sceneChanges_.back(), "GamePlay");
    EXPECT_TRUE(Active("Activities/L5"));
  }
}

TEST_F(GameManagerTest, ThePauseMenuRequestsAnAdvert) {
  StartLevel(1, 1);
  Gm().Pause();
  EXPECT_EQ(AdvertRequests(), 1);
  EXPECT_EQ(Events(), std::vector<std::string>{"GamePlay1"});
}

TEST_F(GameManagerTest, NoFailOrWinPanelOnceALoadHasStarted) {
  {
    SCOPED_TRACE("a second GameOver after Restart");
    StartLevel(2, 2);
    Gm().GameOver();
    Gm().Restart();
    // If this call were obeyed, it would stop time and mute the sound while the next scene is
    // loading. The event list below also shows that the failure is logged once, not twice.
    Gm().GameOver();
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 1);
    EXPECT_TRUE(Debug::Contains("GameOver ignored: the next scene is already loading"));
    Run(3.0 + 2 * kStep);
    EXPECT_EQ(sceneChanges_.back(), "GamePlay");
    EXPECT_FALSE(Active("UI/FailPanel"));
    EXPECT_EQ(Events(), (std::vector<std::string>{"GamePlay2", "LevelFailed2", "GamePlay2"}));
  }
  {
    SCOPED_TRACE("a pending win panel after Restart from the fail panel");
    StartLevel(2, 2);
    Gm().ActivityCompleted(2);
    Gm().GameOver();
    Gm().Restart();
    // The win panel falls due after 2 s, inside the 3 s load that Restart began, so this wait ends
    // with the delay over and the old scene still there. The 0.5 s further down completes the
    // load.
    Run(2.5);
    EXPECT_FALSE(Active("UI/WinPanel"));
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_TRUE(Debug::Contains("Win panel skipped: the next scene is already loading"));
    EXPECT_EQ(Unlocked(), 3) << "the win was paid, so it unlocks even without its panel";
    Run(0.5 + 2 * kStep);
    EXPECT_EQ(sceneChanges_.back(), "GamePlay");
  }
}

// A win changes both Cash and the unlock. If the process ended between two commits that each held
// one of them, the player would have the money without the level, or the reverse, so the file is
// read back after every frame.
TEST_F(GameManagerTest, AWinsRewardsAndItsUnlockReachTheDiskTogetherInEveryFrame) {
  enum class After { Nothing, FailThenRestart, PauseThenMenu, SkipTheLevel };
  const struct {
    const char* name;
    float delay;   // of the win panel
    After after;   // what the player does during the delay
    int unlocked;  // "UnlockedLevel" once the win is stored
    int level;     // "CurrentLevel" once the win is stored
  } cases[] = {
      {"the win panel comes", 3, After::Nothing, 3, 2},
      {"a restart from the fail panel skips the win panel", 2, After::FailThenRestart, 3, 2},
      {"the level ends for the menu before the win panel", 4.5f, After::PauseThenMenu, 3, 2},
      {"a skip raises the unlock once, not twice", 3, After::SkipTheLevel, 3, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::filesystem::path file = dir_.Path() / "prefs.json";
    engine_.reset();  // the last case's engine commits as it goes
    std::filesystem::remove(file);
    // A real store on a file replaces the fixture's usual one, and the starting values go in
    // before the boot so that the level starts from them.
    Start("", std::make_unique<PrefStore>(file, nullptr));
    PlayerPrefs::SetInt("CurrentLevel", 2);
    PlayerPrefs::SetInt("UnlockedLevel", 2);
    PlayerPrefs::SetInt("Cash", 500);
    BootAndPlay("Boot");
    const auto disk = [this, &file] {
      // The frame's commit is written off the frame: read once it is on disk.
      engine_->Prefs().Flush();
      // A second store opened on the same file sees only what was written, not what the engine
      // holds in memory. The default of -1 makes an absent key differ from any value expected
      // here.
      PrefStore stored(file, nullptr);
      return std::array<int, 3>{stored.GetInt("Cash", -1), stored.GetInt("UnlockedLevel", -1),
                                stored.GetInt("CurrentLevel", -1)};
    };
    ASSERT_EQ(disk(), (std::array<int, 3>{500, 2, 2}));

    // The activity's reward and the level manager's are paid by one event list.
    PlayerPrefsManager::AddCash(1000);
    // Cash becomes 500 + 1000 + 500 = 2000. The 4.5 s delay of the menu case outlasts the 3 s
    // load, so there the unlock cannot depend on the panel ever showing.
    Gm().ActivityCompleted(c.delay);
    if (c.after == After::FailThenRestart) {
      Gm().GameOver();
      Gm().Restart();
    } else if (c.after == After::PauseThenMenu) {
      Gm().Pause();
      Gm().Menu();
    } else if (c.after == After::SkipTheLevel) {
      Gm().SkipOpen();
      Gm().LevelSkip();
    }
    // Only these two states may be on disk. A mix such as 2000 with the unlock still at 2 fails at
    // the frame where it appears.
    const std::array<int, 3> before{500, 2, 2}, won{2000, c.unlocked, c.level};
    std::array<int, 3> last = before;
    for (int frame = 0; frame < 6 * 64; ++frame) {
      Frame();
      last = disk();
      ASSERT_TRUE(last == before || last == won)
          << "frame " << frame << ": Cash " << last[0] << ", UnlockedLevel " << last[1]
          << ", CurrentLevel " << last[2];
    }
    // The loop would also pass if the win were never written, so this requires that it arrived.
    EXPECT_EQ(last, won);
  }
}

TEST_F(GameManagerTest, MenuShowsTheLoadingPanelAndLoadsTheMainMenuAfterThreeSeconds) {
  StartLevel(5, 5);
  Gm().Pause();
  Gm().Menu();
  EXPECT_TRUE(Active("UI/Loading"));
  // One step short of the 3 s the old scene is still active; the two steps after it finish the
  // wait and the change of scene.
  Run(3.0 - kStep);
  EXPECT_EQ(ActiveScene(), "GamePlay");
  Run(2 * kStep);
  EXPECT_EQ(ActiveScene(), "MainMenu");
  EXPECT_EQ(Level(), 5);
}

TEST_F(GameManagerTest, CoinsArriveOneAFrameFromEachCallAndShowTheBalance) {
  StartLevel(0);
  const int cash = Cash();
  // The display shows the balance from the first frame, before any coin arrives.
  EXPECT_EQ(Get<Text>("UI/HUD/Earnings").text, std::to_string(cash) + "$");
  // Each call pays on its own, one coin a frame, so two calls of 5 add 2 a frame and are done
  // after five frames with 10. The calls with 0 and -3 must neither add nor take anything.
  Gm().AddCoin(5);
  Gm().AddCoin(5);
  Gm().AddCoin(0);
  Gm().AddCoin(-3);
  EXPECT_EQ(Cash(), cash);
  Frame();
  EXPECT_EQ(Cash(), cash + 2);
  for (int i = 0; i < 4; ++i) Frame();
  EXPECT_EQ(Cash(), cash + 10);
  EXPECT_EQ(Get<Text>("UI/HUD/Earnings").text, std::to_string(cash + 10) + "$");
  Frame();
  EXPECT_EQ(Cash(), cash + 10);
}

TEST_F(GameManagerTest, ASingleCoinPaysOneCoinOnceWhetherTheLevelGoesOnOrEnds) {
  for (const bool endAtOnce : {false, true}) {
    SCOPED_TRACE(endAtOnce ? "the level ends in the same frame" : "the level goes on");
    StartLevel(0);
    const int cash = Cash();
    Gm().AddCoin(1);
    // No frame runs between AddCoin and Next, so the coin is still owed when the load begins. It
    // must be credited once, neither lost with the scene nor paid twice.
    if (endAtOnce) {
      Gm().Next();
      Run(3.0 + 2 * kStep);
      ASSERT_EQ(sceneChanges_.back(), "GamePlay");
      EXPECT_EQ(Cash(), cash + 1);
      continue;
    }
    Frame();
    EXPECT_EQ(Cash(), cash + 1);
    EXPECT_EQ(Get<Text>("UI/HUD/Earnings").text, std::to_string(cash + 1) + "$");
    // Further frames would reveal a second payment of the same coin.
    Run(0.5);
    EXPECT_EQ(Cash(), cash + 1);
  }
}

TEST_F(GameManagerTest, CoinsStillOwedWhenTheLevelEndsAreCredited) {
  StartLevel(0);
  const int cash = Cash();
  Gm().AddCoin(1000);
  for (int i = 0; i < 100; ++i) Frame();
  EXPECT_EQ(Cash(), cash + 100);
  // 100 of the 1000 coins have arrived after 100 frames. Next pays nothing itself, so the other
  // 900 must be in the balance once the new scene is up.
  Gm().Next();
  Run(3.0 + 2 * kStep);
  ASSERT_EQ(sceneChanges_.back(), "GamePlay");
  EXPECT_EQ(Cash(), cash + 1000);
}

TEST_F(GameManagerTest, CashSaturatesAtTheTopOfTheIntRange) {
  StartLevel(0);
  // The first 500 still fits and gives 2147483500. The second would make 2147484000, above the int
  // maximum of 2147483647, so the balance stops there and does not wrap to a negative number;
  // further coins leave it unchanged.
  PlayerPrefs::SetInt("Cash", 2147483000);
  Gm().ActivityCompleted(0);
  EXPECT_EQ(Cash(), 2147483500);
  Gm().AddlevelReward();
  EXPECT_EQ(Cash(), 2147483647);
  Gm().AddCoin(3);
  Run(5 * kStep);
  EXPECT_EQ(Cash(), 2147483647);
  EXPECT_EQ(Get<Text>("UI/HUD/Earnings").text, "2147483647$");
}

// A second FadeIn does not extend the overlay. The first call's 2.25 s end 1.25 s after the second
// call and hide it; when the second one's own time is up at 3.25 s, the overlay is already off and
// stays off.
TEST_F(GameManagerTest, TheFadeOverlayStaysUpTwoAndAQuarterSecondsAndTheFirstFadeToEndHidesIt) {
  StartLevel(0);
  Gm().FadeIn();
  EXPECT_TRUE(Active("UI/Fade"));
  Run(1.0);
  Gm().FadeIn();
  Run(1.25 - kStep);
  EXPECT_TRUE(Active("UI/Fade"));
  Frame();
  EXPECT_FALSE(Active("UI/Fade"));
  Run(1.0);
  EXPECT_FALSE(Active("UI/Fade"));
}

TEST_F(GameManagerTest, ObjectivePanelSoundsAndAudioButton) {
  StartLevel(0);
  Animator& panel = Get<Animator>("UI/ObjectivePanel");
  Gm().infoshow();
  EXPECT_TRUE(panel.GetBool("Open"));
  Gm().infoclose();
  EXPECT_FALSE(panel.GetBool("Open"));

  Gm().PlaySonund(Gm().PickUp.get());
  EXPECT_EQ(Gm().audiosource->clip->path, "sounds/coin.wav");
  // Stops the test when nothing was played, because back() on an empty list is undefined
  // behaviour.
  ASSERT_FALSE(Audio().Events().empty());
  EXPECT_EQ(Audio().Events().back().what, "play");
  EXPECT_EQ(Audio().Events().back().clip, "sounds/coin.wav");

  // A stored 0 means sound on and 1 means off, so one press on a fresh setting stores 1, stops the
  // music and swaps the button's picture.
  Gm().AudioButtonFunction();
  EXPECT_EQ(PlayerPrefs::GetInt("soundpref", 0), 1);
  EXPECT_FALSE(soundHandler::instSound->bgAudio->isPlaying());
  EXPECT_EQ(Get<Image>("UI/HUD/Audio").sprite->path, "sprites/audio_off.png");
}

}  // namespace
}  // namespace cp
