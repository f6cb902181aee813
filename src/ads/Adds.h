#pragma once
// The ad start-up component, in the splash scene only (each load of its scene would add another
// surviving copy). At creation it makes the first Show_Ads of the run ask the video network
// ("Show_Ads" = 0); on its first frame it keeps its object (and the advert wrappers beside it)
// alive across scene loads, keeps the screen awake and asks for the first interstitial.
#include "platform/core/Component.h"

namespace cp {

class Adds final : public Component {
 public:
  /// Stores "Show_Ads" = 0.
  void Awake() override;
  /// Survive scene loads, screen never sleeps, the interstitial wrapper requests an interstitial.
  void Start() override;

  static void Describe(TypeBuilder<Adds>& t);
};

}  // namespace cp
