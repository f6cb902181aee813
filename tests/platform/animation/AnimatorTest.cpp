// Animators: parameters, transitions, keyframe tracks on children, layers and weights, playing
// states by name, controller swaps, animation events, time modes, and what is ignored.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/animation/Animator.h"
#include "platform/core/Component.h"
#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/packages/ThirdPersonCharacter.h"
#include "platform/storage/AssetDatabase.h"
#include "platform/storage/PrefStore.h"
#include "support/Journal.h"
#include "support/SceneFixture.h"

namespace cp::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

/// Receives animation events.
class Stepper : public Component {
 public:
  // The number passed in ends up in the journal line, which tells events apart: Idle sends 1 and
  // Wave sends 9.
  void Footstep(int foot) { Journal().push_back("Footstep " + std::to_string(foot)); }
  void Crash() {
    // The line is written before the throw, so a test can see that the call was made even though
    // it ended in a fault.
    Journal().push_back("Crash");
    throw ScriptFault("crashed");
  }
  static void Describe(TypeBuilder<Stepper>& t) {
    // Events find their function by these names. A controller that names an operation no
    // registered type has is refused at load, so the names must match the JSON below.
    t.Op("Footstep", &Stepper::Footstep).Op("Crash", &Stepper::Crash);
  }
};

/// Takes the same event name without an argument.
class Walker : public Component {
 public:
  // Writes "Walk" instead of "Footstep", so the journal shows which of the two components took an
  // event of the same name.
  void Footstep() { Journal().push_back("Walk"); }
  static void Describe(TypeBuilder<Walker>& t) { t.Op("Footstep", &Walker::Footstep); }
};

// The tests rely on these numbers. Idle lifts Arm from y 0 to 4 in one second, so y is four times
// the time within the loop. Run has a single key and holds Arm at x 8. Hurt can be entered from
// any state and leaves without a condition, while Fast has no way out of its own. Upper starts at
// weight 0, Two and Three have no states, and Vehicle names no default state.
constexpr const char* kPlayer = R"({
  "parameters": [{"name": "Run", "type": "bool"}, {"name": "CarStatus", "type": "float"},
                 {"name": "Hit", "type": "trigger"}, {"name": "Step", "type": "int", "default": 2}],
  "layers": [
    {"name": "Base", "defaultState": "Idle", "states": [
      {"name": "Idle", "duration": 1, "loop": true,
       "tracks": [{"path": "Arm", "property": "position", "keys": [[0, [0, 0, 0]], [1, [0, 4, 0]]]}],
       "events": [{"time": 0.5, "function": "Footstep", "arg": 1}],
       "transitions": [{"to": "Run", "conditions": [{"parameter": "Run", "is": true}]}]},
      {"name": "Run", "duration": 0.5, "loop": true,
       "tracks": [{"path": "Arm", "property": "position", "keys": [[0, [8, 0, 0]]]}],
       "transitions": [{"to": "Idle", "conditions": [{"parameter": "Run", "is": false}]},
                       {"to": "Fast", "conditions": [{"parameter": "CarStatus", "greater": 3}]}]},
      {"name": "Fast", "duration": 0.25},
      {"name": "Hurt", "duration": 0.5, "transitions": [{"to": "Idle"}]}],
     "anyState": [{"to": "Hurt", "conditions": [{"parameter": "Hit"}]}]},
    {"name": "Upper", "weight": 0, "states": [
      {"name": "Empty"},
      {"name": "Wave", "duration": 1,
       "tracks": [{"path": "Arm", "property": "position", "keys": [[0, [0, 0, 10]]]},
                  {"path": "Arm", "property": "rotation", "keys": [[0, [0, 0, 0]], [1, [0, 0, 90]]]}],
       "events": [{"time": 0, "function": "Footstep", "arg": 9}]}]},
    {"name": "Two"}, {"name": "Three"},
    {"name": "Vehicle", "states": [{"name": "Walk"}, {"name": "Drive Car"}]}]})";

// Shares no parameter or state name with the player controller, so it shows both what a swap
// brings in and what a motor does with a controller that lacks its parameters.
constexpr const char* kOther =
    R"({"parameters": [{"name": "Open", "type": "bool", "default": true}],
  "layers": [{"states": [{"name": "Closed"}]}]})";

