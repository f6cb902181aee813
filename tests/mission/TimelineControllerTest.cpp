// Starting cutscenes from scene wiring: a cutscene player timeline by id, now or after a delay,
// and a controller's own timeline on a director of the caller's choice with its own skip.
#include "mission/TimelineController.h"

#include "mission/MissionFixture.h"
#include "mission/TimelineManager.h"
#include "platform/animation/PlayableDirector.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Button.h"

namespace cp {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class TimelineControllerTest : public test::MissionFixture {
 protected:
  void SetUp() override {
    MissionFixture::SetUp();
    LoadControllers();
  }
  // Kept apart from SetUp so that a test can rebuild the whole scene between its cases.
  void LoadControllers() {
    std::string list = "[";
    // One file per cutscene, in order, so that an index into Custscens equals the value of the
    // Cutscene enumerator.
    for (int i = 0; i < kCutsceneCount; ++i) {
      const std::string path = "timelines/C" + std::to_string(i) + ".json";
      WriteTestAsset(path, R"({"duration": 4, "tracks": []})");
      list += (i ? ", \"test/" : "\"test/") + path + "\"";
    }
    // Lasts 5 s against 4 s for the cutscenes, so the time reached by a skip tells which timeline
    // was playing.
    WriteTestAsset("timelines/Own.json", R"({"duration": 5, "tracks": []})");
    // The order of the two events under Wiring matters: the delayed Play comes first and
    // PlayThisTimeline second, and tests drop one of them by position. Shared names the same skip
    // button as the cutscene player, whereas Own has a button to itself and NoButton has none.
    Load("Controllers", R"({"objects": [
      {"name": "Cutscenes", "components": [{"type": "TimelineManager", "SkipButton": "UI/Skip",
        "playableDirector": "Director", "Custscens": )" +
                            list + R"(]}]},
      {"name": "Director", "components": [{"type": "PlayableDirector"}]},
      {"name": "SideDirector", "components": [{"type": "PlayableDirector"}]},
      {"name": "Opening", "components": [{"type": "TimelineController",
        "Cutscene": "Level5FindBombTimeLine"}]},
      {"name": "Far", "components": [{"type": "TimelineController", "Cutscene": 30}]},
      {"name": "Delayed", "components": [{"type": "TimelineController",
        "Cutscene": "Level2StartingTimeLine"}]},
      {"name": "Own", "components": [{"type": "TimelineController",
        "OverideThisTimeline": "test/timelines/Own.json", "SkipButton": "UI/OwnSkip"}]},
      {"name": "NoButton", "components": [{"type": "TimelineController",
        "OverideThisTimeline": "test/timelines/Own.json"}]},
      {"name": "Shared", "components": [{"type": "TimelineController",
        "OverideThisTimeline": "test/timelines/Own.json", "SkipButton": "UI/Skip"}]},
      {"name": "Wiring", "components": [{"type": "Probe", "events": [
        {"target": "Delayed", "call": "TimelineController.Play", "arg": 2},
        {"target": "Own", "call": "TimelineController.PlayThisTimeline", "arg": "SideDirector"}]}]},
      {"name": "UI", "children": [
        {"name": "Skip", "components": [{"type": "Image"}, {"type": "Button"}]},
        {"name": "OwnSkip", "components": [{"type": "Image"}, {"type": "Button"}]}]}]})");
  }
  PlayableDirector& Director() { return Get<PlayableDirector>("Director"); }
  PlayableDirector& Side() { return Get<PlayableDirector>("SideDirector"); }
  TimelineController& Controller(const std::string& path) { return Get<TimelineController>(path); }
  /// Which cutscene the cutscene player's director plays (-1: none).
  int Playing() {
    // Looks only at the director of the cutscene player and compares assets by address, so a
    // timeline played on SideDirector never counts. It needs a loaded TimelineManager, as the
    // instance is dereferenced unchecked.
    const TimelineManager& manager = *TimelineManager::Instance();
    for (size_t i = 0; i < manager.Custscens.size(); ++i)
      if (Director().playableAsset.get() == manager.Custscens[i].get()) return static_cast<int>(i);
    return -1;
  }
};

TEST_F(TimelineControllerTest, PlayPlaysItsCutsceneOnTheCutscenePlayer) {
  Controller("Opening").Play();
  EXPECT_EQ(Playing(), static_cast<int>(Cutscene::Level5FindBombTimeLine));
  EXPECT_TRUE(Director().IsPlaying());
  Controller("Far").Play();  // a value past the list plays the last timeline
  // Far asks for 30, and the last index of the list is 25.
  EXPECT_EQ(Playing(), 25);
}

TEST_F(TimelineControllerTest, SceneWiringAndDelayedCallsPickThePlayOverloadByItsArgument) {
  WriteScene("Wired", R"({"objects": [
    {"name": "Cutscenes", "components": [{"type": "TimelineManager", "SkipButton": "Skip",
      "playableDirector": "Director", "Custscens": ["test/timelines/C0.json", "test/timelines/C1.json"]}]},
    {"name": "Director", "components": [{"type": "PlayableDirector"}]},
    {"name": "Skip", "components": [{"type": "Image"}, {"type": "Button"}]},
    {"name": "Now", "components": [{"type": "TimelineController", "Cutscene": 1}]},
    {"name": "Wiring", "components": [{"type": "Probe", "events": [
      {"target": "Now", "call": "TimelineController.Play"}]}]}]})");
  StartEmpty();
  // The scene names the Probe type, so the type is registered before the scene is loaded.
  RegisterProbe();
  ASSERT_TRUE(engine_->Scenes().LoadNow("Wired"));
  // The wired call carries no argument and therefore has to pick the Play that starts at once.
  ProbeAt("Wiring").Events();
  EXPECT_EQ(Playing(), 1);
  // Emptying the director makes Playing() return -1 again; otherwise the cutscene from the wired
  // call would hide whether the delayed one ever started.
  Director().playableAsset = {};
  Controller("Now").Invoke("Play", 0.5f);
  RunFor(0.49);
  EXPECT_EQ(Playing(), -1);
  RunFor(0.01);
  EXPECT_EQ(Playing(), 1);
  // An argument where no overload takes one is still refused at load.
  WriteScene("Bad", R"({"objects": [{"name": "Now", "components": [{"type": "TimelineController"}]},
    {"name": "Wiring", "components": [{"type": "Probe", "events": [
      {"target": "Now", "call": "TimelineController.SkipCutscene", "arg": 1}]}]}]})");
  // The mismatch is caught while loading, before any event is fired, and the log names the method.
  EXPECT_FALSE(engine_->Scenes().LoadNow("Bad"));
  EXPECT_TRUE(Debug::ContainsFragment("TimelineController.SkipCutscene takes no argument"));
}

