/*
 * Puts the saved dog's coat on this model through SavedLook::Wear, and checks the scene's setup
 * for it in Validate.
 */
#include "menus/DogCharacterTexture.h"

#include "core/PlayerPrefsManager.h"
#include "menus/SavedLook.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/ValidationReport.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/render/Texture.h"

namespace cp {

// Reads the choice in Start, so a dog saved before then is the one shown.
void DogCharacterTexture::Start() {
  SavedLook::Wear(*meshRender, albedoTexture, PlayerPrefsManager::DogPref(), *this,
                  "DogCharacterTexture", "dog");
}

// One coat is enough to pass, because a saved dog without its own falls back to coat 0.
void DogCharacterTexture::Validate(const DogCharacterTexture& dog, ValidationReport& report) {
  report.AtLeast("albedoTexture", dog.albedoTexture.size(), 1, "");
  report.Set("meshRender", dog.meshRender);
}

void DogCharacterTexture::Describe(TypeBuilder<DogCharacterTexture>& t) {
  t.Field("albedoTexture", &DogCharacterTexture::albedoTexture)  // the coat of each dog, by index
      .Field("meshRender", &DogCharacterTexture::meshRender);    // the dog's body renderer
}

}  // namespace cp
