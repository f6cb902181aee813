/*
 * Leads the player through five hold-the-button exercises, with taskIndex as the current one.
 * nextTask shows the bar and button and says the line, the button handlers start and stop the
 * animation and the filling, and Update acts once the bar is full. It closes the exercise and,
 * after a delay, opens the next one or fires a hand-over event.
 */
#include "minigames/Exercise.h"

#include "core/GameManager.h"
#include "minigames/HoldFill.h"
#include "mission/DialogueManager.h"
#include "platform/core/Debug.h"
#include "platform/core/ScriptFault.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/ValidationReport.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"

namespace cp {

void Exercise::Start() { Invoke("nextTask", kFirstDelay); }

void Exercise::Update() {
  HoldFill::Fill(SliderStatus, SliderValue, kFillRate, *ExerciseSlider);
  if (SliderValue < 1) return;
  if (taskIndex > 4) return;
  // Must run before taskIndex changes, since it clears the animation bool at the current index;
  // afterwards it would clear the next exercise's and leave the finished one playing.
  ExercisesBtnUp();
  // Needed to bring the value back under 1, or the next frame would complete another exercise.
  HoldFill::Reset(SliderValue, *ExerciseSlider, *ActionBtn);
  // Finishing 0, 1 or 2 moves to 1, 2 or 3 and opens it after kNextDelay. Finishing 3 leads to
  // SimpleExercise; finishing 4 leads to MachineExercise and leaves the index at 4.
  if (taskIndex <= 2) {
    taskIndex += 1;
    Debug::Log(std::to_string(taskIndex));
    GameManager::Instance->FadeIn();
    Invoke("nextTask", kNextDelay);
  } else if (taskIndex == 3) {
    // The fifth exercise waits for the scene (the walk to the machine) to call nextTask().
    taskIndex = 4;
    GameManager::Instance->FadeIn();
    Invoke("Simplexercise", kHandOverDelay);
  } else {
    GameManager::Instance->FadeIn();
    Invoke("Machinexercise", kHandOverDelay);
  }
}

void Exercise::nextTask() {
  HoldFill::Show(*ExerciseSlider, *ActionBtn);
  DialogueManager::Instance->LoadDialogue(At(ExerciseName, taskIndex, "ExerciseName"));
}

void Exercise::ExercisesBtnDown() {
  GameManager::Instance->Animationtrue(At(AnimationBool, taskIndex, "AnimationBool"));
  if (SliderValue <= 1) SliderStatus = true;
}

void Exercise::ExercisesBtnUp() {
  GameManager::Instance->Animationfalse(At(AnimationBool, taskIndex, "AnimationBool"));
  SliderStatus = false;
}

// Update starts this method and the next by name as strings, so a rename has to change both
// places.
void Exercise::Simplexercise() { SimpleExercise.Invoke(); }

void Exercise::Machinexercise() { MachineExercise.Invoke(); }

void Exercise::Validate(const Exercise& exercise, ValidationReport& report) {
  report.Set("ActionBtn", exercise.ActionBtn);
  report.Set("ExerciseSlider", exercise.ExerciseSlider);
  // taskIndex goes up to 4 and indexes both lists, so each needs five entries; further ones are
  // accepted but not reached.
  report.AtLeast("AnimationBool", exercise.AnimationBool.size(), kExercises,
                 "one bool per exercise");
  report.AtLeast("ExerciseName", exercise.ExerciseName.size(), kExercises, "one line per exercise");
}

void Exercise::Describe(TypeBuilder<Exercise>& t) {
  t.Field("AnimationBool", &Exercise::AnimationBool)         // bool per exercise, 5 entries
      .Field("ExerciseName", &Exercise::ExerciseName)        // line per exercise, 5 entries
      .Field("taskIndex", &Exercise::taskIndex)              // default 0: the current exercise
      .Field("ActionBtn", &Exercise::ActionBtn)              // the hold button
      .Field("ExerciseSlider", &Exercise::ExerciseSlider)    // the bar, 0 to 1
      .Field("SliderStatus", &Exercise::SliderStatus)        // default false: filling
      .Field("SliderValue", &Exercise::SliderValue)          // default 0: the bar's value
      .Field("SimpleExercise", &Exercise::SimpleExercise)    // after exercise 3
      .Field("MachineExercise", &Exercise::MachineExercise)  // after exercise 4
      .Op("nextTask", &Exercise::nextTask)
      .Op("ExercisesBtnDown", &Exercise::ExercisesBtnDown)
      .Op("ExercisesBtnUp", &Exercise::ExercisesBtnUp)
      .Op("Simplexercise", &Exercise::Simplexercise)
      .Op("Machinexercise", &Exercise::Machinexercise);
}

}  // namespace cp
