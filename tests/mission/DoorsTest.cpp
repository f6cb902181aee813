// Doors: the automatic door opens while the player is in its zone; the toggling doors and the
// two-sided door take the level manager's door button by the shared action-button protocol,
// the fridge door uses a button of its own and keeps its handler when the player leaves.
#include <utility>

#include "mission/DoorOpenClose.h"
#include "mission/FridgeDoor.h"
#include "mission/LevelScriptFixture.h"
#include "mission/NewDoorController.h"
#include "platform/animation/Animator.h"
#include "platform/audio/SilentAudioBackend.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace cp::test {
namespace {

// A door object at z = 40 (out of every zone) with the given animator controller.
std::string DoorObject(const std::string& name, const std::string& controller) {
  return R"({"name": ")" + name + R"(", "position": [0, 0, 40], "components": [
      {"type": "Animator", "runtimeAnimatorController": "animators/)" +
         controller + R"(.json"}], "children": [{"name": "Hinge"}]})";
}
// A trigger zone 4 m wide at x = `x`, z = 20 carrying `component` (a JSON object).
std::string Zone(const std::string& name, float x, const std::string& component) {
  return R"({"name": ")" + name + R"(", "position": [)" + std::to_string(x) + R"(, 1, 20],
      "components": [{"type": "BoxCollider", "isTrigger": true, "size": [4, 2, 4]}, )" +
         component + "]}";
}
const Vec3 kOutside{0, 1, -20};

class DoorsTest : public LevelPlayFixture {
 protected:
  bool Bool(const std::string& door, const std::string& name) {
    return Get<Animator>(door).GetBool(name);
  }
  Button& DoorButton() { return *GameManager::Instance->DoorButton; }
  bool DoorShown() { return DoorButton().gameObject().activeSelf(); }
  /// Presses the door button as a tap would (a fault in a handler is contained and logged);
  /// false if the button took no press.
  bool Press() {
    Button& button = DoorButton();
    const bool taken = button.IsInteractable();
    Engine::Guard(&button, "OnPointerClick", [&] { button.Click(); });
    Frame();
    return taken;
  }
};

TEST_F(DoorsTest, TheAutomaticDoorIsOpenWhileThePlayerIsInItsZone) {
  Play(DoorObject("Slide", "SlidingDoor") + "," +
       Zone("Z", 0, R"({"type": "DoorAutomatic", "Door": "Slide"})") + R"(,
       {"name": "Passer", "tag": "AI", "position": [-20, 1, -20], "components": [
         {"type": "BoxCollider"}, {"type": "Rigidbody", "isKinematic": true}]})");
  EXPECT_FALSE(Bool("Slide", "Open"));
  MoveTo(Find("Passer"), {0, 1, 20});
  EXPECT_FALSE(Bool("Slide", "Open")) << "only the player opens it";
  MoveTo(Player(), {0.5f, 1, 20});
  EXPECT_TRUE(Bool("Slide", "Open"));
  EXPECT_FALSE(DoorShown()) << "no button for an automatic door";
  MoveTo(Find("Passer"), kOutside);
  EXPECT_TRUE(Bool("Slide", "Open")) << "someone else leaving does not close it";
  MoveTo(Player(), kOutside);
  EXPECT_FALSE(Bool("Slide", "Open"));
  // The door slides along its track while it opens and back when it closes.
  MoveTo(Player(), {0.5f, 1, 20});
  Frames(64);
  EXPECT_LT(Find("Slide/Hinge").transform().localPosition.x, -1.4f);
  MoveTo(Player(), kOutside);
  Frames(64);
  EXPECT_NEAR(Find("Slide/Hinge").transform().localPosition.x, -0.5f, 1e-4f);
  EXPECT_EQ(Faults(), Lines{});
}

// The sliding door's animator plays the door's sound as it starts to open and to close.
TEST_F(DoorsTest, TheSlidingDoorSoundsAsItOpensAndAsItCloses) {
  Play(R"({"name": "Slide", "position": [0, 0, 40], "components": [
      {"type": "Animator", "runtimeAnimatorController": "animators/SlidingDoor.json"},
      {"type": "AudioSource", "clip": "sounds/whoosh.wav"}], "children": [{"name": "Hinge"}]},)" +
       Zone("Z", 0, R"({"type": "DoorAutomatic", "Door": "Slide"})"));
  auto& audio = static_cast<SilentAudioBackend&>(engine_->Audio());
  auto plays = [&] {
    int n = 0;
    for (const auto& e : audio.Events())
      if (e.what == "play" && e.clip == "sounds/whoosh.wav") ++n;
    return n;
  };
  audio.Clear();
  Frames(64);
  EXPECT_EQ(plays(), 0) << "a closed door is quiet";
  MoveTo(Player(), {0.5f, 1, 20});
  Frames(64);
  EXPECT_EQ(plays(), 1) << "opening";
  MoveTo(Player(), kOutside);
  Frames(64);
  EXPECT_EQ(plays(), 2) << "closing, once, and not again when it is shut";
  EXPECT_EQ(Faults(), Lines{});
}

