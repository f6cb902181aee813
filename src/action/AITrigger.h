#pragma once
// A zone on a character's route: an AI-driven character ("AI") arriving fires one event list.
#include "platform/core/Component.h"
#include "platform/core/EventList.h"

namespace cp {

class AITrigger final : public Component {
 public:
  EventList AITriggerEvents;  // fired each time an "AI" collider enters

  /// An "AI" collider fires AITriggerEvents; nothing else.
  void OnTriggerEnter(Collider& other) override;
  static void Describe(TypeBuilder<AITrigger>& t);
};

}  // namespace cp
