#pragma once
// A button operation that requests an advert through the placement policy.
#include "platform/core/Component.h"

namespace cp {

class AdScene final : public Component {
 public:
  /// AddsCalling::Show_Ads().
  void ShowAd();

  static void Describe(TypeBuilder<AdScene>& t);
};

}  // namespace cp
