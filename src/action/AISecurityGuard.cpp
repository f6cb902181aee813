/*
 * Runs a guard from its zone's enter and exit events. Entering sets the walk target, shows the
 * health bar and starts the Attack coroutine; leaving sends the guard to NewTarget, hides the bar
 * and stops the coroutine. Start decides once whether the guard can walk, and WalkTo relies on
 * that answer. Model is tested again at each use, because the guard can be removed while its post
 * stays.
 */
#include "action/AISecurityGuard.h"

#include "action/HealthSteps.h"
#include "core/GameManager.h"
#include "platform/animation/Animator.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/ValidationReport.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/packages/AICharacterControl.h"
#include "platform/physics/Collider.h"

namespace cp {

void AISecurityGuard::Start() {
  GameObject* model = Model.Get();
  canWalk_ =
      model && model->GetComponent<AICharacterControl>() && model->GetComponent<NavMeshAgent>();
  if (!canWalk_)
    Debug::Log("AISecurityGuard on \"" + gameObject().Path() +
               "\": the guard has no AI controller and navigation agent; it stands guard");
  Collider* zone = GetComponent<Collider>();
  if (!zone || !zone->isTrigger)
    Debug::Log("AISecurityGuard on \"" + gameObject().Path() +
               "\": no trigger zone; the guard never sees the player");
}

void AISecurityGuard::OnTriggerEnter(Collider& other) {
  if (!HealthSteps::HasTag(other, "Player")) return;
  // A guard removed after its death leaves its post behind: the post then does nothing.
  if (!Model) return;
  GameObject* player = GameManager::Instance->player.Get();
  WalkTo(player ? &player->transform() : nullptr);
  if (Canvas) Canvas->SetActive(true);
  // Another "Player" collider entering while the loop runs only renews the walk target; a second
  // loop would overlap the swings.
  if (!Inrange) {
    Inrange = true;
    StartRoutine("Attack", Attack());
  }
}

void AISecurityGuard::OnTriggerExit(Collider& other) {
  if (!HealthSteps::HasTag(other, "Player")) return;
  if (Canvas) Canvas->SetActive(false);
  // This can cut Attack off in mid-swing, before its own reset, hence the SetAttack(false) below.
  StopAllRoutines();
  Inrange = false;
  if (!Model) return;
  WalkTo(NewTarget.Get());
  SetAttack(false);
}

// One round lasts 1 + 0.25 + 1.25 = 2.5 s, so swings begin about 1, 3.5 and 6 s after the player
// enters.
Routine AISecurityGuard::Attack() {
  for (;;) {
    co_await Seconds(kFirstSwingSeconds);
    if (!Model) {
      Debug::Log("AISecurityGuard on \"" + gameObject().Path() + "\": the guard is gone");
      Inrange = false;
      co_return;
    }
    SetAttack(true);
    co_await Seconds(kSwingSeconds);
    SetAttack(false);
    co_await Seconds(kRecoverSeconds);
  }
}

void AISecurityGuard::WalkTo(Transform* target) {
  // canWalk_ vouches for both components, but not for Model still being there: callers check that
  // first.
  if (!canWalk_ || !target) return;
  Model->GetComponent<AICharacterControl>()->SetTarget(target);
}

void AISecurityGuard::SetAttack(bool on) {
  if (Animator* animator = Model ? Model->GetComponent<Animator>() : nullptr)
    animator->SetBool("Attack", on);
}

void AISecurityGuard::Validate(const AISecurityGuard& guard, ValidationReport& report) {
  report.Set("NewTarget", guard.NewTarget);
  report.Set("Model", guard.Model);
  report.Set("Canvas", guard.Canvas);
}

void AISecurityGuard::Describe(TypeBuilder<AISecurityGuard>& t) {
  t.Field("NewTarget", &AISecurityGuard::NewTarget)  // the guard's post when the player is away
      .Field("Inrange", &AISecurityGuard::Inrange)   // default false: true while it swings
      .Field("Model", &AISecurityGuard::Model)       // the guard: AI controller and animator
      .Field("Canvas", &AISecurityGuard::Canvas);    // the guard's health bar, shown in a fight
}

}  // namespace cp
