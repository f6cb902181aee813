/*
 * Turns the bat's box collider on for an attack and off after it; both events go through
 * SetHitZone and differ only in the flag.
 */
#include "mission/PlayerAnimationControl.h"

#include "platform/core/ScriptFault.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/BoxCollider.h"

namespace cp {

void PlayerAnimationControl::AttackBegin() { SetHitZone(true); }

void PlayerAnimationControl::AttackEnd() { SetHitZone(false); }

void PlayerAnimationControl::SetHitZone(bool on) {
  BoxCollider* zone = BaseBall->GetComponent<BoxCollider>();
  // GetComponent gives null for a bat without that collider, so this is tested before the pointer
  // is used.
  Check(zone != nullptr, "the bat has no BoxCollider");
  zone->SetEnabled(on);
}

void PlayerAnimationControl::Describe(TypeBuilder<PlayerAnimationControl>& t) {
  t.Field("BaseBall", &PlayerAnimationControl::BaseBall)  // the bat object with its hit zone
      .Op("AttackBegin", &PlayerAnimationControl::AttackBegin)
      .Op("AttackEnd", &PlayerAnimationControl::AttackEnd);
}

}  // namespace cp
