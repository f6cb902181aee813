// The hold-to-fill mini-games: the wash at the sink, the exercises, the office work and the
// plants. Holding the button fills the bar at the game's rate in scaled time, releasing pauses
// it, and a full bar ends the step with a fade and the step's own hand-over.
#include <functional>
#include <string>

#include "minigames/Exercise.h"
#include "minigames/FaceAndHandWash.h"
#include "minigames/OfficeWork.h"
#include "minigames/PlantWatering.h"
#include "mission/LevelScriptFixture.h"
#include "platform/animation/Animator.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace cp::test {
namespace {

// The bar and the hold button of a chore, both hidden until the step is shown.
const std::string kBar = R"(
  {"name": "Bar", "active": false, "components": [{"type": "Slider"}]},
  {"name": "Hold", "active": false, "components": [{"type": "Image"}, {"type": "Button"}]},
  {"name": "Water", "active": false, "components": [{"type": "ParticleSystem"}]},
  {"name": "Rec", "components": [{"type": "Recorder"}]})";

// Three washing steps but two lines, so the third step has nothing to say. Like the scenes below,
// this string is joined from kBar when the program starts; globals in one file are built from top
// to bottom, so kBar must stay above them.
const std::string kWash = kBar + R"(,
  {"name": "Chore", "components": [{"type": "FaceAndHandWash", "Animation": ["Run", "Run", "Run"],
    "Dialogue": ["Face done.", "Hands done."], "ActionBtn": "Hold", "WashSlider": "Bar",
    "WaterParticle": ["Water", "Water", "Water"], "washeventwaittime": 0.5,
    "WashEvent": [{"target": "Rec", "call": "Recorder.Mark", "arg": "washed"}],
    "WashWaitEvent": [{"target": "Rec", "call": "Recorder.Mark", "arg": "after wash"}]}]})";

// Five exercises share one bar. Each has its own name to announce, and the two event lists leave
// different marks, which tells the hand-over after the fourth from the one after the fifth.
const std::string kExercise = kBar + R"(,
  {"name": "Chore", "components": [{"type": "Exercise",
    "AnimationBool": ["Run", "Run", "Run", "Run", "Run"],
    "ExerciseName": ["Squats!", "Push-ups!", "Jumps!", "Stretch!", "The bike!"],
    "ActionBtn": "Hold", "ExerciseSlider": "Bar",
    "SimpleExercise": [{"target": "Rec", "call": "Recorder.Mark", "arg": "simple"}],
    "MachineExercise": [{"target": "Rec", "call": "Recorder.Mark", "arg": "machine"}]}]})";

// Recorder.Sees notes whether the player object is on or off at the moment the list runs, so the
// mark itself carries the order of events.
const std::string kOffice = kBar + R"(,
  {"name": "Chore", "components": [{"type": "OfficeWork", "AnimationBool": "Run",
    "ActionBtn": "Hold", "WorkSlider": "Bar",
    "Taskcomplete": [{"target": "Rec", "call": "Recorder.Sees", "arg": "Players/P0"}]}]})";

// Three cameras but two ways, trails and lines: the third plant opens nothing and says nothing,
// and ends with PlantEvent instead.
const std::string kPlants = kBar + R"(,
  {"name": "Cam0", "components": [{"type": "Camera"}]},
  {"name": "Cam1", "components": [{"type": "Camera"}]},
  {"name": "Cam2", "components": [{"type": "Camera"}]},
  {"name": "Way0", "active": false}, {"name": "Way1", "active": false},
  {"name": "Trail0", "active": false}, {"name": "Trail1", "active": false},
  {"name": "Chore", "components": [{"type": "PlantWatering", "Animation": "Run",
    "Dialogue": ["One done.", "Two done."], "ActionBtn": "Hold", "Slider": "Bar",
    "Triggers": ["Way0", "Way1"], "Trails": ["Trail0", "Trail1"],
    "Cameras": ["Cam0", "Cam1", "Cam2"], "WaterParticle": "Water",
    "PlantEvent": [{"target": "Rec", "call": "Recorder.Mark", "arg": "watered"}]}]})";

