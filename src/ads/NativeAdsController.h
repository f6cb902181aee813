#pragma once
// Requests an advert whenever its object is switched on, on devices that have shown a video
// advert before ("POP" 1) and where adverts are not removed ("adspur" 0).
#include "platform/core/Component.h"

namespace cp {

class NativeAdsController final : public Component {
 public:
  /// "adspur" 0 and "POP" 1: AddsCalling::Show_Ads(); otherwise nothing.
  void OnEnable() override;
};

}  // namespace cp
