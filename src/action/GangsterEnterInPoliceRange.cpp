/*
 * Carries out the arrest in one pass when the "Player" collider enters: the gangster is frozen,
 * the player is posed and turned towards him, and the win is handed to the GameManager with a 3 s
 * delay. GangsterCaught makes later entries do nothing.
 */
#include "action/GangsterEnterInPoliceRange.h"

#include <cmath>

#include "core/GameManager.h"
#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/ScriptFault.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/ValidationReport.h"
#include "platform/math/MathUtil.h"
#include "platform/packages/AICharacterControl.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace cp {

void GangsterEnterInPoliceRange::OnTriggerEnter(Collider& other) {
  if (!other.gameObject().CompareTag("Player") || GangsterCaught) return;
  AICharacterControl* ai = GetComponent<AICharacterControl>();
  Animator* animator = GetComponent<Animator>();
  // This comes before any change and before GangsterCaught is set, so a fault leaves the scene as
  // it was.
  if (!ai || !animator) throw ScriptFault("the gangster has no AICharacterControl or Animator");
  // His own transform as the target leaves him nowhere to go.
  ai->SetTarget(&transform());
  animator->Play("Terrified");
  GameObject& player = *GameManager::Instance->player;
  if (Animator* aim = player.GetComponent<Animator>()) aim->SetBool("Shooting", true);
  if (Rigidbody* body = player.GetComponent<Rigidbody>()) body->SetIsKinematic(true);
  Vec3 toGangster = transform().position() - player.transform().position();
  // Without the height difference the player turns level instead of tilting up or down.
  toGangster.y = 0;
  // At a level distance of 0.001 or less there is no usable direction, so the player keeps the
  // current rotation.
  if (toGangster.SqrMagnitude() > 1e-6f)
    player.transform().SetRotation(MathUtil::LookRotation(toGangster));
  GameManager::Instance->ActivityCompleted(kWinDelay);
  GangsterCaught = true;
}

void GangsterEnterInPoliceRange::Validate(const GangsterEnterInPoliceRange& gangster,
                                          ValidationReport& report) {
  report.Carries<AICharacterControl>("", gangster.gameObject());
  report.Carries<Animator>("", gangster.gameObject());
}

void GangsterEnterInPoliceRange::Describe(TypeBuilder<GangsterEnterInPoliceRange>&) {}

}  // namespace cp
