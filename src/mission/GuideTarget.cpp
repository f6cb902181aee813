#include "mission/GuideTarget.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/BoxCollider.h"

namespace cp {

std::vector<Ref<GuideTarget>> GuideTarget::enabled_;
unsigned GuideTarget::entries_ = 0;

void GuideTarget::OnEnable() {
  // Switched on again, it becomes the newest target.
  std::erase_if(enabled_, [this](const Ref<GuideTarget>& t) { return !t || t.Get() == this; });
  enabled_.push_back(this);
}

void GuideTarget::OnDisable() {
  // Deactivating a zone sends no leave notification, so the player counts as gone.
  playerInside_ = false;
  std::erase_if(enabled_, [this](const Ref<GuideTarget>& t) { return !t || t.Get() == this; });
}

void GuideTarget::OnTriggerEnter(Collider& other) {
  if (!CountsAsPlayer(other.gameObject())) return;
  playerInside_ = true;
  entered_ = ++entries_;
}

void GuideTarget::OnTriggerExit(Collider& other) {
  if (CountsAsPlayer(other.gameObject())) playerInside_ = false;
}

bool GuideTarget::Armed() const {
  if (!isActiveAndEnabled()) return false;
  const BoxCollider* zone = GetComponent<BoxCollider>();
  return zone == nullptr || zone->enabled();
}

GuideTarget* GuideTarget::Current() {
  for (auto it = enabled_.rbegin(); it != enabled_.rend(); ++it)
    if (GuideTarget* target = it->Get(); target && target->Armed()) return target;
  return nullptr;
}

GuideTarget* GuideTarget::Occupied() {
  GuideTarget* best = nullptr;
  for (const Ref<GuideTarget>& ref : enabled_) {
    GuideTarget* target = ref.Get();
    if (!target || !target->playerInside_ || !target->Armed()) continue;
    if (!best || target->entered_ > best->entered_) best = target;
  }
  return best;
}

bool GuideTarget::CountsAsPlayer(const GameObject& other) {
  return other.CompareTag("Player") || other.CompareTag("Vehicle");
}

void GuideTarget::Describe(TypeBuilder<GuideTarget>& t) {
  t.Field("Objective", &GuideTarget::Objective)            // one line; empty: the banner hides
      .Field("ActionLabel", &GuideTarget::ActionLabel)     // e.g. "SEARCH"; empty: the default
      .Field("BeaconHeight", &GuideTarget::BeaconHeight);  // m, default 0: arrow aim height
}

}  // namespace cp