TEST_F(TimelineControllerTest, ADelayedPlayWaitsScaledTimeAndDiesWithItsObject) {
  struct Case {
    const char* what;
    bool pause;
    bool deactivate;
    int expected;
  };
  // Level2StartingTimeLine is cutscene 1, the expected value wherever the delayed call survives.
  for (const Case c : {Case{"plain", false, false, 1}, Case{"paused for 1 s", true, false, 1},
                       Case{"deactivated after 1 s", false, true, -1}}) {
    LoadControllers();
    // PlayThisTimeline would start a second timeline, so it is cut from the end of the list.
    ProbeAt("Wiring").events.PersistentCalls().resize(1);  // only the delayed Play(2)
    ProbeAt("Wiring").Events();
    RunFor(1);
    if (c.pause) {
      // In this case 2.99 s pass before the next check but only 1.99 s of them are scaled, so a
      // delay measured by the clock would already have fired.
      Time::SetTimeScale(0);
      RunFor(1);
      Time::SetTimeScale(1);
    }
    if (c.deactivate) {
      // Switched off and straight on again: the object is active when the 2 s are up, so a missing
      // cutscene means that the pending call was dropped, not merely held back.
      Find("Delayed").SetActive(false);
      Find("Delayed").SetActive(true);
    }
    RunFor(0.99);
    EXPECT_EQ(Playing(), -1) << c.what;
    RunFor(0.01);
    EXPECT_EQ(Playing(), c.expected) << c.what;
    // Three more seconds rule out a call that is only late.
    RunFor(3);
    EXPECT_EQ(Playing(), c.expected) << c.what;
  }
}

