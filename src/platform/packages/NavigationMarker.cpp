#include "platform/packages/NavigationMarker.h"

#include "platform/core/TypeRegistry.h"

namespace cp {

// No fields: scene data switches it through Behaviour.enabled.
void NavigationMarker::Describe(TypeBuilder<NavigationMarker>&) {}

}  // namespace cp
