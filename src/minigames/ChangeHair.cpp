/*
 * Runs the hair salon's two timed sequences. changeHair restarts StyleChange, which swaps the hair
 * objects and unlocks the confirm button; SelectHair starts Confirmation, which fades the screen
 * and fires the event. Both switch the same two particle objects through Sparkles, and CurrentHair
 * carries the shown style from one change to the next.
 */
#include "minigames/ChangeHair.h"

#include "core/GameManager.h"
#include "platform/animation/Animator.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/ScriptFault.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/ValidationReport.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Button.h"

namespace cp {

// Replaces any value set in the scene: the first change hides Hairs[0], so that is the style
// expected to show at the start.
void ChangeHair::Start() { CurrentHair = 0; }

void ChangeHair::changeHair(int index) {
  // Without the stop, the earlier run would end the sparkles and unlock the button in the middle
  // of the newer one. A run stopped before its swap leaves CurrentHair as it was, so the next run
  // still hides the right hair.
  StopRoutine("StyleChange");
  StartRoutine("StyleChange", StyleChange(index));
}

void ChangeHair::SelectHair() { StartRoutine("Confirmation", Confirmation()); }

Routine ChangeHair::StyleChange(int index) {
  Sparkles(true);
  co_await Seconds(kSwapDelay);
  // Hiding comes before showing so that picking the shown style again works: with CurrentHair 2
  // and index 2, Hairs[2] goes off and then on, where the other order would leave it hidden.
  At(Hairs, CurrentHair, "Hairs")->SetActive(false);
  CurrentHair = index;
  At(Hairs, index, "Hairs")->SetActive(true);
  At(ModelHair, index, "ModelHair")->SetActive(true);
  co_await Seconds(kUnlockDelay);
  Sparkles(false);
  SelectBtn->interactable = true;
  if (auto* animator = SelectBtn->gameObject().GetComponent<Animator>()) animator->SetEnabled(true);
}

Routine ChangeHair::Confirmation() {
  Sparkles(true);
  co_await Seconds(kConfirmDelay);
  GameManager::Instance->FadeIn();
  co_await Seconds(kHandOverDelay);
  SelecedHairEvent.Invoke();
  Sparkles(false);
}

void ChangeHair::Sparkles(bool on) {
  HeartParticle->gameObject().SetActive(on);
  ShineParticle->gameObject().SetActive(on);
}

void ChangeHair::Validate(const ChangeHair& hair, ValidationReport& report) {
  report.Set("HeartParticle", hair.HeartParticle);
  report.Set("ShineParticle", hair.ShineParticle);
  report.Set("SelectBtn", hair.SelectBtn);
  if (report.AtLeast("Hairs", hair.Hairs.size(), 1, "the styles"))
    report.EachSet("Hairs", hair.Hairs);
  // StyleChange uses one index for both lists, so their lengths must agree.
  if (report.SameSize("ModelHair", hair.ModelHair.size(), "Hairs", hair.Hairs.size()))
    report.EachSet("ModelHair", hair.ModelHair);
}

void ChangeHair::Describe(TypeBuilder<ChangeHair>& t) {
  t.Field("HeartParticle", &ChangeHair::HeartParticle)           // sparkle
      .Field("ShineParticle", &ChangeHair::ShineParticle)        // sparkle
      .Field("CurrentHair", &ChangeHair::CurrentHair)            // 0 on the first frame
      .Field("SelectBtn", &ChangeHair::SelectBtn)                // confirm, unlocked by a change
      .Field("Hairs", &ChangeHair::Hairs)                        // style i, salon model
      .Field("ModelHair", &ChangeHair::ModelHair)                // style i, player's model
      .Field("SelecedHairEvent", &ChangeHair::SelecedHairEvent)  // after the confirmation
      .Op("changeHair", &ChangeHair::changeHair)
      .Op("SelectHair", &ChangeHair::SelectHair);
}

}  // namespace cp
