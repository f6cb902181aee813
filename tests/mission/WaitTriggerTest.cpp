// Trigger waypoints: the player (or a vehicle) reaching a zone fires three event lists in a timed
// sequence, at once or after pressing the shared action button inside the zone.
#include "mission/WaitTrigger.h"

#include "ads/Adds.h"
#include "mission/LevelScriptFixture.h"
#include "platform/core/GameObject.h"
#include "platform/device/MoveInput.h"
#include "platform/packages/InterstitialAdNetwork.h"
#include "platform/physics/BoxCollider.h"

namespace cp::test {
namespace {

// A waypoint zone 4 m wide at x = `x`, whose lists mark the recorder with the zone's name.
std::string Zone(const std::string& name, float x, const std::string& fields,
                 const std::string& triggerExtra = "") {
  // The box is centred on the position, so a zone at x = 0 covers x -2..2, y 0..2 and z 18..22.
  // `fields` sits between two commas, so it must hold at least one field and no comma at either
  // end. `triggerExtra` follows the mark inside TriggerEvents, so it has to begin with a comma,
  // and its call runs after the mark.
  return R"({"name": ")" + name + R"(", "position": [)" + std::to_string(x) + R"(, 1, 20],
      "components": [{"type": "BoxCollider", "isTrigger": true, "size": [4, 2, 4]},
        {"type": "WaitTrigger", )" +
         fields + R"(, "TriggerEvents": [)" + MarkCall("Rec", name + " TriggerEvents") +
         triggerExtra + R"(], "MidEvent": [)" + MarkCall("Rec", name + " MidEvent") +
         R"(], "WaitEvent": [)" + MarkCall("Rec", name + " WaitEvent") + "]}]}";
}
const std::string kRecorder = R"({"name": "Rec", "components": [{"type": "Recorder"}]})";
// Something that moves by script: a kinematic box with a tag.
std::string Mover(const std::string& tag) {
  return R"({"name": "Mover", "tag": ")" + tag + R"(", "position": [-20, 1, -20],
      "components": [{"type": "BoxCollider", "size": [1, 1, 1]},
                     {"type": "Rigidbody", "isKinematic": true}]})";
}
// With the zones' near face at z = 18, this point is 38 m short of them.
const Vec3 kOutside{0, 1, -20};

// Plays small scenes around one or two zones and reads what their lists did from the recorder's
// marks. TakeMarks hands over the marks and empties the record, so each check sees only what came
// since the last one; the call straight after Play drops marks left by the start.
class WaitTriggerTest : public LevelPlayFixture {
 protected:
  // Keys are set through static calls, so one still held would carry over into the next test.
  void TearDown() override {
    MoveInput::Reset();
    LevelPlayFixture::TearDown();
  }
  /// Steps frame by frame until a mark arrives (at most `limit` frames); the marks of that frame.
  Lines UntilMarks(int limit = 20) {
    // Marks are looked at before stepping, so no frame passes if one is already waiting. When the
    // limit runs out the result is empty, which fails the caller's comparison.
    for (int i = 0; i < limit && Marks().empty(); ++i) Frame();
    return TakeMarks();
  }
  // A taken waypoint shows as a disabled collider; its object stays active.
  bool ZoneArmed(const std::string& zone) { return Get<BoxCollider>(zone).enabled(); }
};

TEST_F(WaitTriggerTest, EnteringTakesTheWaypointOnceAndTheListsFollowTheirGaps) {
  Play(kRecorder + "," + Zone("Z", 0, R"("mideventwait": 0.5, "lasteventwait": 0.25)"));
  TakeMarks();
  // The position is set directly and UntilMarks stops on the very frame of the first list, so the
  // exact frame counts below start from there.
  Player().transform().SetPosition({0, 1, 20});
  EXPECT_EQ(UntilMarks(), Lines{"Rec Z TriggerEvents"});
  EXPECT_FALSE(ZoneArmed("Z")) << "the zone switches itself off";
  // Frames here last 1/64 s, so the 0.5 s gap is 32 frames: 31 silent ones, then the list on the
  // next.
  Frames(31);
  EXPECT_EQ(TakeMarks(), Lines{});
  Frame();
  EXPECT_EQ(TakeMarks(), Lines{"Rec Z MidEvent"});
  // The second gap counts from MidEvent, not from the entry: 0.25 s is 16 frames, 15 silent and
  // one that fires.
  Frames(15);
  EXPECT_EQ(TakeMarks(), Lines{});
  Frame();
  EXPECT_EQ(TakeMarks(), Lines{"Rec Z WaitEvent"});
  // Leaving and coming back finds the zone off.
  MoveTo(Player(), kOutside);
  MoveTo(Player(), {0, 1, 20});
  Frames(40);
  EXPECT_EQ(TakeMarks(), Lines{});
  // Switched on again while the player stands inside, it is entered afresh and fires again.
  Get<BoxCollider>("Z").SetEnabled(true);
  EXPECT_EQ(UntilMarks(), Lines{"Rec Z TriggerEvents"});
  EXPECT_EQ(Faults(), Lines{});
}

TEST_F(WaitTriggerTest, ZeroGapsFireTheLaterListsOnTheNextTwoFrames) {
  Play(kRecorder + "," + Zone("Z", 0, R"("mideventwait": 0, "lasteventwait": 0)"));
  TakeMarks();
  Player().transform().SetPosition({0, 1, 20});
  EXPECT_EQ(UntilMarks(), Lines{"Rec Z TriggerEvents"});
  // A gap of zero still costs one frame, so the three lists never share a frame.
  Frame();
  EXPECT_EQ(TakeMarks(), Lines{"Rec Z MidEvent"});
  Frame();
  EXPECT_EQ(TakeMarks(), Lines{"Rec Z WaitEvent"});
}

TEST_F(WaitTriggerTest, ThePlayerWalkingInTakesIt) {
  Play(kRecorder + "," + Zone("Z", 0, R"("mideventwait": 0, "lasteventwait": 0)"));
  TakeMarks();
  // The player starts 4 m short of the zone's near face, and the quarter second of standing there
  // must give no marks.
  Player().transform().SetPosition({0, 0.1f, 14});
  Frames(16);
  EXPECT_EQ(TakeMarks(), Lines{});
  MoveInput::SetKey("w", true);
  // Six seconds cover the walk and both zero gaps, so the marks are compared as one batch in
  // firing order.
  Run(6);
  MoveInput::SetKey("w", false);
  EXPECT_EQ(TakeMarks(), (Lines{"Rec Z TriggerEvents", "Rec Z MidEvent", "Rec Z WaitEvent"}))
      << "the player got to z = " << Player().transform().position().z;
}

TEST_F(WaitTriggerTest, PlayersAndVehiclesTakeItAndAnythingElseIsIgnored) {
  struct Case {
    const char* tag;
    bool takes;
  };
  for (const Case c :
       {Case{"Player", true}, Case{"Vehicle", true}, Case{"AI", false}, Case{"Untagged", false}}) {
    SCOPED_TRACE(c.tag);
    // Every case needs a fresh scene, because a taken zone stays off and would ignore the next
    // mover.
    Play(kRecorder + "," + Mover(c.tag) + "," + Zone("Z", 0, R"("mideventwait": 0)"));
    TakeMarks();
    MoveTo(Find("Mover"), {0, 1, 20});
    Frames(4);
    EXPECT_EQ(TakeMarks(), c.takes
                               ? (Lines{"Rec Z TriggerEvents", "Rec Z MidEvent", "Rec Z WaitEvent"})
                               : Lines{});
    // An ignored tag must leave the zone on, or a passer-by would use up the player's waypoint.
    EXPECT_EQ(ZoneArmed("Z"), !c.takes);
  }
}

TEST_F(WaitTriggerTest, AnInteractedWaypointWaitsForTheSharedButtonWhichHidesBeforeTheLists) {
  // Recorder.Sees notes whether the named object is active at the moment of the call. As it runs
  // within TriggerEvents, "Action off" shows that the button was hidden before the list got that
  // far.
  Play(kRecorder + "," +
       Zone("Z", 0, R"("Interacted": true, "actionbtn": "UI/HUD/Door")",
            R"(, {"target": "Rec", "call": "Recorder.Sees", "arg": "UI/HUD/Action"})"));
  TakeMarks();
  EXPECT_EQ(Get<WaitTrigger>("Z").actionbtn.Get(), &ActionButton())
      << "the level manager's shared button replaces the one set in the scene";
  MoveTo(Player(), {0, 1, 20});
  Frames(10);
  EXPECT_EQ(TakeMarks(), Lines{}) << "nothing until the press";
  EXPECT_TRUE(ActionShown());
  // Entering adds exactly one handler; the press goes through it.
  EXPECT_EQ(ActionButton().onClick.ListenerCount(), 1);
  ASSERT_TRUE(ActionButton().Click());
  // No frame is stepped after the click, so hiding the button and firing the first list both
  // happen inside the press itself.
  EXPECT_EQ(TakeMarks(), (Lines{"Rec Z TriggerEvents", "Rec sees Action off"}));
  EXPECT_FALSE(ZoneArmed("Z"));
  // Neither gap is given in this scene, and the lists follow one frame apart, just as with gaps of
  // zero.
  Frame();
  EXPECT_EQ(TakeMarks(), Lines{"Rec Z MidEvent"});
  Frame();
  EXPECT_EQ(TakeMarks(), Lines{"Rec Z WaitEvent"});
}

TEST_F(WaitTriggerTest, LeavingAnInteractedZoneHidesAndClearsTheButtonButAPasserByDoesNot) {
  Play(kRecorder + "," + Mover("AI") + "," + Zone("Z", 0, R"("Interacted": true)"));
  MoveTo(Player(), {0, 1, 20});
  ASSERT_TRUE(ActionShown());
  // The mover is tagged AI, so both its entry and its exit must be filtered by tag. If only the
  // entry were, its leaving would take the button from the player still inside.
  MoveTo(Find("Mover"), {1, 1, 20});
  MoveTo(Find("Mover"), {-20, 1, -20});
  EXPECT_TRUE(ActionShown()) << "a passer-by's coming and going changes nothing";
  EXPECT_EQ(ActionButton().onClick.ListenerCount(), 1);
  MoveTo(Player(), kOutside);
  EXPECT_FALSE(ActionShown());
  EXPECT_EQ(ActionButton().onClick.ListenerCount(), 0);
  EXPECT_EQ(TakeMarks(), Lines{});
}

TEST_F(WaitTriggerTest, TheZoneEnteredLastOwnsTheButtonAndLeavingEitherClearsIt) {
  // A spans x -2..2 and B 1..5: at x = -1 the player is in A only, at 1.5 in both, at 3.5 in B.
  Play(kRecorder + "," + Zone("A", 0, R"("Interacted": true)") + "," +
       Zone("B", 3, R"("Interacted": true)"));
  TakeMarks();
  MoveTo(Player(), {-1, 1, 20});
  MoveTo(Player(), {1.5f, 1, 20});
  // B's entry replaces A's handler instead of adding to it. With both attached, one press would
  // take two waypoints.
  EXPECT_EQ(ActionButton().onClick.ListenerCount(), 1);
  ActionButton().Click();
  EXPECT_EQ(TakeMarks(), Lines{"Rec B TriggerEvents"});

  // The scene is played again because the press above has already taken B.
  Play(kRecorder + "," + Zone("A", 0, R"("Interacted": true)") + "," +
       Zone("B", 3, R"("Interacted": true)"));
  MoveTo(Player(), {-1, 1, 20});
  MoveTo(Player(), {1.5f, 1, 20});
  MoveTo(Player(), {3.5f, 1, 20});  // out of A, still in B
  // A's exit clears the button without regard to who set it, so B's handler goes too although the
  // player still stands in B.
  EXPECT_FALSE(ActionShown());
  EXPECT_EQ(ActionButton().onClick.ListenerCount(), 0);
}

TEST_F(WaitTriggerTest, EnteringAWaypointTakenAtOnceHidesTheSharedButton) {
  // The 5 s gap keeps B's MidEvent out of the marks compared at the end.
  Play(kRecorder + "," + Zone("A", 0, R"("Interacted": true)") + "," +
       Zone("B", 3, R"("mideventwait": 5)"));
  MoveTo(Player(), {-1, 1, 20});
  ASSERT_TRUE(ActionShown());
  MoveTo(Player(), {1.5f, 1, 20});
  EXPECT_FALSE(ActionShown());
  EXPECT_EQ(ActionButton().onClick.ListenerCount(), 1) << "only hidden; A's handler stays";
  EXPECT_EQ(TakeMarks(), Lines{"Rec B TriggerEvents"});
}

TEST_F(WaitTriggerTest, ACarWaypointKeepsItsOwnButtonAndItsSceneWiredHandler) {
  // The button starts inactive and has a handler wired in the scene, which is counted apart from
  // the handlers added at run time: after the player leaves, the run-time count is 0 and the
  // persistent count still 1.
  Play(kRecorder + R"(, {"name": "CarUi", "children": [{"name": "Enter", "active": false,
      "components": [{"type": "Image"}, {"type": "Button", "onClick": [)" +
       MarkCall("Rec", "wired") + "]}]}]}," +
       Zone("Z", 0, R"("Interacted": true, "ModeCar": true, "actionbtn": "CarUi/Enter")",
            R"(, {"target": "Rec", "call": "Recorder.Sees", "arg": "CarUi/Enter"})"));
  TakeMarks();
  Button& own = Get<Button>("CarUi/Enter");
  MoveTo(Player(), {0, 1, 20});
  EXPECT_TRUE(own.gameObject().activeSelf());
  EXPECT_FALSE(ActionShown());
  MoveTo(Player(), kOutside);
  EXPECT_FALSE(own.gameObject().activeSelf());
  EXPECT_EQ(own.onClick.ListenerCount(), 0);
  EXPECT_EQ(own.onClick.GetPersistentEventCount(), 1) << "scene wiring is never removed";
  MoveTo(Player(), {0, 1, 20});
  ASSERT_TRUE(own.Click());
  // The scene's handler runs before the one the waypoint added on entry, and the car's button is
  // already hidden when TriggerEvents looks at it.
  EXPECT_EQ(TakeMarks(), (Lines{"Rec wired", "Rec Z TriggerEvents", "Rec sees Enter off"}));
}

TEST_F(WaitTriggerTest, APauseHoldsTheRemainingLists) {
  Play(kRecorder + "," + Zone("Z", 0, R"("mideventwait": 1, "lasteventwait": 0)"));
  TakeMarks();
  Player().transform().SetPosition({0, 1, 20});
  EXPECT_EQ(UntilMarks(), Lines{"Rec Z TriggerEvents"});
  Time::SetTimeScale(0);
  // Five seconds would cover the 1 s gap several times over if the wait ignored the time scale.
  Run(5);
  EXPECT_EQ(TakeMarks(), Lines{});
  Time::SetTimeScale(1);
  // The full second is still owed after the pause. Had any paused time counted, MidEvent would
  // have come early and WaitEvent would be in the same batch.
  Run(1);
  EXPECT_EQ(TakeMarks(), Lines{"Rec Z MidEvent"});
  Frame();
  EXPECT_EQ(TakeMarks(), Lines{"Rec Z WaitEvent"});
}

TEST_F(WaitTriggerTest, AListThatSwitchesTheWaypointOffEndsTheSequence) {
  // The mark stands before the call that switches Z off, so TriggerEvents is still recorded. The
  // later lists are lost because the sequence stops with its object.
  Play(kRecorder + "," +
       Zone("Z", 0, R"("mideventwait": 0)",
            R"(, {"target": "Z", "call": "GameObject.SetActive", "arg": false})"));
  TakeMarks();
  Player().transform().SetPosition({0, 1, 20});
  EXPECT_EQ(UntilMarks(), Lines{"Rec Z TriggerEvents"});
  Run(1);
  EXPECT_EQ(TakeMarks(), Lines{});
  EXPECT_EQ(Faults(), Lines{});
}

TEST_F(WaitTriggerTest, TheButtonlessStartRunsBesideItselfAndLeavesTheZoneArmed) {
  Play(kRecorder + "," + Zone("Z", 0, R"("mideventwait": 0, "lasteventwait": 0.5)"));
  TakeMarks();
  WaitTrigger& z = Get<WaitTrigger>("Z");
  // Each call starts a sequence of its own and fires the first list before returning, so two marks
  // are there without a frame being stepped.
  z.SimpleInvokeWithOutButton();
  z.SimpleInvokeWithOutButton();
  EXPECT_EQ(TakeMarks(), (Lines{"Rec Z TriggerEvents", "Rec Z TriggerEvents"}));
  Frame();
  EXPECT_EQ(TakeMarks(), (Lines{"Rec Z MidEvent", "Rec Z MidEvent"}));
  Run(0.5);
  EXPECT_EQ(TakeMarks(), (Lines{"Rec Z WaitEvent", "Rec Z WaitEvent"}));
  EXPECT_EQ(z.RunningRoutines("invokefunctionWithOutButton"), 2) << "ends one frame later";
  Frame();
  EXPECT_EQ(z.RunningRoutines("invokefunctionWithOutButton"), 0);
  // Starting by call leaves the collider alone, unlike an entry, so the zone can still be taken
  // afterwards.
  EXPECT_TRUE(ZoneArmed("Z"));
  // The zone still reacts to the player.
  Player().transform().SetPosition({0, 1, 20});
  EXPECT_EQ(UntilMarks(), Lines{"Rec Z TriggerEvents"});
}

TEST_F(WaitTriggerTest, APressAfterTheWaypointIsGoneDoesNothing) {
  Play(kRecorder + "," + Zone("Z", 0, R"("Interacted": true)"));
  MoveTo(Player(), {0, 1, 20});
  ASSERT_TRUE(ActionShown());
  // The handler stays on the shared button after its waypoint is gone, so the press must reach it
  // without firing a list or logging a fault.
  Destroy(&Find("Z"));
  Frame();
  ASSERT_TRUE(ActionButton().Click()) << "still shown: a destroyed zone sends no leave";
  EXPECT_EQ(TakeMarks(), Lines{});
  EXPECT_EQ(Faults(), Lines{});
}

// A level played end to end: the level's activity starts, the player reaches the last waypoint,
// whose lists complete the activity and the level, and the win panel follows.
TEST_F(WaitTriggerTest, TheLastWaypointOfALevelLeadsToTheWinPanel) {
  std::string activity =
      R"({"name": "L1", "components": [{"type": "Activity",
      "OnInitDelayTimer": 0.5, "OnInit": [)" +
      MarkCall("Rec", "L1 started") +
      R"(, {"target": "Activities/L1/Goal", "call": "GameObject.SetActive", "arg": true}],
      "OnComplete": [{"target": "Managers", "call": "GameManager.ActivityCompleted", "arg": 1}]}],
      "children": [)" +
      Zone("Goal", 0, R"("mideventwait": 2)",
           R"(, {"target": "Activities/L1", "call": "Activity.ActivityComplete"})") +
      "]}";
  // Goal starts switched off: the activity's OnInit switches it on.
  activity.replace(activity.find(R"({"name": "Goal")"), 15, R"({"name": "Goal", "active": false)");
  std::string scene = LevelScene();
  // The 14 characters are the whole of {"name": "L1"}, so the stub is swapped for the full
  // activity. If LevelScene() no longer held that exact text, find would return npos and replace
  // would throw.
  scene.replace(scene.find(R"({"name": "L1"})"), 14, activity);
  // The last closing bracket in the text ends the outermost list, so the recorder becomes its
  // final entry.
  scene.insert(scene.rfind(']'), ",\n" + kRecorder);
  WriteScene("GamePlay", scene);
  StartEmpty();
  // The type has to be registered before GamePlay loads, since a scene naming an unknown component
  // type fails to load.
  engine_->Registry().Add<Recorder>("Recorder");
  PlayerPrefs::SetInt("CurrentLevel", 1);
  PlayerPrefs::SetInt("UnlockedLevel", 1);
  PlayerPrefs::SetInt("Cash", 700);
  BootAndPlay("Boot");
  // Counted after booting, so adverts shown on the way into the level do not blur the one expected
  // at its end.
  const int adverts = VideoRequests() + InterstitialAdNetwork::ShownCount();
  EXPECT_TRUE(Find("Activities/L1").activeSelf());
  Run(0.5);
  EXPECT_EQ(TakeMarks(), Lines{"Rec L1 started"});
  Player().transform().SetPosition({0, 1, 20});
  EXPECT_EQ(UntilMarks(), Lines{"Rec Goal TriggerEvents"});
  EXPECT_EQ(Cash(), 700 + 1000 + 500) << "the activity's reward and the level manager's";
  EXPECT_FALSE(Active("UI/WinPanel"));
  Run(1);
  EXPECT_TRUE(Active("UI/WinPanel"));
  EXPECT_EQ(Time::timeScale(), 0.0f);
  EXPECT_EQ(Unlocked(), 2);
  EXPECT_EQ(Level(), 1);
  EXPECT_EQ(Events(), (Lines{"GamePlay1", "LevelComplete1"}));
  EXPECT_EQ(VideoRequests() + InterstitialAdNetwork::ShownCount(), adverts + 1);
  // Two seconds have now been stepped since the waypoint was taken, as long as its gap, but the
  // win panel stopped the clock partway.
  Run(1);
  EXPECT_EQ(TakeMarks(), Lines{}) << "the paused game holds the waypoint's MidEvent";
  EXPECT_EQ(Faults(), Lines{});
}

}  // namespace
}  // namespace cp::test
