// Trigger zones in 3D and 2D: enter and leave as a player and the UI see them.
#include <algorithm>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "support/PhysicsFixture.h"

namespace cp::test {
namespace {

// The tests compare the journal that ZoneLog components write, one line per notification:
// receiver, event, then the other object and its tag. Comparing whole lists checks order and count
// as well as content.
class TriggerTest : public PhysicsFixture {
 protected:
  // The journal lines of one receiver.
  static Lines LinesOf(const std::string& receiver) {
    Lines out;
    // The name must stand at the very start and be followed by a space, so "Zone" does not also
    // pick up lines of "Zone2" or lines where the zone is the other party.
    for (const std::string& l : TriggerJournal())
      if (l.rfind(receiver + " ", 0) == 0) out.push_back(l);
    return out;
  }
};

// A fragment of JSON and not a whole scene; tests append further objects after a comma. The
// capsule's centre at 0.9 is half its height of 1.8, so the feet are at the object's origin.
const char* kPlayer = R"({"name": "Player", "tag": "Player", "position": [0, 0, 0],
    "components": [{"type": "CapsuleCollider", "center": [0, 0.9, 0], "radius": 0.4, "height": 1.8},
                   {"type": "Rigidbody"}, {"type": "ThirdPersonCharacter"},
                   {"type": "ThirdPersonUserInput"}, {"type": "ZoneLog"}]})";

// Adds the ground in front of the given objects. At least one object is needed, or the list would
// end in a comma.
std::string Scene(const std::string& objects) {
  return std::string(R"({"objects": [)") + kGround + "," + objects + "]}";
}

TEST_F(TriggerTest, WalkingThroughAZoneGivesOneEnterAndOneLeaveWithTheWalkersTag) {
  Start(Scene(std::string(kPlayer) + R"(, {"name": "Zone", "position": [0, 1, 5],
      "components": [{"type": "BoxCollider", "isTrigger": true, "size": [4, 2, 2]},
                     {"type": "ZoneLog"}]})"));
  // The player gets time to settle on the ground before the walk begins.
  Run(0.5);
  MoveInput::SetKey("w", true);
  // The zone spans z from 4 to 6, and the capsule's radius is 0.4, so the overlap can start only
  // at about z = 3.6.
  Run(1.0);
  EXPECT_TRUE(TriggerJournal().empty())
      << "still short of the zone at z = " << Position("Player").z;
  Run(3.0);
  MoveInput::SetKey("w", false);
  Run(0.5);
  EXPECT_GT(Position("Player").z, 7.0f) << "walked right through";
  // For each event the zone is told first and then the player, although the player was created
  // earlier. Nothing is repeated during the steps spent inside.
  EXPECT_EQ(TriggerJournal(), (Lines{"Zone enter Player/Player", "Player enter Zone/Untagged",
                                     "Zone exit Player/Player", "Player exit Zone/Untagged"}));
}