class AnimatorTest : public SceneFixture {
 protected:
  // The journal outlives the fixture, so lines from an earlier test are dropped first. Both
  // component types are registered before a test loads a controller, because event functions are
  // checked against the registered operations.
  AnimatorTest() {
    Journal().clear();
    engine_->Registry().Add<Stepper>("Stepper");
    engine_->Registry().Add<Walker>("Walker");
    WriteAsset("animators/Player.json", kPlayer);
    WriteAsset("animators/Other.json", kOther);
  }
  // The extra fields are pasted straight after the controller path, so a non-empty string must
  // begin with a comma, as in the unscaled clock test.
  void StartPlayer(const std::string& animatorFields = "") {
    Start(R"({"objects": [{"name": "Player", "components": [
        {"type": "Animator", "runtimeAnimatorController": "animators/Player.json")" +
          animatorFields + R"(}, {"type": "Stepper"}],
      "children": [{"name": "Arm"}]}]})");
  }
  Animator& Anim() { return Get<Animator>("Player"); }
  Vec3 Arm() { return Find("Player/Arm").transform().localPosition; }
  // Swapping with an empty vector hands out the lines and clears the journal in one go, so each
  // call returns just what was written since the previous one.
  static std::vector<std::string> Take() {
    std::vector<std::string> out;
    out.swap(Journal());
    return out;
  }
};

TEST_F(AnimatorTest, ParametersStartAtTheirDefaultsAndReadBackWhatWasSet) {
  StartPlayer();
  Animator& a = Anim();
  EXPECT_FALSE(a.GetBool("Run"));
  EXPECT_EQ(a.GetFloat("CarStatus"), 0);
  EXPECT_EQ(a.GetInteger("Step"), 2);
  // A trigger is read through GetBool and starts unset.
  EXPECT_FALSE(a.GetBool("Hit"));
  a.SetBool("Run", true);
  a.SetFloat("CarStatus", 4);
  a.SetInteger("Step", -1);
  EXPECT_TRUE(a.GetBool("Run"));
  EXPECT_EQ(a.GetFloat("CarStatus"), 4);
  EXPECT_EQ(a.GetInteger("Step"), -1);
  EXPECT_EQ(a.layerCount(), 5);
  EXPECT_EQ(a.GetCurrentStateName(0), "Idle");
  EXPECT_EQ(a.GetCurrentStateName(1), "Empty");
  // A layer without states counts as a layer but has an empty current state name.
  EXPECT_EQ(a.GetCurrentStateName(2), "");
  // Vehicle has no "defaultState", so its first state is the one it starts in.
  EXPECT_EQ(a.GetCurrentStateName(4), "Walk");
  EXPECT_EQ(a.GetLayerWeight(1), 0);
  // Vehicle gives no weight either and gets 1, whereas Upper states its 0.
  EXPECT_EQ(a.GetLayerWeight(4), 1);
}

// Each row acts, runs its frames and then checks the base layer. The rows build on each other:
// every one starts from the state the row before left behind, so their order matters.
TEST_F(AnimatorTest, TransitionsFollowTheParametersOnTheNextAnimationStep) {
  StartPlayer();
  Animator& a = Anim();
  struct Step {
    std::function<void()> act;
    double seconds;
    const char* state;
  } steps[] = {
      {[&] { a.SetBool("Run", true); }, 0, "Idle"},  // nothing happens before the step
      {[] {}, 1.0 / 64, "Run"},
      {[&] { a.SetFloat("CarStatus", 3); }, 1.0 / 64, "Run"},  // 3 is not greater than 3
      {[&] { a.SetFloat("CarStatus", 3.5f); }, 1.0 / 64, "Fast"},
      {[&] {
         // Run is cleared here so that Idle holds later on. Were it still true, Idle would go on
         // to Run as soon as Hurt had ended.
         a.SetBool("Run", false);
         a.SetTrigger("Hit");
       },
       1.0 / 64, "Hurt"},  // from any state
      {[] {}, 0.25, "Hurt"},
      {[] {}, 0.25 + 1.0 / 64, "Idle"},  // Hurt leaves at its end
      {[] {}, 0.5, "Idle"},
  };
  for (const Step& s : steps) {
    s.act();
    // Adding 0.5 rounds to the nearest frame instead of cutting down. The two Hurt rows give 16
    // and 17 frames, 33 after the one that entered it, which is just past the 32 frames of its 0.5
    // s.
    Frames(static_cast<int>(s.seconds * 64 + 0.5));
    EXPECT_EQ(a.GetCurrentStateName(0), s.state) << s.seconds;
  }
  // Had the trigger stayed set, the transition from any state would have led back to Hurt during
  // the last half second of Idle.
  EXPECT_FALSE(a.GetBool("Hit"));  // the transition used the trigger up
}

