// The one-decimal countdown: counts down in scaled time, shows "0:0" at its target, fades the
// screen and fires its list 0.8 s later, once per lifetime.
#include "mission/StartTimer.h"

#include "mission/LevelScriptFixture.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"

namespace cp::test {

namespace {

// A countdown from `from` to `target` whose list marks the recorder; its label is UI/Count.
std::string Countdown(float from, float target, bool active = true) {
  return R"({"name": "Rec", "components": [{"type": "Recorder"}]},
      {"name": "Count", "components": [{"type": "Text"}]},
      {"name": "Timer", "active": )" +
         std::string(active ? "true" : "false") + R"(, "components": [{"type": "StartTimer",
          "Timer": )" +
         std::to_string(from) + R"(, "TimerTarget": )" + std::to_string(target) +
         R"(, "TimerText": "Count", "TimerCompleteEvents": [)" + MarkCall("Rec", "done") + "]}]}";
}

class StartTimerTest : public LevelPlayFixture {
 protected:
  std::string Label() { return Get<Text>("Count").text; }
};

TEST_F(StartTimerTest, CountsDownWithOneDecimalAndEndsWithTheFadeAndTheList) {
  Play(Countdown(2, 0.5f));
  // The first frame after load already counted one step.
  EXPECT_EQ(Label(), "2.0");  // 2 - 1/64 = 1.984
  Frames(31);
  EXPECT_EQ(Label(), "1.5");  // 2 - 32/64
  Frames(32);
  EXPECT_EQ(Label(), "1.0");
  Frames(31);
  EXPECT_EQ(Label(), "0.5");  // 2 - 95/64 = 0.516
  EXPECT_FALSE(Active("UI/Fade"));
  Frame();
  EXPECT_EQ(Label(), "0:0") << "the completion frame shows 0:0, not the last value";
  EXPECT_TRUE(Active("UI/Fade")) << "the level manager's fade starts at once";
  Frames(51);
  EXPECT_EQ(TakeMarks(), Lines{});
  Frame();
  EXPECT_EQ(TakeMarks(), Lines{"Rec done"}) << "0.8 s later";
  Run(5);
  EXPECT_EQ(TakeMarks(), Lines{});
  EXPECT_EQ(Label(), "0:0");
  EXPECT_EQ(Faults(), Lines{});
}

TEST_F(StartTimerTest, ACountdownAlreadyAtItsTargetCompletesOnItsFirstFrame) {
  for (float from : {0.5f, 0.2f}) {
    SCOPED_TRACE(from);
    Play(Countdown(from, 0.5f, false));
    Find("Timer").SetActive(true);
    EXPECT_EQ(Label(), "");
    Frame();
    EXPECT_EQ(Label(), "0:0");
    Frames(51);
    EXPECT_EQ(TakeMarks(), Lines{});
    Frame();  // 0.8 s after the completion frame
    EXPECT_EQ(TakeMarks(), Lines{"Rec done"});
  }
}

TEST_F(StartTimerTest, ItsFirstFrameEndsAPauseAndLaterPausesHoldIt) {
  Play(Countdown(3, 0, false));
  Time::SetTimeScale(0);
  Find("Timer").SetActive(true);
  Frame();
  EXPECT_EQ(Time::timeScale(), 1.0f);
  const std::string before = Label();
  Time::SetTimeScale(0);
  Run(5);
  EXPECT_EQ(Label(), before);
  Time::SetTimeScale(1);
  Run(3);
  EXPECT_EQ(Label(), "0:0");
}

TEST_F(StartTimerTest, ItCompletesOncePerLifetime) {
  Play(Countdown(0.25f, 0));
  Run(1.5);
  EXPECT_EQ(TakeMarks(), Lines{"Rec done"});
  StartTimer& timer = Get<StartTimer>("Timer");
  timer.SetEnabled(false);
  timer.SetEnabled(true);
  timer.Timer = 1;  // counting again from 1 ...
  Run(3);
  EXPECT_EQ(Label(), "0.0") << "... shows the value but never completes again";
  EXPECT_EQ(TakeMarks(), Lines{});
}

}  // namespace
}  // namespace cp::test
