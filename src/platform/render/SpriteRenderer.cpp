#include "platform/render/SpriteRenderer.h"

#include "platform/core/Engine.h"
#include "platform/core/TypeRegistry.h"
#include "platform/storage/AssetDatabase.h"

namespace cp {

void SpriteRenderer::SetSprite(const Sprite* s) {
  sprite = {};
  if (!s) return;
  // Sprites are shared assets; hold the loaded copy so that the reference keeps it alive.
  std::string error;
  sprite.asset = Engine::Current().Assets().Load<Sprite>(s->path, error);
}

Vec2 SpriteRenderer::Size() const {
  if (!sprite || pixelsPerUnit <= 0) return {};
  return {static_cast<float>(sprite->width) / pixelsPerUnit,
          static_cast<float>(sprite->height) / pixelsPerUnit};
}

void SpriteRenderer::Describe(TypeBuilder<SpriteRenderer>& t) {
  t.Field("sprite", &SpriteRenderer::sprite)                   // picture shown; none draws nothing
      .Field("color", &SpriteRenderer::color)                  // tint, default white
      .Field("flipX", &SpriteRenderer::flipX)                  // mirrored left to right
      .Field("flipY", &SpriteRenderer::flipY)                  // mirrored top to bottom
      .Field("sortingOrder", &SpriteRenderer::sortingOrder)    // higher draws over lower, default 0
      .Field("pixelsPerUnit", &SpriteRenderer::pixelsPerUnit)  // sprite pixels per world unit, 100
      .Op("SetSprite", &SpriteRenderer::SetSprite);
}

}  // namespace cp
