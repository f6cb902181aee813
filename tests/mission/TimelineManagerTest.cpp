// The cutscene player: registration across reloads, play and cutscene mode, the timeline list
// with its clamp, the skip button and the skip that lets a timeline play out its last 0.1 s.
#include "mission/TimelineManager.h"

#include "mission/MissionFixture.h"
#include "platform/animation/PlayableDirector.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"

namespace cp {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Each of the 26 cutscenes has its own asset, so a test can tell which one plays.
std::string CutscenePaths(int count) {
  std::string list = "[";
  for (int i = 0; i < count; ++i)
    list += (i ? ", \"" : "\"") + std::string("test/timelines/C") + std::to_string(i) + ".json\"";
  return list + "]";
}

// The skip timeline: its events object is on until 5.95 s of 6; a signal at 3 s lies in the
// stretch a skip jumps over, one at 5.92 s in the stretch that still plays.
constexpr const char* kSkipTimeline = R"({"duration": 6, "tracks": [
  {"type": "activation", "name": "CutsceneEvents", "clips": [[0, 5.95]], "postPlayback": "inactive"},
  {"type": "signal", "name": "Marks", "target": "Log", "signals": [
    {"time": 3, "call": "Probe.SetText", "arg": "three"},
    {"time": 5.92, "call": "Probe.SetText", "arg": "late"}]}]})";

class TimelineManagerTest : public test::MissionFixture {
 protected:
  void SetUp() override {
    MissionFixture::SetUp();
    for (int i = 0; i < kCutsceneCount; ++i)
      WriteTestAsset("timelines/C" + std::to_string(i) + ".json",
                     R"({"duration": 4, "tracks": [{"type": "activation", "name": "CutsceneEvents",
                        "clips": [[0, 4]], "postPlayback": "inactive"}]})");
    WriteTestAsset("timelines/Skip.json", kSkipTimeline);
  }

  /// The gameplay scene's cutscene side, with `custscens` as the timeline list.
  void LoadCutscenes(const std::string& custscens) {
    Load("Cutscenes", R"({"objects": [
      {"name": "Cutscenes", "components": [{"type": "TimelineManager",
        "CutsceneCamera": "CutsceneCamera", "Fade": ["UI/Hud", "UI/Controls"],
        "SkipButton": "UI/Skip", "playableDirector": "Director", "Custscens": )" +
                          custscens + R"(,
        "CutscenesShowObject": ["CutsceneProps", "Both"],
        "CutscenesHideObjects": ["PlayProps", "Both"], "Player": "Player"}]},
      {"name": "Director", "components": [{"type": "PlayableDirector",
        "bindings": [{"track": "CutsceneEvents", "object": "CutsceneEvents"}]}]},
      {"name": "CutsceneCamera", "active": false, "components": [{"type": "Camera"}]},
      {"name": "Player"}, {"name": "CutsceneProps"}, {"name": "PlayProps"}, {"name": "Both"},
      {"name": "CutsceneEvents", "active": false, "components": [{"type": "TimelineEvents",
        "OnTimelineStart": [{"target": "Cutscenes", "call": "TimelineManager.isTimeLine", "arg": true}],
        "OnTimelineEnd": [{"target": "Cutscenes", "call": "TimelineManager.isTimeLine", "arg": false},
                          {"target": "Log", "call": "Probe.Ping"}]}]},
      {"name": "Log", "components": [{"type": "Probe"}]},
      {"name": "Caller", "components": [{"type": "Probe", "events": [
        {"target": "Cutscenes", "call": "TimelineManager.PlayFromTimelines", "arg": 30}]}]},
      {"name": "UI", "children": [
        {"name": "Hud", "components": [{"type": "CanvasGroup"}]},
        {"name": "Controls", "components": [{"type": "CanvasGroup"}]},
        {"name": "Skip", "components": [{"type": "Image"}, {"type": "Button",
          "onClick": [{"target": "Log", "call": "Probe.Pong"}]}]}]}]})");
    Take();
  }
  TimelineManager& Manager() { return *TimelineManager::Instance(); }
  PlayableDirector& Director() { return Get<PlayableDirector>("Director"); }
  Button& Skip() { return Get<Button>("UI/Skip"); }
  /// Which entry of the list the director plays (-1: none of them).
  int Playing() {
    for (size_t i = 0; i < Manager().Custscens.size(); ++i)
      if (Director().playableAsset.get() == Manager().Custscens[i].get())
        return static_cast<int>(i);
    return -1;
  }
  /// Player, camera, props and both-lists object active; the first group's alpha and input.
  std::string Mode() {
    auto on = [this](const char* path) { return Find(path).activeSelf() ? "1" : "0"; };
    const CanvasGroup& hud = Get<CanvasGroup>("UI/Hud");
    const CanvasGroup& controls = Get<CanvasGroup>("UI/Controls");
    return std::string("player ") + on("Player") + " camera " + on("CutsceneCamera") +
           " cutsceneProps " + on("CutsceneProps") + " playProps " + on("PlayProps") + " both " +
           on("Both") + " ui " + std::to_string(static_cast<int>(hud.alpha)) +
           (hud.blocksRaycasts ? "b" : "-") + std::to_string(static_cast<int>(controls.alpha)) +
           (controls.blocksRaycasts ? "b" : "-");
  }
};

