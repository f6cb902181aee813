#pragma once
// A flat picture in the world: its sprite on a quad of (pixels / pixelsPerUnit) world units,
// centred on the object and facing along its -z, tinted by `color`. Drawn blended, far to near.
#include "platform/core/Component.h"
#include "platform/math/Math.h"
#include "platform/storage/Asset.h"

namespace cp {

class SpriteRenderer final : public Component {
 public:
  AssetRef<Sprite> sprite;
  Color color;
  bool flipX = false;
  bool flipY = false;
  int sortingOrder = 0;
  float pixelsPerUnit = 100;

  /// Shows `s` (none: nothing is drawn).
  void SetSprite(const Sprite* s);
  /// Sets the tint; its alpha fades the sprite (this renderer only).
  void SetColor(Color c) { color = c; }
  /// The quad's size in world units before the object's scale (0 × 0 without a sprite).
  Vec2 Size() const;
  static void Describe(TypeBuilder<SpriteRenderer>& t);
};

}  // namespace cp
