/*
 * Takes a bystander from a hit by the bat or the player's car to removal, with the rules of
 * HealthSteps. OnTriggerEnter applies the damage, then handles the death once: a manager is
 * stopped and the locker message shown, money is dropped, the Death routine starts, and a walker
 * is stopped and taken out of the physics. Death plays the effect and animation and destroys the
 * object after its wait.
 */
#include "action/PeopleHealth.h"

#include "action/HealthSteps.h"
#include "action/PickCard.h"
#include "mission/ModelsAnimator.h"
#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/ValidationReport.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace cp {

void PeopleHealth::Awake() { Health = HealthSteps::ClampedAtLoad(Health, *this, "Health"); }

void PeopleHealth::Start() { Health = 1.0f; }

void PeopleHealth::OnTriggerEnter(Collider& other) {
  if (!HealthSteps::HasTag(other, "Weapon") && !HealthSteps::HasTag(other, "PlayerCar")) return;
  if (HealthSteps::Counts(Health)) {
    HitEffect();
    // A full 1 minus 1 gives 0, which is already dead. A second hit during the wait still counts,
    // takes the health to -1 and replays the effect, but the death flag ends the method below.
    Health = HealthSteps::AfterHit(Health, kHealthReduce);
    HealthSteps::PlayOn(gameObject(), "Hit");
  }
  if (!HealthSteps::Dead(Health) || death) return;
  if (IsManager) {
    StopWalking();
    // The message comes from PickCard's static method, so the manager needs no card object for it.
    PickCard::ShowLockerMessage();
  }
  MoneySpawn();
  StartRoutine("Death", Death());
  death = true;
  if (IsEnvironmentAI) {
    StopWalking();
    // Gravity goes off along with the capsule: with the capsule no longer holding the body up,
    // gravity could pull it through the ground during the 2.5 s before removal.
    if (Rigidbody* body = GetComponent<Rigidbody>()) body->SetUseGravity(false);
    if (CapsuleCollider* capsule = GetComponent<CapsuleCollider>()) capsule->SetEnabled(false);
  }
}

void PeopleHealth::HitEffect() {
  HealthSteps::SpawnCopy(hitParticle, SpawnPoint->position(), *this, "hitParticle");
}

void PeopleHealth::MoneySpawn() {
  HealthSteps::SpawnCopy(Money, transform().position() + Vec3{0, kMoneyHeight, 0}, *this, "Money");
}

void PeopleHealth::DeathEffect() {
  HealthSteps::SpawnCopy(DeathParticle, transform().position(), *this, "DeathParticle");
}

Routine PeopleHealth::Death() {
  DeathEffect();
  HealthSteps::PlayOn(gameObject(), "Death");
  co_await Seconds(kDeathSeconds);
  // Destroying the object comes last, because the wait and the animation need it to exist.
  Destroy(&gameObject());
}

// Gives the person's own position as the new target, so there is nowhere left to walk. Without a
// ModelsAnimator only a log line is written, and the rest of the death goes on.
void PeopleHealth::StopWalking() {
  ModelsAnimator* models = GetComponent<ModelsAnimator>();
  if (!models) {
    Debug::Log("PeopleHealth on \"" + gameObject().Path() + "\": no ModelsAnimator to stop it");
    return;
  }
  models->NewTarget(&transform());
}

void PeopleHealth::Validate(const PeopleHealth& person, ValidationReport& report) {
  report.Set("Money", person.Money);
  report.Set("hitParticle", person.hitParticle);
  report.Set("DeathParticle", person.DeathParticle);
  report.Set("SpawnPoint", person.SpawnPoint);
  // Only these two kinds ever reach StopWalking, so other bystanders may do without the component.
  if ((person.IsManager || person.IsEnvironmentAI) && !person.GetComponent<ModelsAnimator>())
    report.Breach("", "a manager or a walker needs a ModelsAnimator on its own object to stop");
}

void PeopleHealth::Describe(TypeBuilder<PeopleHealth>& t) {
  t.Field("Health", &PeopleHealth::Health)                   // 0..1, set to 1 on the first frame
      .Field("Money", &PeopleHealth::Money)                  // template: the money drop
      .Field("hitParticle", &PeopleHealth::hitParticle)      // template: the hit effect
      .Field("DeathParticle", &PeopleHealth::DeathParticle)  // template: the death effect
      .Field("SpawnPoint", &PeopleHealth::SpawnPoint)        // where hit effects appear
      .Field("IsManager", &PeopleHealth::IsManager)          // default false: the bank manager
      .Field("IsEnvironmentAI", &PeopleHealth::IsEnvironmentAI)  // default false: a walker
      .Op("HitEffect", &PeopleHealth::HitEffect)
      .Op("MoneySpawn", &PeopleHealth::MoneySpawn)
      .Op("DeathEffect", &PeopleHealth::DeathEffect);
}

}  // namespace cp
