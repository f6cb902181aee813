/*
 * Keeps a shared list of markers in order of enabling, which Current searches from the end for the
 * newest one still active.
 */
#include "platform/packages/NavigationMarker.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/TypeRegistry.h"

namespace cp {

std::vector<Ref<NavigationMarker>> NavigationMarker::enabled_;

void NavigationMarker::OnEnable() {
  // Dropping its own earlier entry first keeps one entry per marker and moves a re-enabled one to
  // the end; dead references go too.
  std::erase_if(enabled_, [this](const Ref<NavigationMarker>& m) { return !m || m.Get() == this; });
  enabled_.emplace_back(this);
}

void NavigationMarker::OnDisable() {
  std::erase_if(enabled_, [this](const Ref<NavigationMarker>& m) { return !m || m.Get() == this; });
}

NavigationMarker* NavigationMarker::Current() {
  for (auto it = enabled_.rbegin(); it != enabled_.rend(); ++it)
    if (NavigationMarker* m = it->Get(); m && m->isActiveAndEnabled()) return m;
  return nullptr;
}

// No fields: scene data switches it through Behaviour.enabled.
void NavigationMarker::Describe(TypeBuilder<NavigationMarker>&) {}

}  // namespace cp