TEST_F(AnimatorTest, ACharacterMotorDrivesTheAnimatorAndLeavesOtherControllersAlone) {
  Start(R"({"objects": [
      {"name": "Walker", "components": [
        {"type": "Animator", "runtimeAnimatorController": "animators/Player.json"},
        {"type": "ThirdPersonCharacter"}]},
      {"name": "Crate", "components": [
        {"type": "Animator", "runtimeAnimatorController": "animators/Other.json"},
        {"type": "ThirdPersonCharacter"}]}]})");
  // Clears what loading may have logged, so the check at the end sees only lines written while the
  // characters move.
  Debug::Clear();
  // Each row: the motor's input for a few frames, and the walker's state after them.
  const struct {
    // The last row uses half input along another axis: Run depends on there being movement, not on
    // full strength or direction.
    Vec3 move;
    const char* state;
  } rows[] = {{{1, 0, 0}, "Run"}, {{0, 0, 0}, "Idle"}, {{0, 0, 0.5f}, "Run"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.state);
    for (int frame = 0; frame < 3; ++frame) {
      // Input is given again before every frame, and both characters get the same, so the
      // controller is the only difference between them.
      Get<ThirdPersonCharacter>("Walker").Move(row.move);
      Get<ThirdPersonCharacter>("Crate").Move(row.move);
      Frames(1);
    }
    EXPECT_EQ(Get<Animator>("Walker").GetCurrentStateName(0), row.state);
    EXPECT_EQ(Get<Animator>("Crate").GetCurrentStateName(0), "Closed");
  }
  EXPECT_FALSE(Debug::ContainsFragment("ignored"))
      << "a controller without Run or Speed is skipped";
}

TEST_F(AnimatorTest, TracksMoveChildrenAlongTheirKeysAndLoopingStatesWrap) {
  StartPlayer();
  Frames(16);  // 0.25 s
  // Idle's y is 4 times 0.25 s, which is 1.
  EXPECT_FLOAT_EQ(Arm().y, 1);
  Frames(64);  // 1.25 s: the second loop
  // 80 frames are 1.25 s in all. The one second loop wraps that to 0.25 s, so y is 1 again and not
  // 5 or a held 4.
  EXPECT_FLOAT_EQ(Arm().y, 1);
  Anim().SetBool("Run", true);
  Frame();
  // Run's only key is at time 0, and its value holds for the whole state. Arm jumps there within a
  // single frame, so no blend from Idle is left over.
  EXPECT_EQ(Arm(), (Vec3{8, 0, 0}));
}

TEST_F(AnimatorTest, HigherLayersBlendOverLowerOnesByTheirWeight) {
  StartPlayer();
  Animator& a = Anim();
  // Wave is started while Upper still has weight 0. Its clock runs on regardless, which the
  // rotation at the end depends on.
  a.Play("Wave", 1);
  Frames(32);                         // 0.5 s: Idle puts the arm at y 2, Wave at z 10
  EXPECT_EQ(Arm(), (Vec3{0, 2, 0}));  // weight 0: no say
  a.SetLayerWeight(1, 0.5f);
  Frame();
  // This is frame 33. Wave has y 0, so half of each layer gives 0.5 * 2.0625 + 0.5 * 0 for y, and
  // 0.5 * 10 for z.
  EXPECT_FLOAT_EQ(Arm().y, 1.03125f);  // half of Idle's 2.0625 at 0.515625 s
  EXPECT_FLOAT_EQ(Arm().z, 5);
  a.SetLayerWeight(1, 1);
  Frame();
  // At full weight the upper layer replaces the lower one, so nothing of Idle's y remains.
  EXPECT_EQ(Arm(), (Vec3{0, 0, 10}));
  const Vec3 right = Find("Player/Arm").transform().localRotation.Rotate({1, 0, 0});
  // Frame 34 is 0.53125 s into Wave, which turns 90 degrees about z in a second: 47.8 degrees. The
  // x axis turned by that angle has its sine as y. The tolerance allows for float rounding.
  EXPECT_NEAR(right.y, std::sin(0.53125f * 90 * 3.14159265f / 180), 1e-5f);
}

