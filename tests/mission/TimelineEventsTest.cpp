// Switching an object on and off as two event lists, from scene load, from a timeline's track,
// and when the gameplay scene is replaced while such objects are on.
#include "mission/TimelineEvents.h"

#include "mission/DialogueManager.h"
#include "mission/MissionFixture.h"
#include "mission/TimelineManager.h"
#include "platform/animation/PlayableDirector.h"
#include "platform/core/GameObject.h"
#include "platform/scene/SceneManager.h"

namespace cp {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Records when an object's start and end lists fire by collecting the calls that reach the Probe
// on Log. Intro is on in the scene data and Talk is off, so loading fires Intro's start list
// alone, and Talk is switched later by the timeline or by the test. SetUp only writes the assets
// and starts an empty engine; each test loads Level itself. Talk's end list also calls the manager
// on Cutscenes, so switching Talk off needs that other object still alive.
class TimelineEventsTest : public test::MissionFixture {
 protected:
  void SetUp() override {
    MissionFixture::SetUp();
    WritePanelAnimator();
    // Both clip edges lie inside the 2 s timeline, so Talk goes off at 1.5 s while it still plays,
    // not because it ended.
    WriteTestAsset("timelines/Talk.json", R"({"duration": 2, "tracks": [
      {"type": "activation", "target": "Talk", "clips": [[0.5, 1.5]]}]})");
    WriteScene("Level", R"({"objects": [
      {"name": "Log", "components": [{"type": "Probe"}]},
      {"name": "Cutscenes", "components": [{"type": "TimelineManager",
        "playableDirector": "Director", "Custscens": ["test/timelines/Talk.json"],
        "Player": "Player", "CutsceneCamera": "CutsceneCamera", "SkipButton": "Skip"}]},
      {"name": "Player"},
      {"name": "Skip", "components": [{"type": "Image"}, {"type": "Button"}]},
      {"name": "CutsceneCamera", "active": false, "components": [{"type": "Camera"}]},
      {"name": "Director", "components": [{"type": "PlayableDirector"}]},
      {"name": "Dialogue", "components": [{"type": "DialogueManager",
        "Dialogue": "Panel/Line", "DialoguePanel": "Panel"}]},
      {"name": "Panel", "components": [{"type": "Animator",
        "runtimeAnimatorController": "test/animators/Panel.json"}],
       "children": [{"name": "Line", "components": [{"type": "Text"}]}]},
      {"name": "Intro", "components": [{"type": "TimelineEvents",
        "OnTimelineStart": [{"target": "Log", "call": "Probe.SetText", "arg": "intro on"}],
        "OnTimelineEnd": [{"target": "Log", "call": "Probe.SetText", "arg": "intro off"}]}]},
      {"name": "Talk", "active": false, "components": [{"type": "Dialogue", "_Dialogue": "Hello"},
        {"type": "TimelineEvents",
         "OnTimelineStart": [{"target": "Log", "call": "Probe.SetText", "arg": "talk on"}],
         "OnTimelineEnd": [{"target": "Log", "call": "Probe.SetText", "arg": "talk off"},
                           {"target": "Cutscenes", "call": "TimelineManager.isTimeLine", "arg": false}]}]}]})");
    StartEmpty();
    RegisterProbe();
  }
};

TEST_F(TimelineEventsTest, FiresStartAtLoadAndWhenATimelineSwitchesItOnAndEndWhenOff) {
  ASSERT_TRUE(engine_->Scenes().LoadNow("Level"));
  // Active in the scene data: its start list ran at load, before any timeline played.
  EXPECT_THAT(TakeCalls(), ElementsAre("Log.SetText intro on"));
  TimelineManager::Instance()->PlayFromTimelines(0);
  // 0.49 s stops just short of the clip's start at 0.5 s; the next 0.02 s crosses it, and one more
  // second crosses the end at 1.5 s.
  RunFor(0.49);
  EXPECT_THAT(TakeCalls(), IsEmpty());
  RunFor(0.02);
  EXPECT_THAT(TakeCalls(), ElementsAre("Log.SetText talk on"));
  RunFor(1);
  EXPECT_THAT(TakeCalls(), ElementsAre("Log.SetText talk off"));
}

TEST_F(TimelineEventsTest, ReplacingTheSceneWhileSuchObjectsAreOnEndsThemAndStartsTheNewOne) {
  ASSERT_TRUE(engine_->Scenes().LoadNow("Level"));
  Find("Talk").SetActive(true);
  RunFor(0.5);
  // Drops the first load's "intro on", so the one expected below can only come from the new scene.
  Take();
  engine_->Scenes().Request("Level");
  Frame();
  Frame();
  // The old scene's objects were switched off while everything still existed, then the new
  // scene started with its own managers.
  EXPECT_THAT(Faults(), IsEmpty());
  ASSERT_TRUE(TimelineManager::Instance());
  ASSERT_TRUE(DialogueManager::Instance);
  // Compared by address with the object found now, so a registration left over from the old scene
  // would fail.
  EXPECT_EQ(&TimelineManager::Instance()->gameObject(), &Find("Cutscenes"));
  EXPECT_EQ(&DialogueManager::Instance->gameObject(), &Find("Dialogue"));
  EXPECT_FALSE(Find("Talk").activeSelf());
  const std::vector<std::string> calls = TakeCalls();
  // A superset check leaves the order of the calls and extra ones open.
  EXPECT_THAT(calls, ::testing::IsSupersetOf({"Log.SetText intro off", "Log.SetText talk off",
                                              "Log.SetText intro on"}));
}

}  // namespace
}  // namespace cp
