/*
 * Enters the advert and analytics components in the type registry, each under its own class name.
 * AddIds, AddsCalling and GuardedCall are not components, so they have no entry here.
 */
#include "ads/AdScene.h"
#include "ads/Adds.h"
#include "ads/AddsCall.h"
#include "ads/Analytics.h"
#include "ads/NativeAdsController.h"
#include "ads/PeloraAds.h"
#include "ads/VidoraAds.h"
#include "core/GameTypes.h"
#include "platform/core/TypeRegistry.h"

namespace cp {

void RegisterAdsTypes(TypeRegistry& registry) {
  registry.Add<Adds>("Adds");
  registry.Add<AddsCall>("AddsCall");
  registry.Add<AdScene>("AdScene");
  registry.Add<VidoraAds>("VidoraAds");
  registry.Add<PeloraAds>("PeloraAds");
  registry.Add<NativeAdsController>("NativeAdsController");
  registry.Add<Analytics>("Analytics");
}

}  // namespace cp
