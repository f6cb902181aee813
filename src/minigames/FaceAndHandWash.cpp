/*
 * Runs a three-step hold-to-fill wash. Holding the button raises SliderValue frame by frame, and
 * the frame that reaches 1 ends the step in Update. taskIndex picks the animation, water and line
 * of the running step, so it may move on only after the step's cleanup has used it. Steps 0 and 1
 * bring the bar back through a delayed nextTask; step 2 starts the closing routine instead.
 */
#include "minigames/FaceAndHandWash.h"

#include "core/GameManager.h"
#include "minigames/HoldFill.h"
#include "mission/DialogueManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/ScriptFault.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/ValidationReport.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"

namespace cp {

void FaceAndHandWash::Update() {
  HoldFill::Fill(SliderStatus, SliderValue, kFillRate, *WashSlider);
  if (SliderValue < 1) return;
  if (taskIndex == 0 || taskIndex == 1) {
    // Release reads taskIndex, so it has to run before the increment below; otherwise it would act
    // on the next step's animation and water.
    Release();
    // Reset puts the value back to 0, so the next Update returns early and the step ends once. At
    // 60 frames per second a frame adds 0.15 / 60 = 0.0025, so about 400 held frames fill the bar.
    HoldFill::Reset(SliderValue, *WashSlider, *ActionBtn);
    ParticleSystem& water = *At(WaterParticle, taskIndex, "WaterParticle");
    water.gameObject().SetActive(false);
    water.Stop();
    DialogueManager::Instance->LoadDialogue(At(Dialogue, taskIndex, "Dialogue"));
    Invoke("nextTask", kNextStepDelay);
    taskIndex += 1;
    GameManager::Instance->FadeIn();
  } else if (taskIndex == 2 && SliderValue >= 1) {
    // taskIndex stays at 2 here; the emptied bar keeps this branch from running again in the next
    // frame, and no nextTask is scheduled.
    Release();
    HoldFill::Reset(SliderValue, *WashSlider, *ActionBtn);
    GameManager::Instance->FadeIn();
    Washevent();
    At(WaterParticle, 2, "WaterParticle")->gameObject().SetActive(false);
  }
}

void FaceAndHandWash::nextTask() { HoldFill::Show(*WashSlider, *ActionBtn); }

void FaceAndHandWash::nexttaskWait(float wait) { Invoke("nextTask", wait); }

void FaceAndHandWash::WashBtnDown() {
  // The animation starts even when the bar is too full to go on filling; the check below holds
  // back only the water and the filling.
  GameManager::Instance->Animationtrue(At(Animation, taskIndex, "Animation"));
  if (SliderValue > 1) return;
  SliderStatus = true;
  ParticleSystem& water = *At(WaterParticle, taskIndex, "WaterParticle");
  water.gameObject().SetActive(true);
  water.Play();
}

void FaceAndHandWash::WashBtnUp() { Release(); }

void FaceAndHandWash::Washevent() { StartRoutine("Closing", Closing()); }

void FaceAndHandWash::Release() {
  GameManager::Instance->Animationfalse(At(Animation, taskIndex, "Animation"));
  At(WaterParticle, taskIndex, "WaterParticle")->Stop();
  SliderStatus = false;
}

Routine FaceAndHandWash::Closing() {
  WashEvent.Invoke();
  co_await Seconds(washeventwaittime);
  WashWaitEvent.Invoke();
}

void FaceAndHandWash::Validate(const FaceAndHandWash& wash, ValidationReport& report) {
  report.Set("ActionBtn", wash.ActionBtn);
  report.Set("WashSlider", wash.WashSlider);
  report.AtLeast("Animation", wash.Animation.size(), kSteps, "one bool per step");
  if (report.AtLeast("WaterParticle", wash.WaterParticle.size(), kSteps, "the water of each step"))
    report.EachSet("WaterParticle", wash.WaterParticle);
  // Two lines are enough, since Update loads none after step 2.
  report.AtLeast("Dialogue", wash.Dialogue.size(), kSteps - 1, "the lines after steps 0 and 1");
}

void FaceAndHandWash::Describe(TypeBuilder<FaceAndHandWash>& t) {
  t.Field("Animation", &FaceAndHandWash::Animation)             // bool per step, 3 entries
      .Field("Dialogue", &FaceAndHandWash::Dialogue)            // lines after steps 0 and 1
      .Field("taskIndex", &FaceAndHandWash::taskIndex)          // default 0: the current step
      .Field("ActionBtn", &FaceAndHandWash::ActionBtn)          // the hold button
      .Field("WashSlider", &FaceAndHandWash::WashSlider)        // the bar, 0 to 1
      .Field("SliderStatus", &FaceAndHandWash::SliderStatus)    // default false: filling
      .Field("SliderValue", &FaceAndHandWash::SliderValue)      // default 0: the bar's value
      .Field("WashEvent", &FaceAndHandWash::WashEvent)          // after the last step
      .Field("WashWaitEvent", &FaceAndHandWash::WashWaitEvent)  // after the wait
      .Field("washeventwaittime", &FaceAndHandWash::washeventwaittime)  // s, default 0
      .Field("WaterParticle", &FaceAndHandWash::WaterParticle)          // water per step, 3 entries
      .Op("nextTask", &FaceAndHandWash::nextTask)
      .Op("nexttaskWait", &FaceAndHandWash::nexttaskWait)
      .Op("WashBtnDown", &FaceAndHandWash::WashBtnDown)
      .Op("WashBtnUp", &FaceAndHandWash::WashBtnUp)
      .Op("Washevent", &FaceAndHandWash::Washevent);
}

}  // namespace cp
