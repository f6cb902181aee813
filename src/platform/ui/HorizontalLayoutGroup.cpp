/*
 * Spaces the row's children evenly about x = 0 in LateUpdate, counting them in one pass and
 * placing them in a second.
 */
#include "platform/ui/HorizontalLayoutGroup.h"

#include "platform/core/GameObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/RectTransform.h"

namespace cp {

namespace {
bool InRow(const GameObject& child) {
  return child.activeSelf() && !child.IsDestroying() && child.GetComponent<RectTransform>();
}
}  // namespace

void HorizontalLayoutGroup::LateUpdate() {
  int count = 0;
  for (const auto& child : gameObject().children()) count += InRow(*child) ? 1 : 0;
  // Three children 100 apart start at -100 and end at 100; a single one sits at 0.
  float x = -spacing * static_cast<float>(count - 1) / 2;
  for (const auto& child : gameObject().children()) {
    if (!InRow(*child)) continue;
    RectTransform& rect = *child->GetComponent<RectTransform>();
    // Keeps y, so only x is laid out.
    rect.SetAnchoredPosition({x, rect.anchoredPosition().y});
    x += spacing;
  }
}

void HorizontalLayoutGroup::Describe(TypeBuilder<HorizontalLayoutGroup>& t) {
  t.Field("spacing", &HorizontalLayoutGroup::spacing);  // canvas units, default 100
}

}  // namespace cp
