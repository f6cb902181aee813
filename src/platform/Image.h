#pragma once
// A UI image: a sprite tinted by a colour.
#include "platform/Asset.h"
#include "platform/Component.h"
#include "platform/Math.h"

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
