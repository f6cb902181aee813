/*
 * Switches one list of objects on and then another off in a single call, passing over empty
 * references, so either list may hold unset entries or none at all.
 */
#include "minigames/Clothes.h"

#include "platform/core/GameObject.h"
#include "platform/core/TypeRegistry.h"

namespace cp {

void Clothes::ClothesActiveFalse() {
  for (const Ref<GameObject>& on : ClothesActive)
    if (on) on->SetActive(true);
  for (const Ref<GameObject>& off : ClothesFalse)
    if (off) off->SetActive(false);
}

void Clothes::Describe(TypeBuilder<Clothes>& t) {
  t.Field("ClothesActive", &Clothes::ClothesActive)   // objects put on
      .Field("ClothesFalse", &Clothes::ClothesFalse)  // objects taken off afterwards
      .Op("ClothesActiveFalse", &Clothes::ClothesActiveFalse);
}

}  // namespace cp
