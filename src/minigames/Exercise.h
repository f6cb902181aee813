#pragma once
// The morning exercise before the shift: five exercises, each played by holding the action
// button while the player's character exercises, until the bar is full. The first four follow
// one another; after the fourth and the fifth the scene's event lists take over (the fifth on
// the gym machine).
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/EventList.h"

namespace cp {

class Button;
class Slider;

class Exercise final : public Component {
 public:
  static constexpr float kFillRate = 0.125f;     // bar per second held (8 s an exercise)
  static constexpr float kFirstDelay = 2.0f;     // s from the first frame to the first bar
  static constexpr float kNextDelay = 1.5f;      // s from an exercise's end to the next bar
  static constexpr float kHandOverDelay = 1.0f;  // s from exercises 3 and 4 to their lists
  static constexpr int kExercises = 5;

  std::vector<std::string> AnimationBool;  // player animator bool of exercise i
  std::vector<std::string> ExerciseName;   // line shown when exercise i begins
  int taskIndex = 0;                       // the current exercise, 0 to 4
  Ref<Button> ActionBtn;                   // the hold button (press/release wired in the scene)
  Ref<Slider> ExerciseSlider;              // the progress bar, 0 to 1
  bool SliderStatus = false;               // true while the bar fills
  float SliderValue = 0;                   // the bar's value
  EventList SimpleExercise;                // invoked after exercise 3
  EventList MachineExercise;               // invoked after exercise 4

  void Start() override;
  void Update() override;
  /// Shows the bar and the button and the exercise's line.
  void nextTask();
  /// Starts the exercise's animation and, unless the bar is full, fills it.
  void ExercisesBtnDown();
  /// Stops the animation and the filling; the value stays.
  void ExercisesBtnUp();
  /// Invokes SimpleExercise.
  void Simplexercise();
  /// Invokes MachineExercise.
  void Machinexercise();
  /// Every exercise has its bool and its line.
  static void Validate(const Exercise& exercise, ValidationReport& report);
  static void Describe(TypeBuilder<Exercise>& t);
};

}  // namespace cp
