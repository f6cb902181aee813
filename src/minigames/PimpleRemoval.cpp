#include "minigames/PimpleRemoval.h"

#include "platform/core/GameObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/SpriteRenderer.h"

namespace cp {

void PimpleRemoval::CompletePimpleRemove() { StartRoutine("FadeStep", FadeStep()); }

void PimpleRemoval::ReduceAlpha(GameObject* ChangeAlpha) {
  if (ChangeAlpha) SetChildAlpha(*ChangeAlpha, kHalf);
}

// Each step is its own routine, started by the one before it, so a second call while a fade
// runs makes a second chain that lowers the same opacity.
Routine PimpleRemoval::FadeStep() {
  co_await Seconds(kStepSeconds);
  PimpleTranspaency -= kStep;
  SetChildAlpha(gameObject(), PimpleTranspaency);
  if (PimpleTranspaency > kStep) {
    StartRoutine("FadeStep", FadeStep());
    co_return;
  }
  co_await NextFrame();
}

void PimpleRemoval::SetChildAlpha(GameObject& parent, float alpha) {
  for (const auto& child : parent.children())
    if (auto* sprite = child->GetComponent<SpriteRenderer>()) {
      Color c = sprite->color;
      c.a = alpha;
      sprite->SetColor(c);
    }
}

void PimpleRemoval::Describe(TypeBuilder<PimpleRemoval>& t) {
  t.Op("CompletePimpleRemove", &PimpleRemoval::CompletePimpleRemove)
      .Op("ReduceAlpha", &PimpleRemoval::ReduceAlpha);
}

}  // namespace cp
