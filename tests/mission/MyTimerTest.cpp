// The level time limit: minutes ":" seconds counting down in scaled time; at zero the level is
// lost through the level manager.
#include "mission/MyTimer.h"

#include "mission/LevelScriptFixture.h"
#include "platform/core/GameObject.h"
#include "platform/packages/InterstitialAdNetwork.h"
#include "platform/ui/Text.h"

namespace cp::test {
namespace {

// std::to_string writes six decimals, which is just enough for 1/64 = 0.015625, so limits such as
// 59.640625 reach the scene without rounding.
std::string Limit(float seconds, bool active = true) {
  return R"({"name": "Clock", "components": [{"type": "Text"}]},
      {"name": "Limit", "active": )" +
         std::string(active ? "true" : "false") +
         R"(, "components": [{"type": "MyTimer", "timerText": "Clock", "levelTime": )" +
         std::to_string(seconds) + "}]}";
}

class MyTimerTest : public LevelPlayFixture {
 protected:
  std::string Label() { return Get<Text>("Clock").text; }
  MyTimer& Timer() { return Get<MyTimer>("Limit"); }
  bool Lost() { return Active("UI/FailPanel"); }
};

TEST_F(MyTimerTest, ShowsTruncatedMinutesAndRoundedSeconds) {
  // Each row: the label after the frame that leaves `left` seconds (levelTime = left + 1/64).
  struct Case {
    float left;
    const char* label;
  };
  // Minutes are cut off and seconds rounded separately, with no carry and no padding: 59.625 gives
  // 0 minutes and 60 seconds, hence "0:60", while 125 gives "2:5".
  for (const Case c : {Case{125, "2:5"}, Case{59.625f, "0:60"}, Case{60.25f, "1:0"},
                       Case{75.375f, "1:15"}, Case{9, "0:9"}}) {
    SCOPED_TRACE(c.left);
    // Loaded inactive so that no frame of the load is counted; the one frame after activation then
    // takes off exactly the extra 1/64.
    Play(Limit(c.left + 1.0f / 64, false));
    Find("Limit").SetActive(true);
    Frame();
    EXPECT_EQ(Label(), c.label);
  }
}

TEST_F(MyTimerTest, RunningOutLosesTheLevelOnceAndShowsZero) {
  Play(Limit(1), 3);
  // Both kinds of advert are summed, because either one may answer the loss; only the increase by
  // one matters.
  const int adverts = VideoRequests() + InterstitialAdNetwork::ShownCount();
  Frames(62);
  EXPECT_FALSE(Lost());
  EXPECT_EQ(Label(), "0:0");  // 1 - 63/64 rounds to 0
  // The 64th counted frame, the first of them falling within Play, brings the one-second limit to
  // zero.
  Frame();
  EXPECT_TRUE(Lost());
  EXPECT_EQ(Label(), "0:0") << "never 0:-0";
  EXPECT_EQ(Time::timeScale(), 0.0f);
  EXPECT_FALSE(Timer().enabled());
  EXPECT_EQ(Events(), (Lines{"GamePlay3", "LevelFailed3"}));
  EXPECT_EQ(VideoRequests() + InterstitialAdNetwork::ShownCount(), adverts + 1);
  // Losing has stopped time. Without restoring the scale the timer would stand still anyway and
  // the check for a second loss would prove nothing.
  Time::SetTimeScale(1);
  Run(2);
  EXPECT_EQ(Events(), (Lines{"GamePlay3", "LevelFailed3"})) << "expired: no second GameOver";
  EXPECT_EQ(Faults(), Lines{});
}

TEST_F(MyTimerTest, AZeroLimitLosesOnTheFirstRunningFrame) {
  Play(Limit(0, false));
  Find("Limit").SetActive(true);
  // Activation alone must not lose the level; the check belongs to the first frame.
  EXPECT_FALSE(Lost());
  Frame();
  EXPECT_TRUE(Lost());
}

TEST_F(MyTimerTest, APausedTimerKeepsItsTimeAndCannotEndTheLevel) {
  Play(Limit(30));
  Run(5);
  Timer().boolenbabled(false);
  const std::string paused = Label();
  // 30 - 5 - 1/64 = 24.98, which rounds to 25.
  EXPECT_EQ(paused, "0:25");
  Run(10);
  EXPECT_EQ(Label(), paused);
  Timer().checkTime();
  EXPECT_FALSE(Lost()) << "a paused timer cannot end the level, even when asked";
  // Pausing works by a flag and leaves the component enabled, unlike expiry, which disables it.
  EXPECT_TRUE(Timer().enabled());
  Timer().boolenbabled(true);
  Run(5);
  EXPECT_EQ(Label(), "0:20") << "resumed from the same remaining time";
  Time::SetTimeScale(0);
  Run(10);
  EXPECT_EQ(Label(), "0:20") << "the game's pause holds it too";
}

TEST_F(MyTimerTest, EnablingRestoresTheFullTimeButNotTheRunningFlag) {
  Play(Limit(10));
  Run(4);
  Timer().SetEnabled(false);
  Timer().SetEnabled(true);
  Frame();
  EXPECT_EQ(Label(), "0:10") << "back to the full limit";
  // Once expired, enabling restores the time but leaves it paused.
  Timer().checkTime();
  // With the timer running, checkTime ends the level although almost ten seconds remain; the
  // paused timer in the test above refuses the same call.
  ASSERT_TRUE(Lost());
  EXPECT_FALSE(Timer().enabled());
  // The loss set the scale to 0, so it is restored to make sure that only the pause flag holds the
  // label.
  Time::SetTimeScale(1);
  Timer().SetEnabled(true);
  Run(2);
  EXPECT_EQ(Label(), "0:10") << "paused: the label is not updated";
  Timer().boolenbabled(true);
  Frame();
  EXPECT_EQ(Label(), "0:10");
  Run(3);
  // 10 - 1/64 - 3 = 6.98, shown as 7.
  EXPECT_EQ(Label(), "0:7");
}

// The level's clock still running when the player wins and presses Next must not bring up the
// fail panel over the loading screen.
TEST_F(MyTimerTest, ATimerRunningOutDuringTheLoadAfterAWinChangesNothing) {
  Play(Limit(4), 2);
  Gm().ActivityCompleted(0);
  Frame();
  ASSERT_TRUE(Active("UI/WinPanel"));
  Gm().Next();
  EXPECT_TRUE(Active("UI/Loading"));
  Run(2.5);
  EXPECT_FALSE(Lost());
  EXPECT_EQ(Time::timeScale(), 1.0f);
  Run(1);
  EXPECT_EQ(sceneChanges_.back(), "GamePlay") << "the gameplay scene reloaded";
  // Play started level 2, so Next has moved on to level 3 by the time of the reload.
  EXPECT_EQ(Level(), 3);
}

}  // namespace
}  // namespace cp::test
