#pragma once
// A UI image: a sprite tinted by a colour.
#include "platform/core/Component.h"
#include "platform/math/Math.h"
#include "platform/storage/Asset.h"

namespace cp {

class Image final : public Component {
 public:
  AssetRef<Sprite> sprite;
  Color color;
  bool raycastTarget = true;
  void SetSprite(const Sprite* s);
  static void Describe(TypeBuilder<Image>& t);
};

}  // namespace cp
