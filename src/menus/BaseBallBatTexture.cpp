/*
 * Dresses a bat by handing its renderer, texture list and saved weapon index to SavedLook::Wear.
 */
#include "menus/BaseBallBatTexture.h"

#include "core/PlayerPrefsManager.h"
#include "menus/SavedLook.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture.h"

namespace cp {

// The renderer is dereferenced here, so meshRender must be set by the time Awake runs; the saved
// index is read just this once.
void BaseBallBatTexture::Awake() {
  SavedLook::Wear(*meshRender, albedoTexture, PlayerPrefsManager::Weapon(), *this,
                  "BaseBallBatTexture", "weapon");
}

void BaseBallBatTexture::Describe(TypeBuilder<BaseBallBatTexture>& t) {
  t.Field("albedoTexture", &BaseBallBatTexture::albedoTexture)  // looks, indexed as in the shop
      .Field("meshRender", &BaseBallBatTexture::meshRender);    // the bat's renderer
}

}  // namespace cp