class HoldToFillTest : public LevelPlayFixture {
 protected:
  float Bar() { return Get<Slider>("Bar").value(); }
  // Counts as shown when both the slider and the button are active.
  bool BarShown() { return Find("Bar").activeSelf() && Find("Hold").activeSelf(); }
  // The scenes give every step the same animator bool, Run, so one check serves all four chores.
  bool Running() { return Player().GetComponent<Animator>()->GetBool("Run"); }
  std::string Line() { return Get<Text>("UI/DialoguePanel/Line").text; }
};

// One chore of the table: its scene, how the step is shown, the hold operations, and the time
// a full bar takes (just before it and just after).
struct Chore {
  const char* name;
  // A pointer to one of the global scene strings above, which live as long as the table.
  const std::string* scene;
  std::function<void(HoldToFillTest&)> show;  // makes the first bar appear
  std::function<void(HoldToFillTest&, bool)> press;
  // Total holding time, not time since the last press: the test holds for 2 s first and subtracts
  // them later.
  double justShort, justOver;  // seconds of holding
};

// The wash needs nextTask to show its first bar, while the others show theirs by themselves within
// 2 s. The exercise fills in exactly 8 s, so its limits are one frame apart. The others are
// bracketed by a quarter of a second, for example 6.5 s is too short for the wash and 6.75 s is
// enough.
const Chore kChores[] = {
    {"wash", &kWash, [](HoldToFillTest& t) { t.Get<FaceAndHandWash>("Chore").nextTask(); },
     [](HoldToFillTest& t, bool down) {
       auto& c = t.Get<FaceAndHandWash>("Chore");
       down ? c.WashBtnDown() : c.WashBtnUp();
     },
     6.5, 6.75},
    {"exercise", &kExercise, [](HoldToFillTest& t) { t.Run(2); },
     [](HoldToFillTest& t, bool down) {
       auto& c = t.Get<Exercise>("Chore");
       down ? c.ExercisesBtnDown() : c.ExercisesBtnUp();
     },
     8 - EngineFixture::kStep, 8},
    {"office", &kOffice, [](HoldToFillTest& t) { t.Run(2); },
     [](HoldToFillTest& t, bool down) {
       auto& c = t.Get<OfficeWork>("Chore");
       down ? c.WorkBtnDown() : c.WorkBtnUp();
     },
     13.25, 13.5},
    {"plants", &kPlants, [](HoldToFillTest& t) { t.Run(2); },
     [](HoldToFillTest& t, bool down) {
       auto& c = t.Get<PlantWatering>("Chore");
       down ? c.PlantBtnDown() : c.PlantBtnUp();
     },
     6.5, 6.75},
};

TEST_F(HoldToFillTest, TheBarFillsOnlyWhileHeldAndAReleaseKeepsWhatWasFilled) {
  for (const Chore& c : kChores) {
    SCOPED_TRACE(c.name);
    Play(*c.scene);
    EXPECT_FALSE(BarShown()) << "nothing to play before the step is shown";
    c.show(*this);
    Frame();
    ASSERT_TRUE(BarShown());
    c.press(*this, true);
    EXPECT_TRUE(Running()) << "the character plays the chore while the button is held";
    Run(2);
    c.press(*this, false);
    EXPECT_FALSE(Running());
    const float paused = Bar();
    // Even the slowest bar passes this: the office needs at most 13.5 s, so 2 s give about 0.148.
    EXPECT_GT(paused, 0.1f);
    Run(3);
    // Compared exactly on purpose: a released bar may not gain or lose even a tiny amount in 3 s.
    EXPECT_EQ(Bar(), paused) << "released, the bar waits";
    c.press(*this, true);
    // The 2 s held before the pause still count, so the wash gets 4.5 s more to stand at 6.5 s in
    // all.
    Run(c.justShort - 2);
    EXPECT_TRUE(BarShown()) << "not full yet";
    EXPECT_LT(Bar(), 1.0f);
    Run(c.justOver - c.justShort);
    EXPECT_FALSE(BarShown()) << "a full bar ends the step";
    EXPECT_EQ(Bar(), 0.0f);
    // The test has not released the button here; the step cleared the bool by itself.
    EXPECT_FALSE(Running()) << "the end of a step lets go of the button";
    EXPECT_TRUE(Find("UI/Fade").activeSelf()) << "every step ends with the fade";
    EXPECT_EQ(Faults(), Lines{});
  }
}

