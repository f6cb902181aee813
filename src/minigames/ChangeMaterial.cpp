#include "minigames/ChangeMaterial.h"

#include "platform/core/GameObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/ValidationReport.h"
#include "platform/render/Renderer.h"

namespace cp {

void ChangeMaterial::Start() {
  rend = gameObject().GetComponent<Renderer>();
  rend->SetEnabled(true);
  StartRoutine("Cycle", Cycle());
}

// One routine that loops: each pass waits a frame at its end, so an empty list restarts once a
// frame instead of spinning within one.
Routine ChangeMaterial::Cycle() {
  for (;;) {
    for (size_t i = 0; i < material.size(); ++i) {
      co_await Seconds(kSeconds);
      if (i < material.size() && rend) rend->SetSharedMaterial(material[i].get());
    }
    co_await NextFrame();
  }
}

void ChangeMaterial::Validate(const ChangeMaterial& change, ValidationReport& report) {
  report.Carries<Renderer>("", change.gameObject());
}

void ChangeMaterial::Describe(TypeBuilder<ChangeMaterial>& t) {
  t.Field("material", &ChangeMaterial::material);  // materials, 3 s each, in a loop
}

}  // namespace cp
