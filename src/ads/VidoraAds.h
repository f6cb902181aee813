#pragma once
// The video wrapper: the game's side of the video advert network. At creation it starts the
// network with the game id from settings (once per run; a malformed id means no video adverts and
// one log line, without the id). Its show operation is static, so any request reaches it: when
// the placement has an advert ready it stores "POP" = 1 and "Show_Ads" = 1, logs
// "Showing ad now..." and shows it; otherwise it logs that the placement is not ready and shows
// nothing. The component's button operation goes through the placement policy.
#include <string>

#include "platform/core/Component.h"

namespace cp {

class VidoraAds final : public Component {
 public:
  void Awake() override;

  /// A button's request: AddsCalling::Show_Ads().
  void ShowVidoraAd();

  /// Shows the video advert of `placementId` ("" names the default placement) if one is ready.
  static void ShowAd(const std::string& placementId = "");
  /// Starts the video network with AddIds::VidoraAdId unless it was started in this run.
  static void StartNetwork();

  static void Describe(TypeBuilder<VidoraAds>& t);
};

}  // namespace cp
