#pragma once
// Swings a camera on a circle in the plane z = −10, centred on the z axis: every frame its
// position is (radius·cos(t·vel), radius·sin(t·vel), −10) for the scaled game time t since the
// start, and it looks at its target when one is set.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace cp {

class CameraLookAt final : public Component {
 public:
  Ref<GameObject> target;
  float radius = 10;
  float vel = 5;

  /// Places the camera on the circle, then looks at the target.
  void Update() override;

  static void Describe(TypeBuilder<CameraLookAt>& t);
};

}  // namespace cp
