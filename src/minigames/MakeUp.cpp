/*
 * Plays the finish of the make-up as one timed routine: Makeup starts Finish, which switches the
 * sparkles on, waits, fades, swaps the face material, unlocks the hair button and switches the
 * sparkles off.
 */
#include "minigames/MakeUp.h"

#include "core/GameManager.h"
#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/ValidationReport.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/ui/Button.h"

namespace cp {

void MakeUp::Makeup() { StartRoutine("Finish", Finish()); }

Routine MakeUp::Finish() {
  Sparkles(true);
  co_await Seconds(kSparkleSeconds);
  GameManager::Instance->FadeIn();
  // This wait puts the swap 0.75 s behind the call to FadeIn, so the new face appears about 2 +
  // 0.75 = 2.75 s after the routine begins.
  co_await Seconds(kSwapSeconds);
  Face->GetComponent<SkinnedMeshRenderer>()->SetSharedMaterial(ChangeFaceMaterial.get());
  HairBtn->interactable = true;
  // The Animator is optional: a button without one is still unlocked, and Validate does not ask
  // for it.
  if (auto* animator = HairBtn->gameObject().GetComponent<Animator>()) animator->SetEnabled(true);
  Sparkles(false);
}

void MakeUp::Sparkles(bool on) {
  HeartParticle->gameObject().SetActive(on);
  ShineParticle->gameObject().SetActive(on);
}

void MakeUp::Validate(const MakeUp& makeUp, ValidationReport& report) {
  report.Set("HeartParticle", makeUp.HeartParticle);
  report.Set("ShineParticle", makeUp.ShineParticle);
  report.Set("ChangeFaceMaterial", makeUp.ChangeFaceMaterial);
  report.Set("HairBtn", makeUp.HairBtn);
  // Finish uses the renderer without a null check, so its presence is checked here, once Face is
  // known to be set.
  if (report.Set("Face", makeUp.Face)) report.Carries<SkinnedMeshRenderer>("Face", *makeUp.Face);
}

void MakeUp::Describe(TypeBuilder<MakeUp>& t) {
  t.Field("HeartParticle", &MakeUp::HeartParticle)               // sparkle
      .Field("ShineParticle", &MakeUp::ShineParticle)            // sparkle
      .Field("ChangeFaceMaterial", &MakeUp::ChangeFaceMaterial)  // material: the made-up face
      .Field("Face", &MakeUp::Face)                              // the face's skinned model
      .Field("HairBtn", &MakeUp::HairBtn)                        // unlocked at the end
      .Op("Makeup", &MakeUp::Makeup);
}

}  // namespace cp
