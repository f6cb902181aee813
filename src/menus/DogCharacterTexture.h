#pragma once
// A sniffer-dog model that wears the chosen dog's coat: on its first frame it puts texture
// `DogPref` (the saved dog) on its renderer's material. A saved dog it has no coat for wears
// coat 0; a later choice does not change a model that has already taken its coat.
#include <vector>

#include "platform/core/Component.h"
#include "platform/storage/Asset.h"

namespace cp {

class SkinnedMeshRenderer;
class Texture;

class DogCharacterTexture final : public Component {
 public:
  std::vector<AssetRef<Texture>> albedoTexture;
  Ref<SkinnedMeshRenderer> meshRender;

  /// Shows the saved dog's coat.
  void Start() override;

  /// At least one coat and the renderer.
  static void Validate(const DogCharacterTexture& dog, ValidationReport& report);
  static void Describe(TypeBuilder<DogCharacterTexture>& t);
};

}  // namespace cp
