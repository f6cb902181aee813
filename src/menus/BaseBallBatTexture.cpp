#include "menus/BaseBallBatTexture.h"

#include <string>

#include "core/PlayerPrefsManager.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/ScriptFault.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture.h"

namespace cp {

void BaseBallBatTexture::Awake() {
  int index = PlayerPrefsManager::Weapon();
  if (index < 0 || index >= static_cast<int>(albedoTexture.size())) {
    // The shop may sell more looks than this bat has (or the store was edited): show the first.
    Debug::Log(gameObject().Path() + " BaseBallBatTexture: no texture for weapon " +
               std::to_string(index) + ", showing texture 0");
    index = 0;
  }
  const AssetRef<Texture>& look = At(albedoTexture, index, "bat texture");
  Material* material = meshRender->material();
  Check(material != nullptr, "the bat model has no material");
  material->SetTexture(Material::kMainTex, look);
}

void BaseBallBatTexture::Describe(TypeBuilder<BaseBallBatTexture>& t) {
  t.Field("albedoTexture", &BaseBallBatTexture::albedoTexture)  // looks, indexed as in the shop
      .Field("meshRender", &BaseBallBatTexture::meshRender);    // the bat's renderer
}

}  // namespace cp
