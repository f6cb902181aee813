#include "platform/ui/Image.h"

#include "platform/core/Engine.h"
#include "platform/core/TypeRegistry.h"
#include "platform/storage/AssetDatabase.h"

namespace cp {

void Image::SetSprite(const Sprite* s) {
  if (!s) {
    sprite = {};
    return;
  }
  // Sprites are shared assets; find the loaded copy so that the reference keeps it alive.
  std::string error;
  sprite.asset = Engine::Current().Assets().Load<Sprite>(s->path, error);
}

void Image::Describe(TypeBuilder<Image>& t) {
  t.Field("sprite", &Image::sprite)                   // picture shown (none: a plain rectangle)
      .Field("color", &Image::color)                  // tint, default white
      .Field("raycastTarget", &Image::raycastTarget)  // takes touches, default true
      .Op("SetSprite", &Image::SetSprite);
}

}  // namespace cp
