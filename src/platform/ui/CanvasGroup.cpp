/*
 * Answers what the groups around a UI element add up to by walking its parent chain on each query;
 * no result is kept, so a changed field counts at the next call. The queries share one walk and
 * differ in how they fold the groups: a product for alpha, a logical and for the two switches.
 * They start from 1 and true, so an element without groups is opaque and takes input.
 */
#include "platform/ui/CanvasGroup.h"

#include "platform/core/GameObject.h"
#include "platform/core/TypeRegistry.h"

namespace cp {

namespace {
// Calls `visit` for each enabled group from `object` upwards until a group ignores its parents.
template <class F>
void ForEachGroup(const GameObject& object, F&& visit) {
  for (const GameObject* o = &object; o; o = o->parent()) {
    bool stop = false;
    for (const auto& c : o->components()) {
      auto* group = DownCast<const CanvasGroup>(c.get());
      if (!group || !group->enabled()) continue;
      visit(*group);
      // Tested only after the whole object is visited, so sibling groups still count. With alpha
      // 0.5 here and 0.5 on the parent, the result is 0.25, or 0.5 if this group ignores its
      // parents.
      stop = stop || group->ignoreParentGroups;
    }
    if (stop) return;
  }
}
}  // namespace

float CanvasGroup::AlphaOf(const GameObject& object) {
  float alpha = 1;
  ForEachGroup(object, [&](const CanvasGroup& g) { alpha *= g.alpha; });
  return alpha;
}

bool CanvasGroup::RaycastsAllowed(const GameObject& object) {
  bool allowed = true;
  ForEachGroup(object, [&](const CanvasGroup& g) { allowed = allowed && g.blocksRaycasts; });
  return allowed;
}

bool CanvasGroup::InteractionAllowed(const GameObject& object) {
  bool allowed = true;
  ForEachGroup(object, [&](const CanvasGroup& g) { allowed = allowed && g.interactable; });
  return allowed;
}

void CanvasGroup::Describe(TypeBuilder<CanvasGroup>& t) {
  t.Field("alpha", &CanvasGroup::alpha)                       // 0..1 opacity, default 1
      .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)  // takes pointer events, default true
      .Field("interactable", &CanvasGroup::interactable)      // buttons take clicks, default true
      .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups)  // default false
      .Op("alpha", &CanvasGroup::SetAlpha)
      .Op("blocksRaycasts", &CanvasGroup::SetBlocksRaycasts)
      .Op("interactable", &CanvasGroup::SetInteractable);
}

}  // namespace cp
