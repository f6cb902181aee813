/*
 * Runs a single hold-to-fill task from start to hand-over. Start schedules TaskStart, which shows
 * the bar; the button handlers switch SliderStatus, and Update fills while it is true. A full bar
 * is cleaned up at once, and TaskComplete follows after a delay to hand over to the scene.
 */
#include "minigames/OfficeWork.h"

#include "core/GameManager.h"
#include "minigames/HoldFill.h"
#include "platform/core/GameObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/ValidationReport.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"

namespace cp {

void OfficeWork::Start() { Invoke("TaskStart", kFirstDelay); }

void OfficeWork::Update() {
  // Fullness is tested only in frames that fill, so WorkBtnUp clearing the flag below keeps the
  // next frame from scheduling TaskComplete again.
  if (!SliderStatus) return;
  HoldFill::Fill(SliderStatus, SliderValue, kFillRate, *WorkSlider);
  if (SliderValue < 1) return;
  WorkBtnUp();
  HoldFill::Reset(SliderValue, *WorkSlider, *ActionBtn);
  GameManager::Instance->FadeIn();
  Invoke("TaskComplete", kCompleteDelay);
}

void OfficeWork::TaskStart() { HoldFill::Show(*WorkSlider, *ActionBtn); }

void OfficeWork::WorkBtnDown() {
  GameManager::Instance->Animationtrue(AnimationBool);
  if (SliderValue <= 1) SliderStatus = true;
}

void OfficeWork::WorkBtnUp() {
  GameManager::Instance->Animationfalse(AnimationBool);
  SliderStatus = false;
}

void OfficeWork::TaskComplete() {
  // The player may be absent; the list is invoked either way, and after the player is switched
  // off.
  if (GameObject* player = GameManager::Instance->player.Get()) player->SetActive(false);
  Taskcomplete.Invoke();
}

void OfficeWork::Validate(const OfficeWork& work, ValidationReport& report) {
  report.Set("ActionBtn", work.ActionBtn);
  report.Set("WorkSlider", work.WorkSlider);
}

void OfficeWork::Describe(TypeBuilder<OfficeWork>& t) {
  t.Field("AnimationBool", &OfficeWork::AnimationBool)   // the work animation's bool
      .Field("ActionBtn", &OfficeWork::ActionBtn)        // the hold button
      .Field("WorkSlider", &OfficeWork::WorkSlider)      // the bar, 0 to 1
      .Field("SliderStatus", &OfficeWork::SliderStatus)  // default false: filling
      .Field("SliderValue", &OfficeWork::SliderValue)    // default 0: the bar's value
      .Field("Taskcomplete", &OfficeWork::Taskcomplete)  // when the work is done
      .Op("TaskStart", &OfficeWork::TaskStart)
      .Op("WorkBtnDown", &OfficeWork::WorkBtnDown)
      .Op("WorkBtnUp", &OfficeWork::WorkBtnUp)
      .Op("TaskComplete", &OfficeWork::TaskComplete);
}

}  // namespace cp
