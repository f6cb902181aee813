#pragma once
// A baseball bat in the gameplay scene that shows the chosen weapon look: at its creation it puts
// texture `Weapon` (the saved choice) on its renderer's material. A saved choice this bat has no
// texture for shows texture 0. A later change of the choice does not affect an existing bat.
#include <vector>

#include "platform/core/Component.h"
#include "platform/storage/Asset.h"

namespace cp {

class MeshRenderer;
class Texture;

class BaseBallBatTexture final : public Component {
 public:
  std::vector<AssetRef<Texture>> albedoTexture;
  Ref<MeshRenderer> meshRender;

  /// Shows the saved weapon look.
  void Awake() override;

  static void Describe(TypeBuilder<BaseBallBatTexture>& t);
};

}  // namespace cp
