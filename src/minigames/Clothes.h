#pragma once
// An outfit button at the wardrobe: puts one set of clothing objects on and takes another off.
#include <vector>

#include "platform/core/Component.h"

namespace cp {

class GameObject;

class Clothes final : public Component {
 public:
  std::vector<Ref<GameObject>> ClothesActive;  // switched on
  std::vector<Ref<GameObject>> ClothesFalse;   // then switched off (so one in both ends off)

  /// Activates every ClothesActive object, then deactivates every ClothesFalse object.
  void ClothesActiveFalse();
  static void Describe(TypeBuilder<Clothes>& t);
};

}  // namespace cp
