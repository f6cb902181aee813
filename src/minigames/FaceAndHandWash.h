#pragma once
// The morning wash at the sink: three steps (face, hands, rinse), each played by holding the
// action button while the player's character washes and the water runs, until the bar is full.
// A full bar fades the screen and shows the step's line; after the third step the two closing
// event lists hand over to the rest of the level.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/EventList.h"
#include "platform/core/Routine.h"

namespace cp {

class Button;
class ParticleSystem;
class Slider;

class FaceAndHandWash final : public Component {
 public:
  static constexpr float kFillRate = 0.15f;      // bar per second held (about 6.7 s a step)
  static constexpr float kNextStepDelay = 1.0f;  // s from a step's end to the next bar
  static constexpr int kSteps = 3;

  std::vector<std::string> Animation;  // player animator bool of step i
  std::vector<std::string> Dialogue;   // line shown when step i ends (steps 0 and 1)
  int taskIndex = 0;                   // the current step, 0 to 2
  Ref<Button> ActionBtn;               // the hold button (press/release wired in the scene)
  Ref<Slider> WashSlider;              // the progress bar, 0 to 1
  bool SliderStatus = false;           // true while the bar fills
  float SliderValue = 0;               // the bar's value (may pass 1 by one frame's step)
  EventList WashEvent;                 // invoked when the last step ends
  EventList WashWaitEvent;             // invoked washeventwaittime s after WashEvent
  float washeventwaittime = 0;         // s between the two closing lists
  std::vector<Ref<ParticleSystem>> WaterParticle;  // running water of step i

  void Update() override;
  /// Shows the bar and the button: the step can be played.
  void nextTask();
  /// Calls nextTask() after `wait` s of scaled time.
  void nexttaskWait(float wait);
  /// Starts the step's washing animation and, unless the bar is already full, fills it.
  void WashBtnDown();
  /// Stops the washing animation, the water and the filling; the value stays.
  void WashBtnUp();
  /// Starts the closing sequence: WashEvent, the wait, WashWaitEvent.
  void Washevent();
  /// Every step has its animation and water, and steps 0 and 1 their lines.
  static void Validate(const FaceAndHandWash& wash, ValidationReport& report);
  static void Describe(TypeBuilder<FaceAndHandWash>& t);

 private:
  void Release();
  Routine Closing();
};

}  // namespace cp
