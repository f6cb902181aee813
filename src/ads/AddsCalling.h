#pragma once
// The placement policy: which advert network serves a request, decided from three preference
// keys (int, default 0):
//   "adspur"   non-zero: Show_Ads requests nothing (adverts removed; nothing in the game writes it)
//   "Show_Ads" network of the next Show_Ads: 0 the video network, 1 the interstitial network
//   "POP"      1 once a video advert has been shown on this device (never reset)
// The first Show_Ads of a run asks the video network; once a video has been shown every later
// one goes to the interstitial wrapper. None of these report a result; callers wrap them in
// GuardedCall (a missing interstitial wrapper is a failure of the request).
namespace cp {

class AddsCalling {
 public:
  static constexpr const char* kAdspur = "adspur";
  static constexpr const char* kShowAds = "Show_Ads";
  static constexpr const char* kPOP = "POP";
  /// The placement of every video request.
  static constexpr const char* kVideoPlacement = "video";

  /// "adspur" set: nothing; else "Show_Ads" 0: video for "video", 1: interstitial, other: nothing.
  static void Show_Ads();
  /// A video advert for placement "video", whatever the keys say.
  static void Show_Rewarded_Ads();
  /// Opens this game's store page, addressed by the application identifier (a setting).
  static void Show_Rating();
  /// Opens the more-games link (AddIds::MoreGamesURL); an empty link opens nothing.
  static void More_Games();
};

}  // namespace cp
