/*
 * Swaps one material of the skinned mesh on the same object. Start prepares the renderer when
 * Status is set, and MaterialOutfit puts a listed material in the chosen slot. The renderer is
 * looked up again on each use, so MaterialOutfit does not depend on Start having run.
 */
#include "minigames/ChangeClothes.h"

#include "platform/core/GameObject.h"
#include "platform/core/ScriptFault.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/ValidationReport.h"
#include "platform/render/SkinnedMeshRenderer.h"

namespace cp {

void ChangeClothes::Start() {
  render = gameObject().GetComponent<SkinnedMeshRenderer>();
  if (Status) MaterialOutfitStart();
}

void ChangeClothes::MaterialOutfitStart() {
  render = gameObject().GetComponent<SkinnedMeshRenderer>();
  std::vector<const Material*> own;
  for (Material* m : render->materials()) own.push_back(m);
  render->SetMaterials(own);
}

void ChangeClothes::MaterialOutfit(int index) {
  render = gameObject().GetComponent<SkinnedMeshRenderer>();
  // Two indices are at work: index picks from the material list, MaterialOIndex picks the
  // renderer's slot. With three slots, 0 to 2 pass and 3 fails here, before anything is replaced.
  Check(
      MaterialOIndex >= 0 && static_cast<size_t>(MaterialOIndex) < render->sharedMaterials().size(),
      "ChangeClothes: the renderer has no material slot MaterialOIndex");
  render->SetSharedMaterialAt(MaterialOIndex, At(material, index, "material").get());
}

void ChangeClothes::Validate(const ChangeClothes& clothes, ValidationReport& report) {
  report.Carries<SkinnedMeshRenderer>("", clothes.gameObject());
}

void ChangeClothes::Describe(TypeBuilder<ChangeClothes>& t) {
  t.Field("material", &ChangeClothes::material)                 // materials: outfit i
      .Field("Status", &ChangeClothes::Status)                  // default false
      .Field("MaterialOIndex", &ChangeClothes::MaterialOIndex)  // default 0: slot swapped
      .Op("MaterialOutfitStart", &ChangeClothes::MaterialOutfitStart)
      .Op("MaterialOutfit", &ChangeClothes::MaterialOutfit);
}

}  // namespace cp
