#pragma once
// Paints the nail models of the characters in the design chosen at the salon.
#include <vector>

#include "platform/core/Component.h"
#include "platform/storage/Asset.h"

namespace cp {

class GameObject;
class Material;

class NailDesignCheck final : public Component {
 public:
  std::vector<AssetRef<Material>> NailMaterial;  // design i's material
  std::vector<Ref<GameObject>> Nails;            // the nail models (mesh renderers)

  /// Gives every nail model the chosen design's material; a design the list does not have
  /// gives design 0's, with a log line.
  void GetMaterialChange();
  static void Validate(const NailDesignCheck& check, ValidationReport& report);
  static void Describe(TypeBuilder<NailDesignCheck>& t);
};

}  // namespace cp