TEST_F(AnimatorTest, PlaySwitchesALayerAndUnknownNamesAreLoggedAndIgnored) {
  StartPlayer();
  Animator& a = Anim();
  a.Play("Drive Car", 4);
  EXPECT_EQ(a.GetCurrentStateName(4), "Drive Car");
  // Leaving the layer out is logged as -1, as the line for "Fly" below shows.
  a.Play("Run");  // any layer: the first that has it
  EXPECT_EQ(a.GetCurrentStateName(0), "Run");
  Debug::Clear();
  // The state exists, but in layer 4. A named layer is searched alone, without falling back to the
  // others.
  a.Play("Drive Car", 0);
  a.Play("Fly");
  a.Play("Walk", 9);
  a.SetBool("Jump", true);
  a.SetFloat("Run", 1);  // a bool, not a float
  a.SetLayerWeight(7, 1);
  EXPECT_EQ(a.GetCurrentStateName(0), "Run");
  EXPECT_EQ(a.GetCurrentStateName(4), "Drive Car");
  EXPECT_FALSE(a.GetBool("Run"));
  // Matching the whole list proves one line for each ignored call, in call order, and nothing else
  // logged.
  EXPECT_THAT(Debug::Lines(),
              ElementsAre(HasSubstr("Play(\"Drive Car\", 0) ignored: no such state"),
                          HasSubstr("Play(\"Fly\", -1) ignored: no such state"),
                          HasSubstr("Play(\"Walk\", 9) ignored: no such state"),
                          HasSubstr("SetBool(\"Jump\") ignored: no such parameter"),
                          HasSubstr("SetFloat(\"Run\") ignored: the parameter has another type"),
                          HasSubstr("SetLayerWeight(7) ignored: no such layer")));
}

TEST_F(AnimatorTest, WithoutAControllerOrOnAnInactiveObjectOperationsAreLoggedNoOps) {
  StartPlayer();
  Animator& a = Anim();
  std::string error;
  // The handle stays in this local to the end of the test, since SetController is given only the
  // raw pointer.
  auto other = engine_->Assets().Load<AnimatorController>("animators/Other.json", error);
  ASSERT_TRUE(other) << error;

  a.SetController(nullptr);
  Debug::Clear();
  a.SetBool("Run", true);
  a.Play("Run", 0);
  a.SetLayerWeight(1, 1);
  // Frames without a controller must add no log lines: the three counted below come from the three
  // calls above.
  Frames(4);
  EXPECT_EQ(a.layerCount(), 0);
  EXPECT_EQ(LogLines("ignored: there is no controller").size(), 3u);

  a.SetController(other.get());
  // The new controller's default and first state are in place at once, with no frame run in
  // between.
  EXPECT_TRUE(a.GetBool("Open"));
  EXPECT_EQ(a.GetCurrentStateName(0), "Closed");

  Find("Player").SetActive(false);
  Debug::Clear();
  a.SetBool("Open", false);
  // Removing the controller is refused too, so the old one is still there below. Reading
  // parameters keeps working while the object is inactive.
  a.SetController(nullptr);
  EXPECT_TRUE(a.GetBool("Open"));
  EXPECT_EQ(a.runtimeAnimatorController(), other.get());
  EXPECT_THAT(Debug::Lines(), ElementsAre(HasSubstr("ignored: the object is inactive"),
                                          HasSubstr("ignored: the object is inactive")));
}

