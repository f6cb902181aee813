/*
 * Turns the stored keys, or none at all, into a single call on a network wrapper or the device.
 */
#include "ads/AddsCalling.h"

#include "ads/AddIds.h"
#include "ads/PeloraAds.h"
#include "ads/VidoraAds.h"
#include "platform/core/PlayerPrefs.h"
#include "platform/device/Device.h"

namespace cp {

void AddsCalling::Show_Ads() {
  if (PlayerPrefs::GetInt(kAdspur, 0) != 0) return;
  const int network = PlayerPrefs::GetInt(kShowAds, 0);
  // VidoraAds::ShowAd stores 1 here once it has a video ready. If none was ready the key stays 0,
  // and the next request asks for a video again.
  if (network == 0)
    VidoraAds::ShowAd(kVideoPlacement);
  else if (network == 1)
    PeloraAds::Shared().ShowInterstitial();
}

void AddsCalling::Show_Rewarded_Ads() { VidoraAds::ShowAd(kVideoPlacement); }

void AddsCalling::Show_Rating() { Device::OpenURL(Device::StorePageURL()); }

void AddsCalling::More_Games() { Device::OpenURL(AddIds::MoreGamesURL()); }

}  // namespace cp
