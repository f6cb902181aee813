/*
 * Runs the hold-to-fill watering of plants 0, 1 and 2. Start schedules the first bar; the button
 * handlers switch the filling, animation and water, and Update ends a plant when its bar reaches
 * 1. After plants 0 and 1 PlantNextTask opens the way on, and the next bar waits for a call to
 * nextTask or nexttaskWait, as Update schedules none. After plant 2 PlantEvent is invoked instead.
 */
#include "minigames/PlantWatering.h"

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

void PlantWatering::Start() { nexttaskWait(kFirstDelay); }

void PlantWatering::Update() {
  // Slider here is the member, which hides the class of the same name inside this scope.
  HoldFill::Fill(SliderStatus, SliderValue, kFillRate, *Slider);
  if (SliderValue < 1) return;
  if (taskIndex == 0 || taskIndex == 1) {
    PlantBtnUp();
    HoldFill::Reset(SliderValue, *Slider, *ActionBtn);
    // PlantNextTask reads its lists at taskIndex, so it must run before the increment: when plant
    // 0 ends it uses entry 0 of Cameras, Triggers, Trails and Dialogue, and only then does the
    // index become 1.
    PlantNextTask();
    taskIndex += 1;
    GameManager::Instance->FadeIn();
  } else if (taskIndex == 2 && SliderValue >= 1) {
    // The index is not raised after the last plant; the 0 set by Reset is what stops this branch
    // from repeating in the next frame.
    PlantBtnUp();
    HoldFill::Reset(SliderValue, *Slider, *ActionBtn);
    GameManager::Instance->FadeIn();
    PlantEvent.Invoke();
    GameManager::Instance->PlayerControlON(At(Cameras, 2, "Cameras").Get());
    WaterParticle->gameObject().SetActive(false);
  }
}

void PlantWatering::nextTask() { HoldFill::Show(*Slider, *ActionBtn); }

void PlantWatering::nexttaskWait(float wait) { Invoke("nextTask", wait); }

void PlantWatering::PlantBtnDown() {
  GameManager::Instance->Animationtrue(Animation);
  if (SliderValue > 1) return;
  SliderStatus = true;
  WaterParticle->gameObject().SetActive(true);
  WaterParticle->Play();
}

void PlantWatering::PlantBtnUp() {
  GameManager::Instance->Animationfalse(Animation);
  WaterParticle->gameObject().SetActive(false);
  WaterParticle->Stop();
  SliderStatus = false;
}

// Invokes the closing list alone, without the camera call or the bar reset that Update adds.
void PlantWatering::plantevent() { PlantEvent.Invoke(); }

void PlantWatering::PlantNextTask() {
  GameManager::Instance->PlayerControlON(At(Cameras, taskIndex, "Cameras").Get());
  At(Triggers, taskIndex, "Triggers")->SetActive(true);
  At(Trails, taskIndex, "Trails")->SetActive(true);
  WaterParticle->gameObject().SetActive(false);
  WaterParticle->Stop();
  DialogueManager::Instance->LoadDialogue(At(Dialogue, taskIndex, "Dialogue"));
}

void PlantWatering::Validate(const PlantWatering& watering, ValidationReport& report) {
  report.Set("ActionBtn", watering.ActionBtn);
  report.Set("Slider", watering.Slider);
  report.Set("WaterParticle", watering.WaterParticle);
  if (report.AtLeast("Cameras", watering.Cameras.size(), kPlants, "a camera per plant"))
    report.EachSet("Cameras", watering.Cameras);
  // Update uses these lists only after plants 0 and 1, so they may be one entry shorter than
  // Cameras, which is also read at 2.
  if (report.AtLeast("Triggers", watering.Triggers.size(), kPlants - 1, "the way to plants 1, 2"))
    report.EachSet("Triggers", watering.Triggers);
  if (report.AtLeast("Trails", watering.Trails.size(), kPlants - 1, "the trail to plants 1, 2"))
    report.EachSet("Trails", watering.Trails);
  report.AtLeast("Dialogue", watering.Dialogue.size(), kPlants - 1, "the lines after plants 0, 1");
}

// The field strings are the names scene data uses, so renaming a member must leave them as they
// are.
void PlantWatering::Describe(TypeBuilder<PlantWatering>& t) {
  t.Field("Animation", &PlantWatering::Animation)             // the watering animation's bool
      .Field("Dialogue", &PlantWatering::Dialogue)            // lines after plants 0 and 1
      .Field("taskIndex", &PlantWatering::taskIndex)          // default 0: the current plant
      .Field("ActionBtn", &PlantWatering::ActionBtn)          // the hold button
      .Field("Slider", &PlantWatering::Slider)                // the bar, 0 to 1
      .Field("SliderStatus", &PlantWatering::SliderStatus)    // default false: filling
      .Field("SliderValue", &PlantWatering::SliderValue)      // default 0: the bar's value
      .Field("PlantEvent", &PlantWatering::PlantEvent)        // after the last plant
      .Field("Triggers", &PlantWatering::Triggers)            // the way on after plant i
      .Field("Trails", &PlantWatering::Trails)                // the trail on after plant i
      .Field("Cameras", &PlantWatering::Cameras)              // close-up camera of plant i
      .Field("WaterParticle", &PlantWatering::WaterParticle)  // the water
      .Op("nextTask", &PlantWatering::nextTask)
      .Op("nexttaskWait", &PlantWatering::nexttaskWait)
      .Op("PlantBtnDown", &PlantWatering::PlantBtnDown)
      .Op("PlantBtnUp", &PlantWatering::PlantBtnUp)
      .Op("plantevent", &PlantWatering::plantevent);
}

}  // namespace cp
