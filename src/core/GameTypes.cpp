#include "core/GameTypes.h"

namespace cp {

void RegisterGameTypes(TypeRegistry& registry) {
  RegisterCoreTypes(registry);
  RegisterAdsTypes(registry);
}

}  // namespace cp
