#include "core/GameTypes.h"
#include "platform/TypeRegistry.h"

namespace cp {

void RegisterCoreTypes(TypeRegistry&) {}

}  // namespace cp