TEST_F(TimelineManagerTest, TheFirstLiveInstanceRegistersAndAReloadedSceneRegistersAnew) {
  WriteScene("Two", R"({"objects": [
    {"name": "A", "components": [{"type": "TimelineManager"}]},
    {"name": "B", "components": [{"type": "TimelineManager"}]}]})");
  StartEmpty();
  ASSERT_TRUE(engine_->Scenes().LoadNow("Two"));
  ASSERT_TRUE(TimelineManager::Instance());
  EXPECT_EQ(&TimelineManager::Instance()->gameObject(), &Find("A"));

  engine_->Scenes().Request("Two");
  Frame();
  Frame();
  // The first scene's instance is gone: the reloaded scene's first one is registered.
  ASSERT_TRUE(TimelineManager::Instance());
  EXPECT_EQ(TimelineManager::Instance().Get(), Find("A").GetComponent<TimelineManager>());
}

TEST_F(TimelineManagerTest, CutsceneModeAndPlayModeSwitchEveryListWithTheShowListLast) {
  LoadCutscenes(CutscenePaths(kCutsceneCount));
  Manager().isTimeLine(true);
  EXPECT_EQ(Mode(), "player 0 camera 1 cutsceneProps 1 playProps 0 both 1 ui 0-0-");
  Manager().isTimeLine(true);  // idempotent
  EXPECT_EQ(Mode(), "player 0 camera 1 cutsceneProps 1 playProps 0 both 1 ui 0-0-");
  Manager().Init();
  EXPECT_EQ(Mode(), "player 1 camera 0 cutsceneProps 0 playProps 1 both 0 ui 1b1b");
  Manager().isTimeLine(false);
  EXPECT_EQ(Mode(), "player 1 camera 0 cutsceneProps 0 playProps 1 both 0 ui 1b1b");
}

TEST_F(TimelineManagerTest, AListEntryWhoseObjectIsGoneIsSkippedAndTheRestStillSwitch) {
  LoadCutscenes(CutscenePaths(kCutsceneCount));
  Destroy(&Find("PlayProps"));
  Destroy(&Find("UI/Hud"));
  Frame();
  Manager().isTimeLine(true);
  EXPECT_TRUE(Debug::Contains("TimelineManager: CutscenesHideObjects entry 0 is missing; skipped"));
  EXPECT_TRUE(Debug::Contains("TimelineManager: Fade entry 0 is missing; skipped"));
  EXPECT_TRUE(Find("Both").activeSelf());
  EXPECT_FALSE(Find("Player").activeSelf());
  EXPECT_EQ(Get<CanvasGroup>("UI/Controls").alpha, 0.0f);
  EXPECT_THAT(Faults(), IsEmpty());
}

TEST_F(TimelineManagerTest, BothOverloadsPlayTheValuesTimelineAndValuesPastTheListPlayTheLast) {
  LoadCutscenes(CutscenePaths(kCutsceneCount));
  struct Case {
    int value;
    int plays;
  };
  for (const Case c : {Case{0, 0}, Case{7, 7}, Case{25, 25}, Case{26, 25}, Case{30, 25}}) {
    Director().playableAsset = {};
    Manager().PlayFromTimelines(c.value);
    EXPECT_EQ(Playing(), c.plays) << "int " << c.value;
    Director().playableAsset = {};
    Manager().PlayFromTimelines(static_cast<Cutscene>(c.value));
    EXPECT_EQ(Playing(), c.plays) << "Cutscene " << c.value;
  }
  Manager().PlayFromTimelines(Cutscene::TakingDailyReportFromOfficerTimeLine);
  EXPECT_EQ(Playing(), 25);
  // From scene wiring, with the value as a plain number.
  Director().playableAsset = {};
  ProbeAt("Caller").Events();
  EXPECT_EQ(Playing(), 25);
  EXPECT_TRUE(Director().IsPlaying());
}

