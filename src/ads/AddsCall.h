#pragma once
// Button operations for adverts: a video advert, an interstitial, or the banner.
#include "platform/core/Component.h"

namespace cp {

class AddsCall final : public Component {
 public:
  /// Requests a video advert for placement "video".
  void ShowVidoraAd();
  /// Asks the interstitial wrapper's shared instance to show an interstitial.
  void ShowPeloraInit();
  /// Asks the interstitial wrapper to create a banner at the bottom centre of the screen.
  void ShowPeloraBanner();

  static void Describe(TypeBuilder<AddsCall>& t);
};

}  // namespace cp
