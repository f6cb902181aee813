#pragma once
// The hair-dye chooser: a colour button dyes the hair, the bowl and the cutscene model alike,
// unlocks the brush and closes the colour panel. The colour chosen last is kept for the run.
#include <vector>

#include "platform/core/Component.h"
#include "platform/storage/Asset.h"

namespace cp {

class Button;
class GameObject;
class Material;

class SelectHairColor final : public Component {
 public:
  static int Index;  // the colour chosen last; 0 until one is chosen

  Ref<GameObject> Hair;                          // the dyed hair (a mesh renderer)
  Ref<GameObject> BowlColor;                     // the dye in the bowl (a mesh renderer)
  Ref<GameObject> Help;                          // hint hidden once a colour is chosen
  Ref<GameObject> TimeLineModel;                 // the cutscene model (a skinned mesh renderer)
  std::vector<AssetRef<Material>> HairMaterial;  // colour i of the hair
  std::vector<AssetRef<Material>> BowlColorMaterial;               // colour i of the bowl
  std::vector<AssetRef<Material>> TimeLineModelHairColorMaterial;  // colour i, cutscene model
  Ref<Button> BrushBtn;  // unlocked once a colour is chosen

  /// Applies colour `index` everywhere, unlocks the brush, closes the panel, remembers it. A
  /// colour the lists do not have applies colour 0, is logged and leaves Index alone.
  void Selectdesign(int index);
  /// The three colour lists have one entry per colour.
  static void Validate(const SelectHairColor& chooser, ValidationReport& report);
  static void Describe(TypeBuilder<SelectHairColor>& t);
};

}  // namespace cp
