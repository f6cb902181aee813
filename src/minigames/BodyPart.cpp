/*
 * Makes a body-part button open its list of tattoo designs. Start finds the studio and hooks up
 * the click; the click swaps the studio's panels, copies a model button once per design and wires
 * the back button. ButtonIndex ties it together, as it selects the body part's data and is written
 * into each copy.
 */
#include "minigames/BodyPart.h"

#include "minigames/BodyParts.h"
#include "minigames/Tattoo.h"
#include "minigames/TattooController.h"
#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/ScriptFault.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace cp {

void BodyPart::Start() {
  // May still be null at this point; the click handler looks the studio up again.
  tattooController_ = TattooController::instance;
  Button* button = gameObject().GetComponent<Button>();
  Check(button != nullptr, "the body-part button has no Button");
  // The listener holds a Ref instead of a bare this, so a click after the component is gone does
  // nothing.
  button->onClick.AddListener([self = Ref<BodyPart>(this)] {
    if (BodyPart* live = self.Get()) live->InstantiateBodyPartsTattoosSelection();
  });
}

void BodyPart::InstantiateBodyPartsTattoosSelection() {
  // A button made in the same frame as the studio opened may have started before the studio.
  if (!tattooController_) tattooController_ = TattooController::instance;
  TattooController* studio = tattooController_.Get();
  Check(studio != nullptr, "the tattoo studio is gone");
  studio->BodyPartsUIParent->SetActive(false);
  studio->Tattoos->SetActive(true);
  studio->UpdateViews(ButtonIndex);
  Debug::Log("Listener Added");
  const AssetRef<BodyParts>& part = At(studio->bodyParts, ButtonIndex, "bodyParts");
  Check(static_cast<bool>(part), "the body part has no data");
  // The model itself is left unchanged; each copy is activated explicitly, so it shows even if the
  // model is inactive.
  GameObject& model = *studio->TattooButton;
  for (int i = 0; i < static_cast<int>(part->Tattoos.size()); ++i) {
    GameObject& design =
        Instantiate(model, model.transform().position(), model.transform().rotation(),
                    studio->BodyPartsTattoosParent.Get());
    design.name = "Design" + std::to_string(i);
    design.SetActive(true);
    Image* image = design.GetComponent<Image>();
    Tattoo* tattoo = design.GetComponent<Tattoo>();
    Check(image != nullptr && tattoo != nullptr, "the design button has no Image or Tattoo");
    image->sprite = part->Tattoos[i];
    // The two indices together identify the design: with ButtonIndex 2, the fourth copy is named
    // "Design3", shows Tattoos[3] and carries 2 and 3.
    tattoo->BodyPartindex = ButtonIndex;
    tattoo->TattooIndex = i;
  }
  // One more handler each time a body part is opened; Back has the same effect when repeated.
  Button* back = studio->BackBtn->GetComponent<Button>();
  Check(back != nullptr, "the back button has no Button");
  // The studio is captured as a Ref for the same reason as in Start: it may be gone when the
  // button is clicked.
  back->onClick.AddListener([ref = Ref<TattooController>(studio)] {
    if (TattooController* live = ref.Get()) live->Back();
  });
}

void BodyPart::Describe(TypeBuilder<BodyPart>& t) {
  t.Field("ButtonIndex", &BodyPart::ButtonIndex)  // default 0: the body part it opens
      .Op("InstantiateBodyPartsTattoosSelection", &BodyPart::InstantiateBodyPartsTattoosSelection);
}

}  // namespace cp
