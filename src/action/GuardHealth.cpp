/*
 * Runs a guard's fight from the first hit to removal, using the shared rules in HealthSteps. Awake
 * clamps the loaded numbers, Start fills the health and the bar, and OnTriggerEnter then takes
 * each "Weapon" entry through the effect, the loss of health, the bar and the animation. Once the
 * health is used up, it drops the money and starts the Death routine, with the death flag keeping
 * that to one time.
 */
#include "action/GuardHealth.h"

#include "action/HealthSteps.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/ValidationReport.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Slider.h"

namespace cp {

void GuardHealth::Awake() {
  Health = HealthSteps::ClampedAtLoad(Health, *this, "Health");
  // A loaded amount below 0 becomes 0, so a hit cannot heal. This value stays in use, while Health
  // is set again in Start.
  HealthReduce = HealthSteps::ClampedAtLoad(HealthReduce, *this, "HealthReduce");
}

void GuardHealth::Start() {
  Health = 1.0f;
  if (GuardHealthSlider) GuardHealthSlider->SetValue(Health);
}

// With HealthReduce at 0.25 the health goes 0.75, 0.5, 0.25, 0, and the fourth hit starts the
// death. A hit at exactly 0 still counts and takes it to -0.25; after that, hits no longer change
// the health or show effects.
void GuardHealth::OnTriggerEnter(Collider& other) {
  if (!HealthSteps::HasTag(other, "Weapon")) return;
  if (HealthSteps::Counts(Health)) {
    HitEffect();
    Health = HealthSteps::AfterHit(Health, HealthReduce);
    GuardHealthSlider->SetValue(Health);
    HealthSteps::PlayOn(gameObject(), "Hit");
    HealthSteps::SwitchOffFirstBox(gameObject());
  }
  // This test stands outside the counted block, so the flag, not the health, is what stops a
  // second money drop and a second routine during the 2.5 s wait.
  if (HealthSteps::Dead(Health) && !death) {
    MoneySpawn();
    StartRoutine("Death", Death());
    death = true;
  }
}

void GuardHealth::HitEffect() {
  HealthSteps::SpawnCopy(hitParticle, SpawnPoint->position(), *this, "hitParticle");
}

void GuardHealth::MoneySpawn() {
  HealthSteps::SpawnCopy(Money, MoneySpawnPoint->position(), *this, "Money");
}

void GuardHealth::DeathEffect() {
  HealthSteps::SpawnCopy(DeathParticle, MoneySpawnPoint->position(), *this, "DeathParticle");
}

Routine GuardHealth::Death() {
  DeathEffect();
  HealthSteps::PlayOn(gameObject(), "Death");
  co_await Seconds(kDeathSeconds);
  // The listeners run before the guard's object is destroyed, so this order has to stay.
  GuardDeathEvents.Invoke();
  Destroy(&gameObject());
}

void GuardHealth::Validate(const GuardHealth& guard, ValidationReport& report) {
  report.Set("GuardHealthSlider", guard.GuardHealthSlider);
  report.Set("Money", guard.Money);
  report.Set("hitParticle", guard.hitParticle);
  report.Set("DeathParticle", guard.DeathParticle);
  report.Set("SpawnPoint", guard.SpawnPoint);
  report.Set("MoneySpawnPoint", guard.MoneySpawnPoint);
}

void GuardHealth::Describe(TypeBuilder<GuardHealth>& t) {
  t.Field("GuardHealthSlider", &GuardHealth::GuardHealthSlider)  // slider 0..1: the health bar
      .Field("Health", &GuardHealth::Health)  // 0..1, set to 1 on the first frame
      .Field("GuardDeathEvents", &GuardHealth::GuardDeathEvents)  // 2.5 s after death
      .Field("Money", &GuardHealth::Money)                        // template: the money drop
      .Field("hitParticle", &GuardHealth::hitParticle)            // template: the hit effect
      .Field("DeathParticle", &GuardHealth::DeathParticle)        // template: the death effect
      .Field("SpawnPoint", &GuardHealth::SpawnPoint)              // where hit effects appear
      .Field("MoneySpawnPoint", &GuardHealth::MoneySpawnPoint)    // money and death effect
      .Field("HealthReduce", &GuardHealth::HealthReduce)          // per hit, default 0.1 (ten hits)
      .Op("HitEffect", &GuardHealth::HitEffect)
      .Op("MoneySpawn", &GuardHealth::MoneySpawn)
      .Op("DeathEffect", &GuardHealth::DeathEffect);
}

}  // namespace cp