TEST_F(HoldToFillTest, AReleaseInTheFrameTheBarWouldFillLeavesItOneFrameShort) {
  // 0.125 per second in frames of 1/64 s adds exactly 1/512 a frame: frame 512 fills the bar.
  Play(kExercise);
  Run(2);
  Exercise& chore = Get<Exercise>("Chore");
  chore.ExercisesBtnDown();
  // 511 frames of 1/512 each leave the bar at 511/512.
  Frames(511);
  chore.ExercisesBtnUp();
  Run(1);
  EXPECT_TRUE(BarShown());
  // Exact equality works because 1/512 is a power of two, so the float sum has no rounding error.
  EXPECT_EQ(Bar(), 511.0f / 512.0f) << "the release came first, so the bar waits one frame short";
  chore.ExercisesBtnDown();
  Frame();
  EXPECT_FALSE(BarShown()) << "the next press finishes it in one frame";
  // The index moves on in the same frame that fills the bar.
  EXPECT_EQ(chore.taskIndex, 1);
  EXPECT_EQ(Faults(), Lines{});
}

TEST_F(HoldToFillTest, TheWashShowsTheFirstTwoLinesAndEndsWithItsTwoListsOnTheThirdStep) {
  Play(kWash);
  FaceAndHandWash& wash = Get<FaceAndHandWash>("Chore");
  const char* lines[] = {"Face done.", "Hands done."};
  // Called once: the second and third steps appear by themselves after the one before.
  wash.nextTask();
  for (int step = 0; step < 3; ++step) {
    SCOPED_TRACE(step);
    Frame();
    ASSERT_TRUE(BarShown());
    // A new press for each step, since a full bar lets go of the button.
    wash.WashBtnDown();
    EXPECT_TRUE(Find("Water").activeSelf()) << "the water runs while the button is held";
    Run(6.75);
    EXPECT_FALSE(BarShown());
    // The third step has no successor, so no line and no new bar are awaited after it.
    if (step < 2) {
      Run(1);
      EXPECT_EQ(Line(), lines[step]);
      EXPECT_TRUE(BarShown()) << "the next step is shown 1 s later";
    }
  }
  // Nothing was taken from the recorder before, so this also proves that the first two steps sent
  // no event. The second list follows after the 0.5 s of washeventwaittime.
  EXPECT_EQ(TakeMarks(), (Lines{"Rec washed"}));
  EXPECT_FALSE(Find("Water").activeSelf());
  Run(0.5);
  EXPECT_EQ(TakeMarks(), (Lines{"Rec after wash"}));
  EXPECT_EQ(wash.taskIndex, 2) << "the last step keeps its index";
  EXPECT_EQ(Line(), "Hands done.") << "the last step shows no line";
  EXPECT_EQ(Faults(), Lines{});
}

TEST_F(HoldToFillTest, TheFourthExerciseWaitsForTheSceneAndTheFifthHandsOverToTheMachine) {
  Play(kExercise);
  Exercise& chore = Get<Exercise>("Chore");
  Run(2.5);
  EXPECT_EQ(Line(), "Squats!") << "an exercise names itself when it is shown";
  // Each round fills one bar in 8 s and then waits 1.5 s, by which time the next exercise is up.
  // Three rounds move the index from 0 to 3.
  for (int i = 0; i < 3; ++i) {
    chore.ExercisesBtnDown();
    Run(8);
    Run(1.5);
    EXPECT_TRUE(BarShown());
  }
  EXPECT_EQ(chore.taskIndex, 3);
  chore.ExercisesBtnDown();
  Run(8);
  EXPECT_EQ(chore.taskIndex, 4);
  Run(1);
  // The single mark shows that the first three exercises called no list.
  EXPECT_EQ(TakeMarks(), (Lines{"Rec simple"}));
  Run(3);
  EXPECT_FALSE(BarShown()) << "after the fourth exercise the scene shows the next bar";
  // Stands in for the scene, which has to call nextTask before the fifth bar appears.
  chore.nextTask();
  Run(0.5);
  EXPECT_EQ(Line(), "The bike!");
  chore.ExercisesBtnDown();
  Run(8);
  Run(1);
  EXPECT_EQ(TakeMarks(), (Lines{"Rec machine"}));
  // The fifth is the last one, so the index stays at 4.
  EXPECT_EQ(chore.taskIndex, 4);
  EXPECT_EQ(Faults(), Lines{});
}

