#pragma once
// The interstitial wrapper: the game's side of the interstitial advert network, reached through
// its shared instance. It sits beside the ad start-up component, so it survives scene loads with
// it. At creation the first live one registers and checks the form of the two unit ids from
// settings; a malformed id means no adverts of that kind and one log line, without the id.
#include "platform/core/Component.h"

namespace cp {

class PeloraAds final : public Component {
 public:
  /// The registered wrapper (the first live one; reads null until one exists).
  static Ref<PeloraAds> Instance;
  /// The registered wrapper; a ScriptFault when there is none (a failed advert request).
  static PeloraAds& Shared();

  void Awake() override;

  /// Shows the loaded interstitial, then requests the next; none loaded and "POP" 1: video instead.
  void ShowInterstitial();
  /// Starts loading an interstitial (nothing if the interstitial unit id is malformed).
  void RequestInterstitial();
  /// Creates the banner at the bottom centre of the screen (nothing if its unit id is malformed).
  void ShowBanner();

  static void Describe(TypeBuilder<PeloraAds>& t);
};

}  // namespace cp