TEST_F(AnimatorTest, SwitchingTheObjectOffAndOnStartsOver) {
  StartPlayer();
  Animator& a = Anim();
  a.SetBool("Run", true);
  a.Play("Drive Car", 4);
  Frames(2);
  Find("Player").SetActive(false);
  // Off and on happen with no frame between, so the reset comes from the switching itself. It
  // covers parameters as well as the state of every layer checked here.
  Find("Player").SetActive(true);
  EXPECT_FALSE(a.GetBool("Run"));
  EXPECT_EQ(a.GetCurrentStateName(0), "Idle");
  EXPECT_EQ(a.GetCurrentStateName(4), "Walk");
}

TEST_F(AnimatorTest, EventsCallOperationsByNameEachTimeTheirTimeComes) {
  StartPlayer();
  Frames(32);  // the event at 0.5 s is due at the end of the 32nd step
  EXPECT_THAT(Take(), ElementsAre("Footstep 1"));
  // 96 frames are 1.5 s, which takes in the second loop's event at 0.5 s and stops short of the
  // third at 2.5 s.
  Frames(64);  // one more loop
  EXPECT_THAT(Take(), ElementsAre("Footstep 1"));
  // Events of a layer with weight 0 stay silent; an event at 0 fires when the state starts.
  Anim().Play("Wave", 1);
  Frames(2);
  EXPECT_THAT(Take(), IsEmpty());
  Anim().SetLayerWeight(1, 1);
  // Starts Wave again from 0, because the first Play has already carried it past its event at that
  // time. Idle's own event is not due in these frames, so the 9 stands alone.
  Anim().Play("Wave", 1, 0);
  Frames(2);
  EXPECT_THAT(Take(), ElementsAre("Footstep 9"));
}

TEST_F(AnimatorTest, AFaultyEventIsContainedAndAnEventWithoutReceiverIsLogged) {
  WriteAsset("animators/Events.json", R"({"layers": [{"states": [{"name": "S", "duration": 1,
      "events": [{"time": 0.25, "function": "Crash"}, {"time": 0.25, "function": "Footstep", "arg": 2},
                 {"time": 0.5, "function": "Footstep", "arg": 3}]}]}]})");
  Start(R"({"objects": [
    {"name": "A", "components": [{"type": "Animator", "runtimeAnimatorController": "animators/Events.json"},
                                 {"type": "Stepper"}]},
    {"name": "B", "components": [{"type": "Animator", "runtimeAnimatorController": "animators/Events.json"}]}]})");
  Frames(64);
  // Crash and Footstep 2 share the time 0.25 and run in the order listed; the throw in the first
  // does not cost the second its turn.
  EXPECT_THAT(Take(), ElementsAre("Crash", "Footstep 2", "Footstep 3"));
  EXPECT_THAT(LogLines("Fault: "), ElementsAre(HasSubstr("A Animator.animation event Crash")));
  // B has no component to take the calls, so each of its three events leaves a line, and the
  // journal above holds only those of A.
  EXPECT_EQ(LogLines("Animator \"B\" event").size(), 3u);
}

TEST_F(AnimatorTest, AnEventGoesOnlyToOperationsThatFitItsArgument) {
  // "Footstep" without an argument: Stepper's Footstep(int) cannot take it, Walker's Footstep()
  // can. With no fitting operation at all the misfit is named in the log.
  WriteAsset("animators/Steps.json", R"({"layers": [{"states": [{"name": "S", "duration": 1,
      "events": [{"time": 0.25, "function": "Footstep"}]}]}]})");
  Start(R"({"objects": [
    {"name": "A", "components": [{"type": "Animator", "runtimeAnimatorController": "animators/Steps.json"},
                                 {"type": "Stepper"}, {"type": "Walker"}]},
    {"name": "B", "components": [{"type": "Animator", "runtimeAnimatorController": "animators/Steps.json"},
                                 {"type": "Stepper"}]}]})");
  Frames(32);
  // On A the Stepper is passed over without a complaint because the Walker fits; the log line
  // below comes from B alone.
  EXPECT_THAT(Take(), ElementsAre("Walk"));
  EXPECT_THAT(LogLines("needs an argument"), ElementsAre(HasSubstr("Animator \"B\" event")));
}

