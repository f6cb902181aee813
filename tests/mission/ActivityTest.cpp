// The activity sequence: the level activities switch themselves off at load, the manager
// switches on the saved level's one, and each activity times its level's start and pays its
// reward.
#include "mission/Activity.h"

#include <climits>

#include "core/PlayerPrefsManager.h"
#include "core/SaveManager.h"
#include "mission/ActivityManager.h"
#include "mission/LevelScriptFixture.h"
#include "platform/core/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Button.h"

namespace cp::test {
namespace {

// A holder with `count` activities named L0.. whose lists mark the recorder "Rec".
std::string Holder(int count, float delay) {
  // Each activity marks its own name and the list that fired, for example "Rec L2 OnComplete", so
  // the marks tell which level acted. std::to_string writes the delay with six decimals, such as
  // 1.250000, which JSON reads as a number.
  std::string children;
  for (int i = 0; i < count; ++i) {
    const std::string n = "L" + std::to_string(i);
    if (i) children += ",";
    children += R"({"name": ")" + n + R"(", "components": [{"type": "Activity",
        "OnInitDelayTimer": )" +
                std::to_string(delay) + R"(, "OnInit": [)" + MarkCall("Rec", n + " OnInit") +
                R"(], "OnComplete": [)" + MarkCall("Rec", n + " OnComplete") +
                R"(], "OnFailed": [)" + MarkCall("Rec", n + " OnFailed") + "]}]}";
  }
  return R"({"name": "Rec", "components": [{"type": "Recorder"}]},
      {"name": "Managers", "components": [{"type": "SaveManager"},
          {"type": "ActivityManager", "Activities": "Activities"}]},
      {"name": "Activities", "children": [)" +
         children + "]}";
}

class ActivityTest : public LevelScriptFixture {
 protected:
  void LoadLevels(int count, float delay, int savedLevel) {
    // The saved level goes in through the callback handed to Load. It is stored unchecked, so
    // tests can pass an index that has no activity.
    Load(Holder(count, delay), [&] { PlayerPrefsManager::ActivityPref(savedLevel); });
  }
  ActivityManager& Manager() { return *ActivityManager::Instance(); }
  Activity& Level(int i) { return Get<Activity>("Activities/L" + std::to_string(i)); }
  // Goes by position and not by name, so children that aren't called L0, L1 and so on are counted
  // too.
  bool On(int i) { return Find("Activities").GetChild(i).activeSelf(); }
  // The positions of the holder's children that are switched on.
  std::vector<int> ActiveLevels() {
    std::vector<int> on;
    for (int i = 0; i < Find("Activities").childCount(); ++i)
      if (On(i)) on.push_back(i);
    return on;
  }
};

TEST_F(ActivityTest, EveryActivityIsOffAtLoadAndInitSwitchesOnOnlyTheSavedLevel) {
  LoadLevels(10, 0, 3);
  EXPECT_EQ(ActiveLevels(), std::vector<int>{}) << "off before any first-frame work";
  Time::SetTimeScale(0);  // left behind by the previous scene's pause
  Manager().Init();
  EXPECT_EQ(ActiveLevels(), std::vector<int>{3});
  EXPECT_EQ(Time::timeScale(), 1.0f) << "a level always begins unpaused";
  EXPECT_EQ(Manager().Activity.size(), 10u);
  EXPECT_EQ(Manager().saveManager.Get(), SaveManager::Instance().Get());
  // Switched on by hand in between, another activity is switched off again by NextActivity.
  Find("Activities/L7").SetActive(true);
  Manager().NextActivity();
  EXPECT_EQ(ActiveLevels(), std::vector<int>{3});
}

TEST_F(ActivityTest, OnInitFiresAfterTheDelayAndNotWithinNextActivity) {
  struct Case {
    float delay;
    int frames;  // frames after Init at which OnInit has fired (1/64 s each)
  };
  // The frame counts are the delay times 64: 0.5 s is 32 frames and 1.25 s is 80. A delay of 0
  // still needs one frame, because OnInit must not fire inside the Init call.
  for (const Case c : {Case{0, 1}, Case{0.5f, 32}, Case{1.25f, 80}}) {
    SCOPED_TRACE(c.delay);
    LoadLevels(10, c.delay, 0);
    Manager().Init();
    EXPECT_EQ(TakeMarks(), Lines{});
    // Stops one frame early, so the next single frame pins the exact moment; for a delay of 0 this
    // runs no frames.
    Frames(c.frames - 1);
    EXPECT_EQ(TakeMarks(), Lines{});
    Frame();
    EXPECT_EQ(TakeMarks(), Lines{"Rec L0 OnInit"});
    // 200 frames are over 3 s, more than twice the longest delay, so a repeating timer would show
    // up.
    Frames(200);
    EXPECT_EQ(TakeMarks(), Lines{}) << "once per switch-on";
  }
}

TEST_F(ActivityTest, PendingDelaysStandStillWhilePaused) {
  LoadLevels(10, 1, 0);
  Manager().Init();
  // Half of the 1 s delay is used up before the pause, leaving 0.5 s.
  Frames(32);
  Time::SetTimeScale(0);
  Run(5);
  EXPECT_EQ(TakeMarks(), Lines{});
  // Started while paused, this delay must not count down either. Its 0.5 s equals what is left of
  // the init delay, so both fire within the same half second after the pause, OnInit first.
  Level(0).ActivityComplete(0.5f);
  Run(5);
  EXPECT_EQ(TakeMarks(), Lines{});
  Time::SetTimeScale(1);
  Run(0.5);
  EXPECT_EQ(TakeMarks(), (Lines{"Rec L0 OnInit", "Rec L0 OnComplete"}));
}

TEST_F(ActivityTest, SwitchingOffAbandonsPendingRoutinesAndSwitchingOnStartsAFreshDelay) {
  LoadLevels(10, 1, 0);
  Manager().Init();
  Run(0.75);
  Level(0).ActivityComplete(0.1f);
  // Comes before either delay has run out: the init routine has 0.25 s left and the completion 0.1
  // s.
  Find("Activities/L0").SetActive(false);
  Run(2);
  EXPECT_EQ(TakeMarks(), Lines{}) << "neither the init nor the completion delay fires";
  // 500 is the balance a fresh store starts with. A delayed completion pays when it fires, so
  // abandoning it also drops the reward; 1500 here would mean it had been paid.
  EXPECT_EQ(PlayerPrefsManager::CashPref(), 500);
  Find("Activities/L0").SetActive(true);
  Run(0.75);
  EXPECT_EQ(TakeMarks(), Lines{}) << "the full delay again";
  Run(0.25);
  EXPECT_EQ(TakeMarks(), Lines{"Rec L0 OnInit"});
}

TEST_F(ActivityTest, EachInitRoutineFiresOnInitOnce) {
  LoadLevels(10, 1, 0);
  Manager().Init();
  Run(0.5);
  // The routines don't replace each other. The first, started at 0, fires at 1 s and this one,
  // started at 0.5 s, fires at 1.5 s, which is why one mark is expected after each half second.
  Level(0).OnActivityInit();  // a second routine beside the pending one
  Run(0.5);
  EXPECT_EQ(TakeMarks(), Lines{"Rec L0 OnInit"});
  Run(0.5);
  EXPECT_EQ(TakeMarks(), Lines{"Rec L0 OnInit"});
  // A second Init restarts the current activity: off, on, and the whole delay again.
  Manager().Init();
  Run(0.5);
  EXPECT_EQ(TakeMarks(), Lines{});
  Run(0.5);
  EXPECT_EQ(TakeMarks(), Lines{"Rec L0 OnInit"});
}

TEST_F(ActivityTest, CompletionPaysAThousandEachTimeAndNothingGuardsARepeatOrAFailure) {
  LoadLevels(10, 0, 0);
  Manager().Init();
  Frame();
  TakeMarks();
  Level(0).ActivityComplete();
  Level(0).ActivityComplete();
  // The starting 500 plus two rewards of 1000.
  EXPECT_EQ(PlayerPrefsManager::CashPref(), 2500);
  Level(0).ActivityFailed();
  EXPECT_EQ(PlayerPrefsManager::CashPref(), 2500) << "failing pays nothing";
  EXPECT_EQ(TakeMarks(), (Lines{"Rec L0 OnComplete", "Rec L0 OnComplete", "Rec L0 OnFailed"}));
  EXPECT_TRUE(On(0)) << "the activity stays on after it ends";

  // Two delayed completions overlap: one started at 0 s and due at 2 s, the other started at 1 s
  // and due at 3 s. Each pays as it fires, so the balance goes from 2500 to 3500 and then 4500.
  Level(0).ActivityComplete(2);
  Run(1);
  Level(0).ActivityComplete(2);
  Run(1);
  EXPECT_EQ(TakeMarks(), Lines{"Rec L0 OnComplete"});
  EXPECT_EQ(PlayerPrefsManager::CashPref(), 3500);
  Run(1);
  EXPECT_EQ(TakeMarks(), Lines{"Rec L0 OnComplete"});
  EXPECT_EQ(PlayerPrefsManager::CashPref(), 4500);
}

TEST_F(ActivityTest, TheRewardSaturatesAtTheTopOfTheCashRange) {
  LoadLevels(10, 0, 0);
  // This is 647 below INT_MAX, so adding 1000 would overflow a signed int. The reward has to be
  // cut to what fits, and the second completion then adds nothing.
  PlayerPrefsManager::CashPref(2147483000);
  Manager().Init();
  Level(0).ActivityComplete();
  EXPECT_EQ(PlayerPrefsManager::CashPref(), INT_MAX);
  Level(0).ActivityComplete();
  EXPECT_EQ(PlayerPrefsManager::CashPref(), INT_MAX);
}

TEST_F(ActivityTest, EventListsReachBothCompletionOverloadsAndBothUnlockOverloads) {
  Load(Holder(10, 0) + R"(,
      {"name": "Button", "components": [{"type": "Button", "onClick": [
          {"target": "Activities/L2", "call": "Activity.ActivityComplete"},
          {"target": "Activities/L2", "call": "Activity.ActivityComplete", "arg": 0.5},
          {"target": "Managers", "call": "ActivityManager.NexActivityUnlock"},
          {"target": "Managers", "call": "ActivityManager.NexActivityUnlock", "arg": 6}]}]})",
       [] { PlayerPrefsManager::ActivityPref(2); });
  // Level 2 has to be switched on before the click, as the delayed completion runs as a routine of
  // that activity.
  Manager().Init();
  Frame();
  TakeMarks();
  // One click runs the four calls in list order, and the presence of "arg" picks the overload. The
  // plain unlock raises the stored level from 2 to 3 before the last call sets it to 6.
  ASSERT_TRUE(Get<Button>("Button").Click());
  EXPECT_EQ(TakeMarks(), Lines{"Rec L2 OnComplete"}) << "the plain overload, at once";
  EXPECT_EQ(PlayerPrefsManager::CashPref(), 1500);
  EXPECT_EQ(PlayerPrefsManager::ActivityPref(), 6) << "plus one, then 6";
  Run(0.5);
  EXPECT_EQ(TakeMarks(), Lines{"Rec L2 OnComplete"}) << "the delayed overload";
  EXPECT_EQ(PlayerPrefsManager::CashPref(), 2500);
}

TEST_F(ActivityTest, UnlockStoresTheNextIndexAsIsAndTheLevelStillStartsFromABadSave) {
  // 9 is the last of the ten levels, so the unlock stores an index past the end.
  LoadLevels(10, 0, 9);
  Manager().NexActivityUnlock();
  EXPECT_EQ(PlayerPrefsManager::ActivityPref(), 10);
  EXPECT_EQ(ActiveLevels(), std::vector<int>{}) << "the unlock switches nothing";
  Manager().Init();
  EXPECT_EQ(ActiveLevels(), std::vector<int>{0}) << "a stored 10 plays level 0";
  EXPECT_TRUE(Debug::Contains("Level index 10 is outside 0..9; playing level index 0"));
  EXPECT_EQ(PlayerPrefsManager::ActivityPref(), 10) << "the store is not rewritten by reading";

  Manager().NexActivityUnlock(-1);
  EXPECT_EQ(PlayerPrefsManager::ActivityPref(), -1);
  // NextActivity reads the store again, so the -1 just saved takes effect without another Init and
  // also falls back to level 0.
  Manager().NextActivity();
  EXPECT_EQ(ActiveLevels(), std::vector<int>{0});

  // Adding one to INT_MAX would overflow, so the unlock has to leave the value as it is.
  PlayerPrefsManager::ActivityPref(INT_MAX);
  Manager().NexActivityUnlock();
  EXPECT_EQ(PlayerPrefsManager::ActivityPref(), INT_MAX) << "no overflow";
  EXPECT_EQ(Faults(), Lines{});
}

TEST_F(ActivityTest, ALevelWithoutItsActivityStartsNoneAndSaysSo) {
  // Index 5 is inside the accepted range 0..9, so it isn't replaced by 0; the holder simply has no
  // sixth child. This differs from a stored 10, which does fall back.
  LoadLevels(3, 0, 5);
  Manager().Init();
  Frames(10);
  EXPECT_EQ(ActiveLevels(), std::vector<int>{});
  EXPECT_EQ(TakeMarks(), Lines{});
  EXPECT_TRUE(Debug::Contains("NextActivity: no activity at index 5 (3 activities)"));
  EXPECT_EQ(Faults(), Lines{});
}

TEST_F(ActivityTest, ChildrenAddedAfterInitAreNotSeen) {
  LoadLevels(2, 0, 1);
  Manager().Init();
  // Init has already collected the two children into the array, so this third one exists in the
  // scene but not in the manager's list.
  engine_->CreateObject("Late", &Find("Activities"));
  PlayerPrefsManager::ActivityPref(2);
  Manager().NextActivity();
  EXPECT_TRUE(Find("Activities/Late").activeSelf()) << "not in the array, so left alone";
  // L0 and L1 are both off: the known activities are switched off even when none is found to
  // switch on.
  EXPECT_EQ(ActiveLevels(), (std::vector<int>{2}));  // "Late" is child 2
  EXPECT_TRUE(Debug::Contains("NextActivity: no activity at index 2 (2 activities)"));
}

TEST_F(ActivityTest, TheFirstLiveManagerIsKeptAndAReloadRegistersTheNewScenesOne) {
  Load(Holder(2, 0) + R"(, {"name": "Second", "components": [
      {"type": "ActivityManager", "Activities": "Activities"}]})");
  // Both managers live in the same scene, and the later one must not take over the instance.
  EXPECT_EQ(ActivityManager::Instance().Get(), &Get<ActivityManager>("Managers"));
  // Ref is held across the reload on purpose: it turns false once its object is destroyed, where a
  // raw pointer would dangle.
  const Ref<ActivityManager> first = ActivityManager::Instance();
  ASSERT_TRUE(engine_->Scenes().LoadNow("Test"));
  EXPECT_FALSE(first) << "the old scene's manager is gone";
  EXPECT_EQ(ActivityManager::Instance().Get(), &Get<ActivityManager>("Managers"));
  PlayerPrefsManager::ActivityPref(1);
  // Init runs on the newly registered manager, which shows that it works with the new scene's
  // activities and not with the destroyed ones.
  ActivityManager::Instance()->Init();
  EXPECT_EQ(ActiveLevels(), std::vector<int>{1});
}

}  // namespace
}  // namespace cp::test
