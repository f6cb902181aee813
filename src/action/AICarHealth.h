#pragma once
// The car the player must ram: every ram by the player's car (a collider tagged "PlayerCar"
// entering this zone) takes a fifth off its health bar; beaten, the car stops being pushed, the
// screen fades and the chase goes on through CarChaseEvent, once.
#include "platform/core/Component.h"
#include "platform/core/EventList.h"
#include "platform/core/Routine.h"

namespace cp {

class Slider;

class AICarHealth final : public Component {
 public:
  static constexpr float kRamDamage = 0.2f;
  static constexpr float kBeatenAt = 0.1f;
  static constexpr float kEventDelay = 0.75f;

  EventList CarChaseEvent;  // fired 0.75 s after the car is beaten
  float AiCarHealth = 1;    // health now, 0..1; the scene sets the start
  Ref<Slider> AICarHealSlider;

  void Start() override;
  void OnTriggerEnter(Collider& other) override;
  static void Validate(const AICarHealth& car, ValidationReport& report);
  static void Describe(TypeBuilder<AICarHealth>& t);

 private:
  Routine LevelComplete();
  bool Chase = false;
};

}  // namespace cp
