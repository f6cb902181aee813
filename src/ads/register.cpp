#include "core/GameTypes.h"
#include "platform/TypeRegistry.h"

namespace cp {

void RegisterAdsTypes(TypeRegistry&) {}

}  // namespace cp
