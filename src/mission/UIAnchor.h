#pragma once
// Pins an interface element to a character on screen: every frame the element goes to the screen
// point at which `cam` sees the character's position plus `offSet`.
#include "platform/core/Component.h"
#include "platform/core/Transform.h"
#include "platform/math/Math.h"

namespace cp {

class Camera;

class UIAnchor final : public Component {
 public:
  Ref<Camera> cam;
  Ref<Transform> character;
  Vec3 offSet;

  /// Places the element over the character.
  void Update() override;

  static void Describe(TypeBuilder<UIAnchor>& t);

 private:
  bool reportedNoCamera_ = false;
  bool reportedNoCharacter_ = false;
};

}  // namespace cp
