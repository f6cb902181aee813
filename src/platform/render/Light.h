#pragma once
// The sun: a directional light shining along its object's +z, with the ambient light that fills
// the shadows. The renderer uses the first enabled light on an active object; without one, the
// scene is lit from above with the default ambient.
#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace cp {

class Light final : public Component {
 public:
  Color color{1, 0.97f, 0.92f, 1};
  float intensity = 0.85f;
  Color ambientColor{0.36f, 0.38f, 0.44f, 1};
  bool shadows = true;
  float shadowStrength = 0.55f;  // 0: no darkening, 1: shadowed parts get ambient light only

  void OnEnable() override;
  void OnDisable() override;
  /// The first enabled light on an active object, or nullptr.
  static Light* main();
  /// The direction the light travels in world space (unit length).
  Vec3 Direction() const;
  static void Describe(TypeBuilder<Light>& t);
};

}  // namespace cp
