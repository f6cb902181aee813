/*
 * Applies one colour index to three parallel material lists, so the hair, the bowl and the
 * cutscene model change together. Selectdesign does all the work at run time: it settles which
 * index to use, sets the materials, then unlocks the brush button and plays the panel's closing
 * state. Validate checks beforehand the renderers and list sizes that Selectdesign relies on.
 */
#include "minigames/SelectHairColor.h"

#include <string>

#include "platform/animation/Animator.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/ValidationReport.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/ui/Button.h"

namespace cp {

// One value shared by all choosers, as it belongs to the class. 0 can mean either that nothing was
// chosen yet or that colour 0 was.
int SelectHairColor::Index = 0;

void SelectHairColor::Selectdesign(int index) {
  // The index must fit all three lists, not just the hair's: with 4, 4 and 3 entries, index 3
  // counts as unknown and colour 0 is used throughout.
  const bool known = index >= 0 && static_cast<size_t>(index) < HairMaterial.size() &&
                     static_cast<size_t>(index) < BowlColorMaterial.size() &&
                     static_cast<size_t>(index) < TimeLineModelHairColorMaterial.size();
  if (!known)
    Debug::Log("SelectHairColor: no colour " + std::to_string(index) + ", colour 0 shown");
  // The fallback still needs an entry 0 in each list, since at() throws on an empty one.
  const size_t colour = known ? static_cast<size_t>(index) : 0;
  Hair->SetActive(true);
  Help->SetActive(false);
  Hair->GetComponent<MeshRenderer>()->SetSharedMaterial(HairMaterial.at(colour).get());
  TimeLineModel->GetComponent<SkinnedMeshRenderer>()->SetSharedMaterial(
      TimeLineModelHairColorMaterial.at(colour).get());
  BowlColor->GetComponent<MeshRenderer>()->SetSharedMaterial(BowlColorMaterial.at(colour).get());
  if (auto* animator = BrushBtn->gameObject().GetComponent<Animator>()) animator->SetEnabled(true);
  BrushBtn->interactable = true;
  if (auto* animator = gameObject().GetComponent<Animator>()) animator->Play("HairPanelOff");
  // After a fallback the models show colour 0 while Index keeps the earlier choice, for example 2.
  if (known) Index = index;
}

void SelectHairColor::Validate(const SelectHairColor& chooser, ValidationReport& report) {
  // The renderer is looked for only once the reference is known to be set, because the check
  // dereferences it.
  if (report.Set("Hair", chooser.Hair)) report.Carries<MeshRenderer>("Hair", *chooser.Hair);
  if (report.Set("BowlColor", chooser.BowlColor))
    report.Carries<MeshRenderer>("BowlColor", *chooser.BowlColor);
  if (report.Set("TimeLineModel", chooser.TimeLineModel))
    report.Carries<SkinnedMeshRenderer>("TimeLineModel", *chooser.TimeLineModel);
  report.Set("Help", chooser.Help);
  report.Set("BrushBtn", chooser.BrushBtn);
  // HairMaterial's size is the yardstick for the other two lists, so they are compared only when
  // it has an entry.
  if (report.AtLeast("HairMaterial", chooser.HairMaterial.size(), 1, "the colours")) {
    report.SameSize("BowlColorMaterial", chooser.BowlColorMaterial.size(), "HairMaterial",
                    chooser.HairMaterial.size());
    report.SameSize("TimeLineModelHairColorMaterial", chooser.TimeLineModelHairColorMaterial.size(),
                    "HairMaterial", chooser.HairMaterial.size());
  }
}

void SelectHairColor::Describe(TypeBuilder<SelectHairColor>& t) {
  t.Field("Hair", &SelectHairColor::Hair)                       // the dyed hair's mesh
      .Field("BowlColor", &SelectHairColor::BowlColor)          // the bowl's dye mesh
      .Field("Help", &SelectHairColor::Help)                    // hint, hidden by a choice
      .Field("TimeLineModel", &SelectHairColor::TimeLineModel)  // the cutscene's skinned model
      .Field("HairMaterial", &SelectHairColor::HairMaterial)    // materials per colour
      .Field("BowlColorMaterial", &SelectHairColor::BowlColorMaterial)  // materials per colour
      .Field("TimeLineModelHairColorMaterial",
             &SelectHairColor::TimeLineModelHairColorMaterial)  // materials per colour
      .Field("BrushBtn", &SelectHairColor::BrushBtn)            // unlocked by a choice
      .Op("Selectdesign", &SelectHairColor::Selectdesign);
}

}  // namespace cp
