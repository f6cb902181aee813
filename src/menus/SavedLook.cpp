/*
 * Turns a saved choice into a valid texture index, falling back to 0, and sets that texture as the
 * main one of the renderer's material.
 */
#include "menus/SavedLook.h"

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/ScriptFault.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"

namespace cp {

void SavedLook::Wear(Renderer& renderer, const std::vector<AssetRef<Texture>>& looks, int choice,
                     const Component& caller, const char* type, const char* what) {
  int index = choice;
  if (index < 0 || index >= static_cast<int>(looks.size())) {
    Debug::Log(caller.gameObject().Path() + " " + type + ": no texture for " + what + " " +
               std::to_string(choice) + ", showing texture 0");
    // Only the local index changes: with 3 looks, choice 5 is logged as 5 and shown as 0. With an
    // empty list 0 is out of range too, and that case is left to At.
    index = 0;
  }
  const AssetRef<Texture>& look = At(looks, index, "texture");
  Material* material = renderer.material();
  Check(material != nullptr, "the model has no material");
  material->SetTexture(Material::kMainTex, look);
}

}  // namespace cp
