/*
 * Tracks enabled lights in a shared list, in enable order, and picks the one that acts as the sun.
 * OnEnable and OnDisable edit the list, while main() takes the first entry that is still alive and
 * active.
 */
#include "platform/render/Light.h"

#include <algorithm>
#include <vector>

#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"

namespace cp {
namespace {
std::vector<Ref<Light>>& Enabled() {
  static std::vector<Ref<Light>> lights;
  return lights;
}
}  // namespace

void Light::OnEnable() {
  auto& list = Enabled();
  // Also drops entries of destroyed lights; a light enabled again goes to the back and so may lose
  // its place as main().
  std::erase_if(list, [this](const Ref<Light>& l) { return !l || l.Get() == this; });
  list.push_back(this);
}

void Light::OnDisable() {
  std::erase_if(Enabled(), [this](const Ref<Light>& l) { return !l || l.Get() == this; });
}

Light* Light::main() {
  for (const Ref<Light>& ref : Enabled())
    if (Light* l = ref.Get(); l && l->isActiveAndEnabled()) return l;
  return nullptr;
}

Vec3 Light::Direction() const {
  const Vec3 d = transform().rotation().Rotate({0, 0, 1});
  const float m = d.Magnitude();
  // A rotation that yields a zero vector falls back to straight down, which avoids dividing by
  // zero and keeps the result unit length.
  return m > 0 ? d / m : Vec3{0, -1, 0};
}

void Light::Describe(TypeBuilder<Light>& t) {
  t.Field("color", &Light::color)                        // colour of the sunlight, warm white
      .Field("intensity", &Light::intensity)             // strength, default 0.85
      .Field("ambientColor", &Light::ambientColor)       // light in the shade, grey-blue
      .Field("shadows", &Light::shadows)                 // casts shadows, default true
      .Field("shadowStrength", &Light::shadowStrength);  // 0..1 darkness of shadows, 0.55
}

}  // namespace cp
