/*
 * Starts the video network from Awake and shows its adverts through the static ShowAd. A
 * successful ShowAd also steers later requests: it writes the keys that AddsCalling::Show_Ads,
 * PeloraAds::ShowInterstitial and NativeAdsController read.
 */
#include "ads/VidoraAds.h"

#include "ads/AddIds.h"
#include "ads/AddsCalling.h"
#include "platform/core/Debug.h"
#include "platform/core/PlayerPrefs.h"
#include "platform/core/TypeRegistry.h"
#include "platform/packages/VideoAdNetwork.h"

namespace cp {

void VidoraAds::Awake() { StartNetwork(); }

void VidoraAds::ShowVidoraAd() { AddsCalling::Show_Ads(); }

void VidoraAds::ShowAd(const std::string& placementId) {
  if (!VideoAdNetwork::IsReady(placementId)) {
    // Only the log text says "default"; the network is asked with the placement id as given, even
    // when it is empty.
    const std::string zone = placementId.empty() ? "default" : placementId;
    Debug::Log("Unable to show ad. The ad placement zone " + zone + " is not ready.");
    return;
  }
  // Both keys are written only past the readiness check, so a request that finds no video leaves
  // the choice of network unchanged.
  PlayerPrefs::SetInt(AddsCalling::kPOP, 1);
  PlayerPrefs::SetInt(AddsCalling::kShowAds, 1);
  Debug::Log("Showing ad now...");
  VideoAdNetwork::Show(placementId);
}

void VidoraAds::StartNetwork() {
  if (VideoAdNetwork::InitializeRequested()) return;
  const std::string gameId = AddIds::VidoraAdId();
  if (!AddIds::IsGameId(gameId)) {
    // The id itself is never logged: it says only which setting to fix.
    Debug::Log(
        "Adverts: \"VidoraAdId\" in settings/ads.json is missing or not 7 digits; "
        "no video adverts will be shown");
    return;
  }
  VideoAdNetwork::Initialize(gameId);
}

void VidoraAds::Describe(TypeBuilder<VidoraAds>& t) {
  t.Op("ShowVidoraAd", &VidoraAds::ShowVidoraAd);
}

}  // namespace cp
