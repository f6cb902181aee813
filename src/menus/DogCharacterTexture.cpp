#include "menus/DogCharacterTexture.h"

#include <string>

#include "core/PlayerPrefsManager.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/ScriptFault.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/ValidationReport.h"
#include "platform/render/Material.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/render/Texture.h"

namespace cp {

void DogCharacterTexture::Start() {
  int index = PlayerPrefsManager::DogPref();
  if (index < 0 || index >= static_cast<int>(albedoTexture.size())) {
    // An edited store may name a dog this model has no coat for; the store is left as it is.
    Debug::Log(gameObject().Path() + " DogCharacterTexture: no coat for dog " +
               std::to_string(index) + ", showing coat 0");
    index = 0;
  }
  const AssetRef<Texture>& coat = At(albedoTexture, index, "dog coat");
  Material* material = meshRender->material();
  Check(material != nullptr, "the dog model has no material");
  material->SetTexture(Material::kMainTex, coat);
}

void DogCharacterTexture::Validate(const DogCharacterTexture& dog, ValidationReport& report) {
  report.AtLeast("albedoTexture", dog.albedoTexture.size(), 1, "");
  report.Set("meshRender", dog.meshRender);
}

void DogCharacterTexture::Describe(TypeBuilder<DogCharacterTexture>& t) {
  t.Field("albedoTexture", &DogCharacterTexture::albedoTexture)  // the coat of each dog, by index
      .Field("meshRender", &DogCharacterTexture::meshRender);    // the dog's body renderer
}

}  // namespace cp