TEST_F(AnimatorTest, AnEventWithAPathCallsTheComponentsOfThatDescendant) {
  WriteAsset("animators/Swing.json",
             R"({"layers": [{"states": [{"name": "S", "duration": 1, "loop": true,
      "events": [{"time": 0.25, "function": "Footstep", "arg": 1, "path": "Hand/Bat"},
                 {"time": 0.5, "function": "Footstep", "arg": 2, "path": "Hand/Gone"}]}]}]})");
  Start(R"({"objects": [
    {"name": "A", "components": [{"type": "Animator", "runtimeAnimatorController": "animators/Swing.json"},
                                 {"type": "Stepper"}],
     "children": [{"name": "Hand", "children": [{"name": "Bat", "components": [{"type": "Stepper"}]}]}]}]})");
  // Two loops of one second: the bat's event comes at 0.25 and 1.25 s, the one with the missing
  // path at 0.5 and 1.5 s.
  Frames(128);
  EXPECT_THAT(Take(), ElementsAre("Footstep 1", "Footstep 1"))
      << "once a loop, on the bat only: the animator's own Stepper is not called";
  EXPECT_THAT(LogLines("no child \"Hand/Gone\""), ElementsAre(HasSubstr("Animator \"A\" event")))
      << "a missing descendant is logged once";
}

TEST_F(AnimatorTest, AnUnscaledAnimatorRunsWhileTheGameIsPaused) {
  StartPlayer(R"(, "updateMode": "UnscaledTime")");
  Time::SetTimeScale(0);
  Frames(16);
  // The scale is set through a static call and not on the scene, so it is put back before the next
  // scene starts.
  Time::SetTimeScale(1);
  EXPECT_FLOAT_EQ(Arm().y, 1);
  StartPlayer();
  Time::SetTimeScale(0);
  Anim().SetBool("Run", true);
  Frames(16);
  EXPECT_EQ(Anim().GetCurrentStateName(0), "Idle");  // no transition on a frozen clock
  // Run must be cleared before the clock moves again, or the waiting transition would leave Idle
  // and Arm would follow Run's track.
  Anim().SetBool("Run", false);
  Time::SetTimeScale(0.5f);
  Frames(16);
  Time::SetTimeScale(1);
  // 16 frames at half speed are 0.125 s of game time, and 4 times that is 0.5. The frozen frames
  // before added nothing.
  EXPECT_FLOAT_EQ(Arm().y, 0.5f);
}

TEST_F(AnimatorTest, BadControllersAreSceneLoadErrors) {
  struct Case {
    const char* controller;
    const char* error;
  } cases[] = {
      {R"({"layers": [{"states": [{"name": "A", "transitions": [{"to": "B"}]}]}]})",
       "no state \"B\" in this layer"},
      {R"({"layers": [{"states": [{"name": "A", "events": [{"time": 0, "function": "Dance"}]}]}]})",
       "no component type has an operation \"Dance\""},
      {R"({"parameters": [{"name": "X", "type": "bool"}], "layers": [{"states": [{"name": "A",
          "transitions": [{"to": "A", "conditions": [{"parameter": "X", "greater": 1}]}]}]}]})",
       "a bool is tested with \"is\""},
      {R"({"layers": [{"states": [{"name": "A", "tracks": [{"path": "", "property": "colour",
          "keys": [[0, [0, 0, 0]]]}]}]}]})",
       "\"property\" must be"},
      {"{", "not valid JSON"},
  };
  for (const Case& c : cases) {
    WriteAsset("animators/Bad.json", c.controller);
    // The old engine has to go first. Assigning the new one directly would build it while the old
    // one still existed, and the same file name is rewritten for each case, so a kept cache could
    // return the previous controller.
    engine_.reset();  // one engine at a time, and a fresh asset cache
    engine_ = std::make_unique<Engine>(Engine::Options{dir_.Path(), nullptr, 7});
    // The new engine has its own registry, so the type is registered again.
    engine_->Registry().Add<Stepper>("Stepper");
    EXPECT_THAT(LoadErrors(R"({"objects": [{"name": "P", "components": [{"type": "Animator",
        "runtimeAnimatorController": "animators/Bad.json"}]}]})"),
                ElementsAre(AllOf(HasSubstr("Animator.runtimeAnimatorController"),
                                  HasSubstr("Bad.json"), HasSubstr(c.error))))
        << c.controller;
  }
}

}  // namespace
}  // namespace cp::test