TEST_F(DoorsTest, TheToggleDoorTakesTheDoorButtonAndKeepsItsOwnState) {
  Play(DoorObject("Swing", "SwingDoor") + "," +
       Zone("Z", 0, R"({"type": "DoorOpenClose", "Door": "Swing"})"));
  MoveTo(Player(), {0, 1, 20});
  ASSERT_TRUE(DoorShown()) << "the level manager's door button";
  EXPECT_FALSE(ActionShown()) << "not the action button";
  ASSERT_TRUE(Press());
  EXPECT_TRUE(Bool("Swing", "Open"));
  ASSERT_TRUE(Press());
  EXPECT_FALSE(Bool("Swing", "Open"));

  // DoorOpen from an event list leaves the door's own state closed: the next press "opens" it
  // again (no visible change) and only the press after that closes it.
  DoorOpenClose& door = Get<DoorOpenClose>("Z");
  door.DoorOpen();
  EXPECT_TRUE(Bool("Swing", "Open"));
  EXPECT_FALSE(door.doorState());
  ASSERT_TRUE(Press());
  EXPECT_TRUE(Bool("Swing", "Open"));
  ASSERT_TRUE(Press());
  EXPECT_FALSE(Bool("Swing", "Open"));
  door.DoorClose();
  EXPECT_FALSE(door.doorState());

  // Leaving hides the button and clears what the door added to it.
  MoveTo(Player(), kOutside);
  EXPECT_FALSE(DoorShown());
  EXPECT_EQ(DoorButton().onClick.ListenerCount(), 0);
  EXPECT_EQ(Faults(), Lines{});
}

TEST_F(DoorsTest, TheDoorButtonBelongsToTheDoorEnteredLast) {
  Play(DoorObject("A", "SwingDoor") + "," + DoorObject("B", "SwingDoor") + "," +
       Zone("ZA", 0, R"({"type": "DoorOpenClose", "Door": "A"})") + "," +
       Zone("ZB", 3, R"({"type": "DoorOpenClose", "Door": "B"})"));
  MoveTo(Player(), {-1, 1, 20});
  MoveTo(Player(), {1.5f, 1, 20});  // inside both zones, B entered last
  ASSERT_TRUE(Press());
  EXPECT_FALSE(Bool("A", "Open"));
  EXPECT_TRUE(Bool("B", "Open"));
  EXPECT_EQ(DoorButton().onClick.ListenerCount(), 1) << "one run-time handler at a time";
  // Back into A alone: leaving B hid the button, so A must be entered afresh.
  MoveTo(Player(), {-1, 1, 20});
  EXPECT_FALSE(DoorShown());
  MoveTo(Player(), kOutside);
  MoveTo(Player(), {-1, 1, 20});
  ASSERT_TRUE(Press());
  EXPECT_TRUE(Bool("A", "Open"));
  EXPECT_TRUE(Bool("B", "Open"));
}

TEST_F(DoorsTest, TheFridgeDoorUsesItsOwnButtonAndKeepsItsHandlerWhenThePlayerLeaves) {
  const std::string fridgeButton = R"({"name": "FridgeUI", "children": [
      {"name": "Open", "active": false, "components": [{"type": "Image"}, {"type": "Button"}]}]})";
  // The scene data sets doorstate: the door counts as open, so the first press closes it.
  Play(fridgeButton + "," + DoorObject("Fridge", "SwingDoor") + "," +
       Zone("Z", 0, R"({"type": "FridgeDoor", "doorstate": true, "actionbtn": "FridgeUI/Open",
                        "door": "Fridge"})"));
  Button& own = Get<Button>("FridgeUI/Open");
  Get<Animator>("Fridge").SetBool("Open", true);
  MoveTo(Player(), {0, 1, 20});
  EXPECT_TRUE(own.gameObject().activeSelf());
  EXPECT_FALSE(DoorShown()) << "not the level manager's door button";
  ASSERT_TRUE(own.Click());
  EXPECT_FALSE(Bool("Fridge", "Open"));
  EXPECT_FALSE(Get<FridgeDoor>("Z").doorstate);

  MoveTo(Player(), kOutside);
  EXPECT_FALSE(own.gameObject().activeSelf());
  EXPECT_EQ(own.onClick.ListenerCount(), 1) << "the handler stays after leaving";
  // Shown again by anything else, the button still works the fridge.
  own.gameObject().SetActive(true);
  ASSERT_TRUE(own.Click());
  EXPECT_TRUE(Bool("Fridge", "Open"));
  // Entering again replaces the handler rather than adding a second one.
  MoveTo(Player(), {0, 1, 20});
  EXPECT_EQ(own.onClick.ListenerCount(), 1);
  Get<FridgeDoor>("Z").doorClose();
  EXPECT_FALSE(Bool("Fridge", "Open"));
  EXPECT_TRUE(Get<FridgeDoor>("Z").doorstate) << "doorClose leaves the toggle state alone";
  EXPECT_EQ(Faults(), Lines{});
}

