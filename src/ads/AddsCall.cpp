/*
 * Three button operations that pick their advert kind directly, so neither "adspur" nor "Show_Ads"
 * is consulted on the way. The interstitial and banner ones throw a ScriptFault from Shared()
 * while no wrapper is registered.
 */
#include "ads/AddsCall.h"

#include "ads/AddsCalling.h"
#include "ads/PeloraAds.h"
#include "ads/VidoraAds.h"
#include "platform/core/TypeRegistry.h"

namespace cp {

void AddsCall::ShowVidoraAd() { VidoraAds::ShowAd(AddsCalling::kVideoPlacement); }

void AddsCall::ShowPeloraInit() { PeloraAds::Shared().ShowInterstitial(); }

void AddsCall::ShowPeloraBanner() { PeloraAds::Shared().ShowBanner(); }

void AddsCall::Describe(TypeBuilder<AddsCall>& t) {
  t.Op("ShowVidoraAd", &AddsCall::ShowVidoraAd)
      .Op("ShowPeloraInit", &AddsCall::ShowPeloraInit)
      .Op("ShowPeloraBanner", &AddsCall::ShowPeloraBanner);
}

}  // namespace cp
