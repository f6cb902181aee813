/*
 * Tracks the player's health through a fight, using the same HealthSteps rules as the guards but
 * with a fixed loss per hit. Start fills the bar, OnTriggerEnter lowers it for each counted
 * "EnemyWeapon" entry, and Death ends the level after its wait.
 */
#include "action/PlayerHealth.h"

#include "action/HealthSteps.h"
#include "core/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/ValidationReport.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Slider.h"

namespace cp {

void PlayerHealth::Awake() { Health = HealthSteps::ClampedAtLoad(Health, *this, "Health"); }

void PlayerHealth::Start() {
  Health = 1.0f;
  if (GuardHealthSlider) GuardHealthSlider->SetValue(Health);
}

void PlayerHealth::OnTriggerEnter(Collider& other) {
  if (!HealthSteps::HasTag(other, "EnemyWeapon")) return;
  if (HealthSteps::Counts(Health)) {
    Health = HealthSteps::AfterHit(Health, kHealthReduce);
    GuardHealthSlider->SetValue(Health);
    HealthSteps::PlayOn(gameObject(), "Hit");
    HealthSteps::SwitchOffFirstBox(gameObject());
  }
  // The flag holds the routine to one start, so hits during the 2.5 s wait cannot lead to a second
  // GameOver.
  if (HealthSteps::Dead(Health) && !death) {
    StartRoutine("Death", Death());
    death = true;
  }
}

Routine PlayerHealth::Death() {
  HealthSteps::PlayOn(gameObject(), "Death");
  co_await Seconds(kDeathSeconds);
  // The bar is tested again after the wait, since it may have gone by then; GameOver is called
  // either way.
  if (GuardHealthSlider) Destroy(&GuardHealthSlider->gameObject());
  GameManager::Instance->GameOver();
}

void PlayerHealth::Validate(const PlayerHealth& player, ValidationReport& report) {
  report.Set("GuardHealthSlider", player.GuardHealthSlider);
}

void PlayerHealth::Describe(TypeBuilder<PlayerHealth>& t) {
  t.Field("GuardHealthSlider", &PlayerHealth::GuardHealthSlider)  // slider 0..1: health bar
      .Field("Health", &PlayerHealth::Health);  // 0..1, set to 1 on the first frame
}

}  // namespace cp
