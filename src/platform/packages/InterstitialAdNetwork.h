#pragma once
// The interstitial advert network's kit, simulated: it loads one interstitial at a time for an
// ad unit in the background (settings/adnetworks.json "interstitial" sets how long that takes, or
// that nothing ever loads, or that the network refuses to work), shows the loaded one as a
// full-screen panel over the game (AdOverlay), and puts banners on screen. An empty id, or
// settings that make the network fail, load nothing (one log line). Its state lasts for one run:
// a new engine starts it afresh.
//
// Ad unit ids have the form kUnitIdPrefix + 16-digit publisher number + "/" + 10-digit unit
// number. The kit never writes an id to the log.
#include <string>

namespace cp {

/// Where a banner stands on the screen.
enum class AdPosition { BottomCenter };

class InterstitialAdNetwork {
 public:
  /// The fixed start of every ad unit id of this network.
  static constexpr const char* kUnitIdPrefix = "pl-app-pub-";

  /// Starts loading an interstitial for `unitId` unless one is loaded or loading.
  static void Load(const std::string& unitId);
  /// True if an interstitial has loaded and has not been shown yet.
  static bool IsLoaded();
  /// Shows the loaded interstitial; false if none is loaded or another advert is on screen.
  static bool Show();
  /// Puts the banner of `unitId` on screen at `position` (once); false for an empty id.
  static bool CreateBanner(const std::string& unitId, AdPosition position);
  /// True once a banner has been created in this run, and where it stands.
  static bool BannerCreated();
  static AdPosition BannerPosition();
  /// How many loads were requested and interstitials shown in this run.
  static int LoadRequests();
  static int ShownCount();
  /// Forgets everything: a new run starts (the engine calls this when it starts).
  static void Reset();
};

}  // namespace cp
