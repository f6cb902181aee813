#pragma once
// A clothing model whose outfit colour the wardrobe swaps: one material slot of its skinned mesh
// is replaced, the others stay.
#include <vector>

#include "platform/core/Component.h"
#include "platform/storage/Asset.h"

namespace cp {

class Material;
class SkinnedMeshRenderer;

class ChangeClothes final : public Component {
 public:
  std::vector<AssetRef<Material>> material;  // outfit i
  bool Status = false;                       // prepare the renderer on the first frame
  int MaterialOIndex = 0;                    // the material slot that is swapped

  void Start() override;
  /// Gives the renderer its own copies of its materials.
  void MaterialOutfitStart();
  /// Puts outfit `index` in slot MaterialOIndex; the other slots are unchanged.
  void MaterialOutfit(int index);
  /// The object has a skinned mesh renderer.
  static void Validate(const ChangeClothes& clothes, ValidationReport& report);
  static void Describe(TypeBuilder<ChangeClothes>& t);

 private:
  Ref<SkinnedMeshRenderer> render;
};

}  // namespace cp
