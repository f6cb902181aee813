/*
 * Turns two taps into a chosen tattoo. Start hooks the design button to InstantiateTattoo, which
 * shows the model, records the choice in the studio and points the shared confirm button at
 * SelectedTatoo. That saves the design, hides it for drawing and hands over to the customer's
 * sequence.
 */
#include "minigames/Tattoo.h"

#include "core/PlayerPrefsManager.h"
#include "minigames/TatooMakingCotrols.h"
#include "minigames/TattooController.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/ScriptFault.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/Button.h"

namespace cp {

Ref<TattooController> Tattoo::tattooController;

namespace {
TattooController& Studio() {
  // A button made in the same frame as the studio opened may have started before the studio.
  if (!Tattoo::tattooController) Tattoo::tattooController = TattooController::instance;
  Check(Tattoo::tattooController.Get() != nullptr, "the tattoo studio is gone");
  return *Tattoo::tattooController;
}
}  // namespace

void Tattoo::Start() {
  tattooController = TattooController::instance;
  Button* button = gameObject().GetComponent<Button>();
  Check(button != nullptr, "the design button has no Button");
  // The handler holds a Ref and asks it on each click, so a click that comes after this component
  // is gone does nothing.
  button->onClick.AddListener([self = Ref<Tattoo>(this)] {
    if (Tattoo* live = self.Get()) live->InstantiateTattoo();
  });
}

void Tattoo::InstantiateTattoo() {
  TattooController& studio = Studio();
  Transform& designs = *At(studio.BodyPartsTransforms, BodyPartindex, "BodyPartsTransforms");
  // All designs of the body part go off before one goes on, so an earlier preview cannot stay
  // visible beside the new one.
  for (int i = 0; i < designs.childCount(); ++i) designs.GetChild(i).gameObject().SetActive(false);
  studio.DesignModel(BodyPartindex, TattooIndex).SetActive(true);
  // The studio's Update and Back find the model and the particles through these indexes.
  studio.ParentTatoo = BodyPartindex;
  studio.ChildTatoo = TattooIndex;
  studio.SelectTatooButton->SetActive(true);
  Button* confirm = studio.SelectTatooButton->GetComponent<Button>();
  Check(confirm != nullptr, "the confirm button has no Button");
  // Only the handler of the design previewed last confirms.
  confirm->onClick.RemoveAllListeners();
  confirm->onClick.AddListener([self = Ref<Tattoo>(this)] {
    if (Tattoo* live = self.Get()) live->SelectedTatoo();
  });
}

void Tattoo::SelectedTatoo() {
  TattooController& studio = Studio();
  // Drawing raises the alpha again from the studio's progress value, so the model has to start out
  // invisible.
  TattooController::SetDesignAlpha(studio.DesignModel(BodyPartindex, TattooIndex), 0);
  Debug::Log("SelectedTatoo");
  // Only the design index is saved, without its body part. TatooPreference later takes it as a
  // child number.
  PlayerPrefsManager::Tatoo(TattooIndex);
  Check(studio.TMC.Get() != nullptr, "the studio has no customer controller");
  studio.TMC->InvokeFunction();
}

void Tattoo::Describe(TypeBuilder<Tattoo>& t) {
  t.Field("BodyPartindex", &Tattoo::BodyPartindex)  // default 0
      .Field("TattooIndex", &Tattoo::TattooIndex)   // default 0
      .Op("InstantiateTattoo", &Tattoo::InstantiateTattoo)
      .Op("SelectedTatoo", &Tattoo::SelectedTatoo);
}

}  // namespace cp