TEST_F(HoldToFillTest, OfficeWorkSendsThePlayerAwayBeforeItsListRuns) {
  Play(kOffice);
  Run(2);
  Get<OfficeWork>("Chore").WorkBtnDown();
  Run(13.5);
  // The bar is full, but the player is still there; the switch-off comes during the next 1.1 s.
  EXPECT_TRUE(Player().activeSelf());
  Run(1.1);
  // P0 is reported off, so the player was deactivated before the list ran. The other order would
  // have recorded the player as still on.
  EXPECT_EQ(TakeMarks(), (Lines{"Rec sees P0 off"}));
  EXPECT_EQ(Faults(), Lines{});
}

TEST_F(HoldToFillTest, EachWateredPlantOpensTheWayOnAndTheLastGivesTheCameraBack) {
  Play(kPlants);
  PlantWatering& chore = Get<PlantWatering>("Chore");
  Run(2);
  struct Step {
    const char* way;
    const char* trail;
    const char* line;
    // The camera of the plant just watered, which must be off afterwards: Cam0 for the first
    // plant, Cam1 for the second.
    const char* camera;
  } steps[] = {{"Way0", "Trail0", "One done.", "Cam0"}, {"Way1", "Trail1", "Two done.", "Cam1"}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.line);
    chore.PlantBtnDown();
    EXPECT_TRUE(Find("Water").activeSelf());
    Run(6.75);
    EXPECT_TRUE(Find(s.way).activeSelf());
    EXPECT_TRUE(Find(s.trail).activeSelf());
    EXPECT_FALSE(Find(s.camera).activeSelf()) << "the close-up hands back to the player camera";
    EXPECT_FALSE(Find("Water").activeSelf());
    Run(0.5);
    EXPECT_EQ(Line(), s.line);
    EXPECT_FALSE(BarShown()) << "the next plant's bar waits for the walk there";
    // Plays the part of the player's arrival at the next plant, without which its bar stays
    // hidden. The next press follows at once.
    chore.nextTask();
  }
  // The third plant, outside the table because it has no way, trail or line to check.
  chore.PlantBtnDown();
  Run(6.75);
  // One mark after three plants: the first two did not send the event.
  EXPECT_EQ(TakeMarks(), (Lines{"Rec watered"}));
  EXPECT_FALSE(Find("Cam2").activeSelf());
  Run(0.5);
  EXPECT_EQ(Line(), "Two done.") << "the last plant shows no line";
  EXPECT_EQ(chore.taskIndex, 2);
  EXPECT_EQ(Faults(), Lines{});
}

// The player's own animator shows each chore while its bool is held, and stands idle again after.
TEST_F(HoldToFillTest, ThePlayersAnimatorShowsEachChoreWhileItsBoolIsSet) {
  // Uses the player's own controller instead of the Run bool of the other scenes, so the real
  // parameter and state names are checked.
  Play(R"({"name": "Officer", "components": [{"type": "Animator",
    "runtimeAnimatorController": "animators/PlayerCharacter.json"}]})");
  Animator& animator = Get<Animator>("Officer");
  const struct Case {
    const char* parameter;
    const char* state;
  } cases[] = {
      {"Wash", "Wash"}, {"Workout", "Workout"}, {"Typing", "Typing"}, {"Watering", "Watering"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.parameter);
    animator.SetBool(c.parameter, true);
    // Time for the transition to finish before the state is read.
    Run(0.5);
    EXPECT_EQ(animator.GetCurrentStateName(0), c.state);
    // Cleared before the next case, so each chore is entered from Idle and not from the chore
    // before it.
    animator.SetBool(c.parameter, false);
    Run(0.5);
    EXPECT_EQ(animator.GetCurrentStateName(0), "Idle") << "the chore is over";
  }
  EXPECT_EQ(Faults(), Lines{});
}

}  // namespace
}  // namespace cp::test