TEST_F(TimelineManagerTest, NeitherOverloadChangesTheMode) {
  // A timeline with no tracks: whatever mode the scene is in comes from tracks, not the call.
  WriteTestAsset("timelines/Plain.json", R"({"duration": 3, "tracks": []})");
  LoadCutscenes(R"(["test/timelines/Plain.json"])");
  Manager().Init();
  Manager().PlayFromTimelines(Cutscene::Level2StartingTimeLine);
  EXPECT_TRUE(Director().IsPlaying());
  EXPECT_EQ(Mode(), "player 1 camera 0 cutsceneProps 0 playProps 1 both 0 ui 1b1b");
  Manager().isTimeLine(true);
  Manager().PlayFromTimelines(0);
  EXPECT_EQ(Mode(), "player 0 camera 1 cutsceneProps 1 playProps 0 both 1 ui 0-0-");
}

TEST_F(TimelineManagerTest, WithNoTimelineOrANegativeValueNothingPlaysAndTheButtonStaysAsItWas) {
  struct Case {
    int count;
    int value;
  };
  for (const Case c : {Case{0, 0}, Case{0, 3}, Case{kCutsceneCount, -1}}) {
    LoadCutscenes(CutscenePaths(c.count));
    int clicks = 0;
    Skip().onClick.AddListener([&clicks] { ++clicks; });
    Manager().PlayFromTimelines(c.value);
    EXPECT_FALSE(Director().IsPlaying()) << c.count << " timelines, value " << c.value;
    EXPECT_TRUE(Debug::Contains("TimelineManager: PlayFromTimelines(" + std::to_string(c.value) +
                                ") with " + std::to_string(c.count) + " timelines plays nothing"));
    Skip().Click();
    EXPECT_EQ(clicks, 1);
    EXPECT_THAT(Faults(), IsEmpty());
  }
}

TEST_F(TimelineManagerTest, PlayingWiresTheSkipButtonInPlaceOfItsRunTimeHandlersOnly) {
  LoadCutscenes(CutscenePaths(kCutsceneCount));
  int stale = 0;
  Skip().onClick.AddListener([&stale] { ++stale; });
  Manager().PlayFromTimelines(Cutscene::Level1StartingTimeLine);
  Manager().PlayFromTimelines(Cutscene::Level1StartingTimeLine);  // one handler, not two
  EXPECT_EQ(Skip().onClick.ListenerCount(), 1);
  RunFor(1);
  Skip().Click();
  EXPECT_EQ(stale, 0);
  EXPECT_THAT(TakeCalls(), ElementsAre("Log.Pong"));  // the handler wired in the scene stays
  EXPECT_EQ(Director().time(), 4.0 - 0.10000000149011612);
}

TEST_F(TimelineManagerTest, SkippingJumpsToATenthBeforeTheEndAndTheTimelinePlaysItsEnd) {
  LoadCutscenes(R"(["test/timelines/Skip.json"])");
  Manager().Init();
  Manager().PlayFromTimelines(0);
  RunFor(1);
  ASSERT_EQ(Mode(), "player 0 camera 1 cutsceneProps 1 playProps 0 both 1 ui 0-0-");
  Take();
  Skip().Click();
  // duration - (double)0.1f, not 6 - 0.1: the constant is single precision.
  EXPECT_EQ(Director().time(), 6.0 - static_cast<double>(0.1f));
  EXPECT_EQ(Director().time(), 5.89999999850988388);
  EXPECT_TRUE(Director().IsPlaying());
  EXPECT_TRUE(Find("CutsceneEvents").activeSelf());
  EXPECT_EQ(ProbeAt("Log").text, "");  // the signal at 3 s was jumped over
  EXPECT_THAT(TakeCalls(), ElementsAre("Log.Pong"));
  RunFor(0.04);
  EXPECT_TRUE(Find("CutsceneEvents").activeSelf());
  RunFor(0.03);
  EXPECT_EQ(ProbeAt("Log").text, "late");
  // The events object went off at 5.95 s: its end list put the scene back in play mode.
  EXPECT_FALSE(Find("CutsceneEvents").activeSelf());
  EXPECT_EQ(Mode(), "player 1 camera 0 cutsceneProps 0 playProps 1 both 0 ui 1b1b");
  EXPECT_THAT(TakeCalls(), ElementsAre("Log.SetText late", "Log.Ping"));
  RunFor(0.05);
  EXPECT_FALSE(Director().IsPlaying());
}

}  // namespace
}  // namespace cp