TEST_F(TriggerTest, SwitchingOffEndsTheOverlapSilentlyAndBackOnEntersAfresh) {
  // The setter is a plain function pointer, so its lambdas cannot capture and are handed the test
  // object instead.
  struct Case {
    const char* what;
    void (*set)(TriggerTest&, bool on);
  };
  const Case cases[] = {
      {"zone collider", [](TriggerTest& t, bool on) { t.Get<BoxCollider>("Zone").SetEnabled(on); }},
      {"zone object", [](TriggerTest& t, bool on) { t.Find("Zone").SetActive(on); }},
      {"player collider",
       [](TriggerTest& t, bool on) { t.Get<CapsuleCollider>("Player").SetEnabled(on); }},
      {"player object", [](TriggerTest& t, bool on) { t.Find("Player").SetActive(on); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case needs a new scene and an empty journal, since the expected lists below are
    // complete ones.
    SetUp();
    Start(Scene(std::string(kPlayer) + R"(, {"name": "Zone", "position": [0, 1, 0],
        "components": [{"type": "BoxCollider", "isTrigger": true, "size": [4, 2, 4]},
                       {"type": "ZoneLog"}]})"));
    Run(0.25);
    EXPECT_EQ(LinesOf("Zone"), (Lines{"Zone enter Player/Player"}));
    // In 3D a collider or object that is switched off just drops out of the overlap. Neither side
    // hears an exit, whichever of the two was switched.
    c.set(*this, false);
    Run(0.25);
    EXPECT_EQ(LinesOf("Zone"), (Lines{"Zone enter Player/Player"})) << "no leave";
    c.set(*this, true);
    Run(0.25);
    // The journal is not cleared between the phases, so the second enter is added to the first. It
    // shows that the old overlap was forgotten and not resumed.
    EXPECT_EQ(LinesOf("Zone"), (Lines{"Zone enter Player/Player", "Zone enter Player/Player"}));
    // The player's side is checked separately, because LinesOf("Zone") would not show an exit
    // delivered to the player.
    EXPECT_EQ(Count("Player exit Zone/Untagged"), 0);
  }
}

TEST_F(TriggerTest, NoNotificationsWhileTimeStands) {
  Start(Scene(std::string(kPlayer) + R"(, {"name": "Zone", "position": [0, 1, 0],
      "components": [{"type": "BoxCollider", "isTrigger": true, "size": [4, 2, 4]},
                     {"type": "ZoneLog"}]})"));
  // The player stands inside the zone from the start, so the overlap exists all along and only the
  // missing physics steps hold the enter back.
  Time::SetTimeScale(0);
  Run(2.0);
  EXPECT_TRUE(TriggerJournal().empty());
  Time::SetTimeScale(1);
  Run(0.1);
  EXPECT_EQ(LinesOf("Zone"), (Lines{"Zone enter Player/Player"}));
}

TEST_F(TriggerTest, ZonesReportWhatMovesButNotTwoStillThings) {
  Start(Scene(R"({"name": "Zone", "position": [0, 1, 0],
      "components": [{"type": "BoxCollider", "isTrigger": true, "size": [10, 2, 10]},
                     {"type": "ZoneLog"}]},
      {"name": "Crate", "position": [-3, 0.5, 0], "components": [{"type": "BoxCollider"}]},
      {"name": "Lift", "position": [0, 0.5, -3],
       "components": [{"type": "BoxCollider"}, {"type": "Rigidbody", "isKinematic": true}]},
      {"name": "Walker", "tag": "AI", "position": [3, 0, 3],
       "components": [{"type": "CapsuleCollider", "center": [0, 1, 0]}, {"type": "NavMeshAgent"}]},
      {"name": "StillZone", "position": [-3, 0.5, 0],
       "components": [{"type": "SphereCollider", "isTrigger": true}]})"));
  // A pair is reported if one side can move. "Lift" counts through its kinematic body and "Walker"
  // through its NavMeshAgent, without a Rigidbody. "Crate" and "StillZone" have neither, and nor
  // does the zone, so they stay unreported.
  Run(0.25);
  Lines zone = LinesOf("Zone");
  // Only the set of lines matters here; sorting keeps the test independent of delivery order,
  // which has a test of its own.
  std::sort(zone.begin(), zone.end());
  EXPECT_EQ(zone, (Lines{"Zone enter Lift/Untagged", "Zone enter Walker/AI"}));
}

TEST_F(TriggerTest, DisabledComponentsHearTooAndAFaultyOneStopsOnlyItself) {
  Start(Scene(std::string(kPlayer) + R"(, {"name": "Zone", "position": [0, 1, 0],
      "components": [{"type": "BoxCollider", "isTrigger": true, "size": [4, 2, 4]},
                     {"type": "FaultyZone"}, {"type": "ZoneLog", "enabled": false}]})"));
  // FaultyZone stands before ZoneLog on the same object, so its failure would cut off the later
  // component if it were not contained. That ZoneLog is disabled as well and must still be
  // notified.
  Run(0.25);
  EXPECT_EQ(LinesOf("Zone"), (Lines{"Zone enter Player/Player"}));
  EXPECT_TRUE(Debug::Contains("Fault: Zone FaultyZone.OnTriggerEnter: zone broke"));
  // The failure on the zone must not cost the player its own notification either.
  EXPECT_EQ(LinesOf("Player"), (Lines{"Player enter Zone/Untagged"}));
}

TEST_F(TriggerTest, NotificationsOfOneStepFollowTheObjectsCreationOrder) {
  // Switched on in the reverse order, so registration order and creation order differ.
  Start(Scene(R"({"name": "Early", "active": false, "position": [0, 1, 0],
      "components": [{"type": "BoxCollider", "isTrigger": true, "size": [3, 2, 3]},
                     {"type": "ZoneLog"}]},
      {"name": "Late", "active": false, "position": [0, 1, 0],
       "components": [{"type": "SphereCollider", "isTrigger": true, "radius": 2},
                      {"type": "ZoneLog"}]},
      {"name": "Mover", "position": [0, 0.5, 0],
       "components": [{"type": "BoxCollider"}, {"type": "Rigidbody", "isKinematic": true},
                      {"type": "ZoneLog"}]})"));
  // Both zones surround the mover, so both overlaps begin in the same step and only the sorting
  // decides which is delivered first.
  Find("Late").SetActive(true);
  Find("Early").SetActive(true);
  Run(0.1);
  EXPECT_EQ(TriggerJournal(), (Lines{"Early enter Mover/Untagged", "Mover enter Early/Untagged",
                                     "Late enter Mover/Untagged", "Mover enter Late/Untagged"}));
}

TEST_F(TriggerTest, MovingFromOneZoneIntoTheNextInOneStepLeavesTheFirstBeforeEnteringTheSecond) {
  // Both directions are needed. Going through the zones in creation order would happen to give the
  // right result from A to B, but from B to A it would deliver the enter of A before the exit of
  // B.
  const struct {
    const char* from;
    const char* to;
    // Also gives the start: the zones lie at x = -3 and 3, so the player begins at -toX.
    float toX;
  } cases[] = {{"A", "B", 3.0f}, {"B", "A", -3.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.from) + " to " + c.to);
    SetUp();
    // Two zones side by side, made in the same order in both cases; the player starts in `from`.
    Start(Scene(std::string(R"({"name": "A", "position": [-3, 1, 0],
        "components": [{"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]},
                       {"type": "ZoneLog"}]},
        {"name": "B", "position": [3, 1, 0],
         "components": [{"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]},
                        {"type": "ZoneLog"}]},
        {"name": "Player", "tag": "Player", "position": [)") +
                std::to_string(-c.toX) + R"(, 0.5, 0],
         "components": [{"type": "BoxCollider", "size": [0.5, 1, 0.5]},
                        {"type": "Rigidbody", "isKinematic": true}, {"type": "ZoneLog"}]})"));
    Run(0.1);
    // Confirms that the player really began inside the first zone; without that, the exit checked
    // below could not occur.
    ASSERT_EQ(LinesOf(c.from), (Lines{std::string(c.from) + " enter Player/Player"}));
    TriggerJournal().clear();
    // The jump of 6 skips the gap between the zones, and a single frame follows, so exit and enter
    // fall into the same step.
    Find("Player").transform().SetPosition({c.toX, 0.5f, 0});
    Frame();
    EXPECT_EQ(TriggerJournal(), (Lines{std::string(c.from) + " exit Player/Player",
                                       "Player exit " + std::string(c.from) + "/Untagged",
                                       std::string(c.to) + " enter Player/Player",
                                       "Player enter " + std::string(c.to) + "/Untagged"}));
  }
}

// ---- 2D -------------------------------------------------------------------------------------

const char* kUi = R"({"objects": [
    {"name": "Slot", "position": [500, 300, 0],
     "components": [{"type": "BoxCollider2D", "isTrigger": true, "size": [100, 100]},
                    {"type": "ZoneLog"}]},
    {"name": "Item", "tag": "Tatoo", "position": [100, 100, 0],
     "components": [{"type": "BoxCollider2D", "size": [50, 50]}, {"type": "Rigidbody2D"},
                    {"type": "ZoneLog"}]},
    {"name": "Label", "position": [500, 300, 0],
     "components": [{"type": "BoxCollider2D", "size": [40, 40]}]}]})";

TEST_F(TriggerTest, DraggedItemEntersAndLeavesASlot) {
  // The slot covers x from 450 to 550 and y from 250 to 350. The item is 50 wide and starts far
  // off at 100, 100. It is moved onto the slot's lower corner and then out to the left, where its
  // right edge is at 420 + 25 = 445.
  Start(kUi);
  Transform& item = Find("Item").transform();
  Run(0.1);
  EXPECT_TRUE(TriggerJournal().empty()) << "the label has no body, the slot none either";
  item.SetPosition({460, 260, 0});  // corners overlap by 15 units
  Run(0.1);
  item.SetPosition({420, 300, 0});  // edges touch: no overlap
  Run(0.1);
  // As in 3D, the trigger's side is notified before the other one, and each side hears one enter
  // and one exit.
  EXPECT_EQ(TriggerJournal(), (Lines{"Slot enter2D Item/Tatoo", "Item enter2D Slot/Untagged",
                                     "Slot exit2D Item/Tatoo", "Item exit2D Slot/Untagged"}));
}

TEST_F(TriggerTest, SwitchingOffA2DColliderDeliversLeaveAndBackOnEntersAgain) {
  struct Case {
    const char* what;
    void (*set)(TriggerTest&, bool on);
    // What must be delivered on switching off, which differs between a collider and a whole
    // object.
    Lines afterOff;
  };
  // Unlike in 3D, leaving is announced here. With only the collider off, both objects are still
  // active and both hear it; with an object off, that object hears nothing and only the other side
  // is told.
  const Case cases[] = {
      {"item collider",
       [](TriggerTest& t, bool on) { t.Get<BoxCollider2D>("Item").SetEnabled(on); },
       {"Slot exit2D Item/Tatoo", "Item exit2D Slot/Untagged"}},
      {"item object",
       [](TriggerTest& t, bool on) { t.Find("Item").SetActive(on); },
       {"Slot exit2D Item/Tatoo"}},
      {"slot object",
       [](TriggerTest& t, bool on) { t.Find("Slot").SetActive(on); },
       {"Item exit2D Slot/Untagged"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    Start(kUi);
    Find("Item").transform().SetPosition({500, 300, 0});
    Run(0.1);
    // One enter for each side. The check stops the test early if the overlap never began, as the
    // rest depends on it.
    ASSERT_EQ(TriggerJournal().size(), 2u);
    TriggerJournal().clear();
    c.set(*this, false);
    Run(0.1);
    EXPECT_EQ(TriggerJournal(), c.afterOff);
    // Clearing before each switch lets the lists below hold just the lines of that one change.
    TriggerJournal().clear();
    c.set(*this, true);
    Run(0.1);
    // Coming back gives the full pair of enters in every case, even where only one side had heard
    // the exit.
    EXPECT_EQ(TriggerJournal(), (Lines{"Slot enter2D Item/Tatoo", "Item enter2D Slot/Untagged"}));
  }
}

TEST_F(TriggerTest, DestroyingA2DItemIsSilent) {
  Start(kUi);
  Find("Item").transform().SetPosition({500, 300, 0});
  Run(0.1);
  TriggerJournal().clear();
  // Destroying differs from switching off: the slot stays active but gets no exit for an item that
  // no longer exists.
  Destroy(&Find("Item"));
  Run(0.2);
  EXPECT_TRUE(TriggerJournal().empty());
}

TEST_F(TriggerTest, BadSizeOfA2DColliderIsReportedAndItsMagnitudeUsed) {
  Start(R"({"objects": [
      {"name": "Slot", "position": [0, 0, 0],
       "components": [{"type": "BoxCollider2D", "isTrigger": true, "size": [-100, 100]},
                      {"type": "ZoneLog"}]},
      {"name": "Item", "position": [40, 0, 0],
       "components": [{"type": "BoxCollider2D", "size": [10, 10]}, {"type": "Rigidbody2D"}]}]})");
  // With the width taken as 100 the slot spans x from -50 to 50, and the item, from 35 to 45, lies
  // inside. The enter below therefore depends on the corrected size.
  Run(0.2);
  EXPECT_TRUE(Debug::Contains(
      "BoxCollider2D on \"Slot\": size (-100, 100) is not positive; using (100, 100)"));
  EXPECT_EQ(LinesOf("Slot"), (Lines{"Slot enter2D Item/Untagged"}));
}

}  // namespace
}  // namespace cp::test