TEST_F(TimelineControllerTest, PlayThisTimelinePlaysOnTheGivenDirectorAndSkipsTwoTenthsBefore) {
  ProbeAt("Wiring").events.PersistentCalls().erase(
      ProbeAt("Wiring").events.PersistentCalls().begin());  // only PlayThisTimeline
  ProbeAt("Wiring").Events();
  EXPECT_TRUE(Side().IsPlaying());
  // The controller's own timeline must leave the cutscene player's director alone.
  EXPECT_FALSE(Director().IsPlaying());
  RunFor(1);
  Button& ownSkip = Get<Button>("UI/OwnSkip");
  // Exactly one listener: the controller wires the button itself when its timeline starts.
  EXPECT_EQ(ownSkip.onClick.ListenerCount(), 1);
  ownSkip.Click();
  // duration - (double)0.2f: 0.20000000298023224 s before the end; the timeline plays on.
  EXPECT_EQ(Side().time(), 5.0 - 0.20000000298023224);
  // 0.2f widened to double is not 0.2, so the exact comparison holds only if the margin is a float
  // subtracted in double.
  EXPECT_EQ(Side().time(), 5.0 - static_cast<double>(0.2f));
  EXPECT_TRUE(Side().IsPlaying());
  // A quarter of a second is longer than the 0.2 s left after the skip, so the timeline runs to
  // its end by itself.
  RunFor(0.25);
  EXPECT_FALSE(Side().IsPlaying());
}

TEST_F(TimelineControllerTest, WithoutASkipButtonTheTimelineStillPlaysAndNoSkipButttonIsLogged) {
  Controller("NoButton").PlayThisTimeline(&Side());
  EXPECT_TRUE(Side().IsPlaying());
  EXPECT_TRUE(Debug::Contains("NoSkipButtton"));
  // The remembered director can still be skipped in code.
  Controller("NoButton").SkipCutscene();
  // The missing button affects only the wiring; the director was still remembered, so the skip
  // lands at about 4.8 s.
  EXPECT_EQ(Side().time(), 5.0 - static_cast<double>(0.2f));
  EXPECT_THAT(Faults(), IsEmpty());
}

TEST_F(TimelineControllerTest, SkipCutsceneBeforeAnyPlayThisTimelineOnlyLogs) {
  // A cutscene is running elsewhere, so a skip that fell through to the cutscene player would show
  // as a jump in its time.
  Controller("Opening").Play();
  RunFor(1);
  const double before = Director().time();
  Controller("Own").SkipCutscene();
  EXPECT_EQ(Director().time(), before);
  EXPECT_TRUE(Debug::Contains(
      "TimelineController Own: SkipCutscene with no timeline played here; nothing to skip"));
  EXPECT_THAT(Faults(), IsEmpty());
}

TEST_F(TimelineControllerTest, TheSharedSkipButtonStaysWiredToWhicheverArmedItLast) {
  Button& skip = Get<Button>("UI/Skip");
  Controller("Opening").Play();
  // Both timelines now run and both have armed the same button; the later one must have replaced
  // the earlier listener.
  Controller("Shared").PlayThisTimeline(&Side());
  RunFor(1);
  skip.Click();
  EXPECT_EQ(Side().time(), 5.0 - static_cast<double>(0.2f));
  // The cutscene was 1 s in when the click came, and a skip would have taken it to about 3.9 s.
  EXPECT_LT(Director().time(), 2.0);

  Controller("Opening").Play();
  RunFor(1);
  skip.Click();
  // The cutscene player stops 0.1 s before the end, not 0.2 s as the controller does, so the value
  // also shows whose skip ran.
  EXPECT_EQ(Director().time(), 4.0 - static_cast<double>(0.1f));
  // Arming three times has left one listener, so a click never skips two timelines at once.
  EXPECT_EQ(skip.onClick.ListenerCount(), 1);
}

}  // namespace
}  // namespace cp
