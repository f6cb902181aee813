#include "action/AICarHealth.h"

#include "core/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/ValidationReport.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Slider.h"

namespace cp {
namespace {
// The car's body: on the zone's object or the nearest parent that has one.
Rigidbody* BodyAbove(GameObject& zone) {
  for (GameObject* o = &zone; o; o = o->parent())
    if (Rigidbody* body = o->GetComponent<Rigidbody>()) return body;
  return nullptr;
}
}  // namespace

void AICarHealth::Start() {
  if (Slider* slider = AICarHealSlider.Get()) slider->SetValue(AiCarHealth);
}

void AICarHealth::OnTriggerEnter(Collider& other) {
  if (!other.gameObject().CompareTag("PlayerCar")) return;
  // Every ram counts, even after the car is beaten; the chase goes on only once.
  AiCarHealth -= kRamDamage;
  if (Slider* slider = AICarHealSlider.Get()) slider->SetValue(AiCarHealth);
  if (AiCarHealth <= kBeatenAt && !Chase) {
    Chase = true;
    StartRoutine("LevelComplete", LevelComplete());
  }
}

Routine AICarHealth::LevelComplete() {
  if (Rigidbody* body = BodyAbove(gameObject())) body->SetIsKinematic(true);
  GameManager::Instance->FadeIn();
  co_await Seconds(kEventDelay);
  CarChaseEvent.Invoke();
}

void AICarHealth::Validate(const AICarHealth&, ValidationReport& report) {
  if (!report.Holds<GameManager>())
    report.Breach("", "no GameManager in the scene to fade the screen when the car is beaten");
}

void AICarHealth::Describe(TypeBuilder<AICarHealth>& t) {
  t.Field("CarChaseEvent", &AICarHealth::CarChaseEvent)          // calls 0.75 s after beaten
      .Field("AiCarHealth", &AICarHealth::AiCarHealth)           // 0..1, 1: the start
      .Field("AICarHealSlider", &AICarHealth::AICarHealSlider);  // the car's health bar
}

}  // namespace cp
