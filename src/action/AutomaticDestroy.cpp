/*
 * Leaves the waiting to the engine's delayed Destroy, so the component needs no Update.
 */
#include "action/AutomaticDestroy.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/TypeRegistry.h"

namespace cp {

void AutomaticDestroy::OnEnable() { Destroy(&gameObject(), kSeconds); }

void AutomaticDestroy::Describe(TypeBuilder<AutomaticDestroy>&) {}

}  // namespace cp
