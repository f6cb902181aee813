#pragma once
// The advert networks' ids and the more-games link. They are settings (settings/ads.json), never
// literals in code, and they are never written to the log:
//
//   { "PeloraBannerId":       "pl-app-pub-<16 digits>/<10 digits>",
//     "PeloraInterstitialId": "pl-app-pub-<16 digits>/<10 digits>",
//     "VidoraAdId":           "<7 digits>",
//     "MoreGamesURL":         "" }
//
// The wrappers check the forms when they start; a malformed id means no adverts of that kind.
#include <string>

namespace cp {

class AddIds {
 public:
  /// The interstitial network's banner unit id; "" if it is not configured.
  static std::string PeloraBannerId();
  /// The interstitial network's interstitial unit id; "" if it is not configured.
  static std::string PeloraInterstitialId();
  /// The video network's game id; "" if it is not configured.
  static std::string VidoraAdId();
  /// The link opened by More_Games; empty unless configured.
  static std::string MoreGamesURL();

  /// True if `id` is a unit id: the network's prefix, 16 digits, "/", 10 digits.
  static bool IsUnitId(const std::string& id);
  /// True if `id` is a video-network game id: exactly 7 digits.
  static bool IsGameId(const std::string& id);
};

}  // namespace cp