TEST_F(DoorsTest, ATwoSidedDoorClosesOnTheThirdPressBecauseEachSideKeepsItsStatus) {
  // One door animator, a controller on each side naming the other.
  Play(DoorObject("Office", "TwoSidedDoor") + "," +
       Zone("In", 0, R"({"type": "NewDoorController", "DoorAnimator": "Office#Animator",
                         "door": "DoorInside", "newDoorController": "Out#NewDoorController"})") +
       "," + Zone("Out", 10, R"({"type": "NewDoorController", "DoorAnimator": "Office#Animator",
                          "door": 1, "newDoorController": "In#NewDoorController"})"));
  struct Step {
    const char* side;
    Vec3 at;
    bool inside, outside;
  };
  const Step steps[] = {
      {"open from the inside", {0, 1, 20}, true, false},
      {"open from the outside", {10, 1, 20}, false, true},
      {"inside again: that side's status is still set", {0, 1, 20}, false, false},
      {"inside once more", {0, 1, 20}, true, false},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.side);
    MoveTo(Player(), kOutside);
    MoveTo(Player(), s.at);
    ASSERT_TRUE(DoorShown());
    ASSERT_TRUE(Press());
    EXPECT_EQ(Bool("Office", "DoorInside"), s.inside);
    EXPECT_EQ(Bool("Office", "DoorOutside"), s.outside);
  }
  EXPECT_TRUE(Get<NewDoorController>("Out").Status()) << "the outside was pressed once";
  MoveTo(Player(), kOutside);
  EXPECT_FALSE(DoorShown());
  EXPECT_EQ(DoorButton().onClick.ListenerCount(), 0);
  EXPECT_EQ(Faults(), Lines{});
}

TEST_F(DoorsTest, ADoorWhoseObjectIsGoneIsLeftAloneWithALogLine) {
  Play(DoorObject("Slide", "SlidingDoor") + "," + DoorObject("Swing", "SwingDoor") + "," +
       Zone("Auto", 0, R"({"type": "DoorAutomatic", "Door": "Slide"})") + "," +
       Zone("Toggle", 10, R"({"type": "DoorOpenClose", "Door": "Swing"})"));
  Destroy(&Find("Slide"));
  Destroy(&Find("Swing"));
  Frame();
  Debug::Clear();
  MoveTo(Player(), {0, 1, 20});
  MoveTo(Player(), {10, 1, 20});
  ASSERT_TRUE(Press());
  EXPECT_EQ(Faults(), Lines{});
  int gone = 0;
  for (const std::string& line : Debug::Lines())
    if (line.find("its door is gone") != std::string::npos) ++gone;
  EXPECT_EQ(gone, 3) << "entering and leaving the automatic door's zone, and the toggle's press";
  // The toggle still counted the press: its own state is not a reference to the door.
  EXPECT_TRUE(Get<DoorOpenClose>("Toggle").doorState());
}

TEST_F(DoorsTest, ATwoSidedDoorWhoseOtherSideIsGoneStillTogglesThisSide) {
  Play(DoorObject("Office", "TwoSidedDoor") + "," +
       Zone("In", 0, R"({"type": "NewDoorController", "DoorAnimator": "Office#Animator",
                         "door": "DoorInside", "newDoorController": "Out#NewDoorController"})") +
       "," + Zone("Out", 10, R"({"type": "NewDoorController", "DoorAnimator": "Office#Animator",
                          "door": "DoorOutside", "newDoorController": "In#NewDoorController"})"));
  Destroy(&Find("Out"));
  Frame();
  MoveTo(Player(), {0, 1, 20});
  ASSERT_TRUE(Press());
  // This side's bool and status changed before the missing side was reached; that step is a
  // contained fault of the one press, and the next press works the same way.
  EXPECT_TRUE(Bool("Office", "DoorInside"));
  EXPECT_EQ(Faults().size(), 1u);
  ASSERT_TRUE(Press());
  EXPECT_FALSE(Bool("Office", "DoorInside"));
  EXPECT_EQ(Faults().size(), 2u);
}

}  // namespace
}  // namespace cp::test
