#include "action/AITrigger.h"

#include "action/HealthSteps.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/Collider.h"

namespace cp {

void AITrigger::OnTriggerEnter(Collider& other) {
  if (HealthSteps::HasTag(other, "AI")) AITriggerEvents.Invoke();
}

void AITrigger::Describe(TypeBuilder<AITrigger>& t) {
  t.Field("AITriggerEvents", &AITrigger::AITriggerEvents);  // calls when an "AI" collider enters
}

}  // namespace cp
