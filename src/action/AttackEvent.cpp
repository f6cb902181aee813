/*
 * Collects the box colliders once in Start; AttackBegin and AttackEnd then switch that same list
 * through SwitchAll. A box added under the object later is not in the list and keeps its state.
 */
#include "action/AttackEvent.h"

#include "platform/core/GameObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/BoxCollider.h"

namespace cp {

void AttackEvent::Start() {
  // Emptied first, so running Start again cannot list a box twice.
  colliders.clear();
  for (BoxCollider* box : gameObject().GetComponentsInChildren<BoxCollider>())
    colliders.emplace_back(box);
}

void AttackEvent::AttackBegin() { SwitchAll(true); }

void AttackEvent::AttackEnd() { SwitchAll(false); }

void AttackEvent::SwitchAll(bool on) {
  const size_t count = colliders.size();
  for (size_t i = 0; i < count; ++i)
    // A weapon removed with its fighter reads as missing: the others still switch.
    if (BoxCollider* box = colliders[i].Get()) box->SetEnabled(on);
}

void AttackEvent::Describe(TypeBuilder<AttackEvent>& t) {
  t.Op("AttackBegin", &AttackEvent::AttackBegin).Op("AttackEnd", &AttackEvent::AttackEnd);
}

}  // namespace cp