namespace cp::test {
namespace {

// Switches on the object named "Late" when something enters its zone.
class LateSpawner : public Component {
 public:
  // The lookup has to find "Late" while it is still inactive. The result is used unchecked, so a
  // scene with this component must contain an object of that name.
  void OnTriggerEnter(Collider&) override { Engine::Current().Find("Late")->SetActive(true); }
};

// Writes its first frame and its trigger notifications into the journal.
class StartProbe : public Component {
 public:
  // Shares the journal with the trigger lines, so the order of start and enter can be read from
  // one list.
  void Start() override { TriggerJournal().push_back(gameObject().name + " start"); }
  void OnTriggerEnter(Collider& other) override {
    TriggerJournal().push_back(gameObject().name + " enter " + other.gameObject().name);
  }
};

TEST_F(TriggerTest, AnObjectSwitchedOnByATriggerStartsBeforeTheNextStepNotifiesIt) {
  // Both types are local to this test, so they are registered before the scene that refers to them
  // by name is loaded.
  engine_->Registry().Add<LateSpawner>("LateSpawner");
  engine_->Registry().Add<StartProbe>("StartProbe");
  Start(Scene(R"({"name": "Walker", "tag": "Player", "position": [0, 1, 0],
        "components": [{"type": "BoxCollider", "size": [1, 1, 1]},
                       {"type": "Rigidbody", "isKinematic": true}]},
      {"name": "Zone", "position": [0, 1, 0],
        "components": [{"type": "BoxCollider", "isTrigger": true, "size": [3, 2, 3]},
                       {"type": "LateSpawner"}]},
      {"name": "Late", "active": false, "position": [10, 1, 0],
        "components": [{"type": "BoxCollider", "size": [1, 1, 1]},
                       {"type": "Rigidbody", "isKinematic": true}, {"type": "StartProbe"}]},
      {"name": "Zone2", "position": [10, 1, 0],
        "components": [{"type": "BoxCollider", "isTrigger": true, "size": [3, 2, 3]}]})"));
  // One long frame holds two physics steps: the first switches "Late" on, the second is the
  // first that can see it inside Zone2.
  engine_->Step(0.04);
  // One more ordinary frame follows, and the journal must still hold a single enter, so the
  // notification is neither lost nor repeated.
  engine_->Step(kStep);
  // The start has to come first even though the object was switched on in the middle of a frame: a
  // component must not get a trigger notification before its Start has run.
  EXPECT_EQ(TriggerJournal(), (Lines{"Late start", "Late enter Zone2"}));
}

}  // namespace
}  // namespace cp::test
