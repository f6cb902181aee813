/*
 * Serves interstitials and banners through one registered component. Awake stores it in Instance
 * and Shared hands it to callers that hold no reference. Showing a loaded interstitial also starts
 * the next load, so the first load has to be requested separately, as Adds::Start does. Each
 * request reads its unit id from settings and checks it again, so the checks in Awake serve only
 * the log.
 */
#include "ads/PeloraAds.h"

#include "ads/AddIds.h"
#include "ads/AddsCalling.h"
#include "ads/VidoraAds.h"
#include "platform/core/Debug.h"
#include "platform/core/PlayerPrefs.h"
#include "platform/core/TypeRegistry.h"
#include "platform/packages/InterstitialAdNetwork.h"

namespace cp {

Ref<PeloraAds> PeloraAds::Instance;

PeloraAds& PeloraAds::Shared() {
  PeloraAds* wrapper = Instance.Get();
  if (!wrapper) throw ScriptFault("no interstitial advert wrapper is registered");
  return *wrapper;
}

void PeloraAds::Awake() {
  // A later wrapper leaves the first one registered and does not repeat the log lines below.
  if (Instance) return;
  Instance = this;
  // The ids themselves are never logged: the lines say only which setting to fix.
  if (!AddIds::IsUnitId(AddIds::PeloraInterstitialId()))
    Debug::Log(
        "Adverts: \"PeloraInterstitialId\" in settings/ads.json is missing or malformed; "
        "no interstitial adverts will be shown");
  if (!AddIds::IsUnitId(AddIds::PeloraBannerId()))
    Debug::Log(
        "Adverts: \"PeloraBannerId\" in settings/ads.json is missing or malformed; "
        "no banners will be shown");
}

void PeloraAds::ShowInterstitial() {
  // With nothing loaded, the video fallback depends on "POP". On a device that has never shown a
  // video the request ends here with no advert.
  if (InterstitialAdNetwork::IsLoaded()) {
    InterstitialAdNetwork::Show();
    RequestInterstitial();
  } else if (PlayerPrefs::GetInt(AddsCalling::kPOP, 0) == 1) {
    VidoraAds::ShowAd(AddsCalling::kVideoPlacement);
  }
}

void PeloraAds::RequestInterstitial() {
  const std::string unitId = AddIds::PeloraInterstitialId();
  if (AddIds::IsUnitId(unitId)) InterstitialAdNetwork::Load(unitId);
}

void PeloraAds::ShowBanner() {
  const std::string unitId = AddIds::PeloraBannerId();
  if (AddIds::IsUnitId(unitId))
    InterstitialAdNetwork::CreateBanner(unitId, AdPosition::BottomCenter);
}

void PeloraAds::Describe(TypeBuilder<PeloraAds>& t) {
  t.Op("ShowInterstitial", &PeloraAds::ShowInterstitial)
      .Op("RequestInterstitial", &PeloraAds::RequestInterstitial)
      .Op("ShowBanner", &PeloraAds::ShowBanner);
}

}  // namespace cp
