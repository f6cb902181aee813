#pragma once
// What the advert networks put on screen: full-screen advert panels and banners, all on one
// canvas ("AdCanvas") that survives scene loads and sorts above every canvas of the game, so an
// advert covers the game and takes its touches until the player presses its "Close" button.
// Showing an advert changes nothing else in the game: no time scale, no volume, no preference.
//
//   AdCanvas                             (Canvas, sorting order kSortingOrder)
//     VideoAdvert | InterstitialAdvert   (Image, stretched over the screen; one at a time)
//       Close                            (Image + Button, top-right corner)
//     Banner                             (Image, kBannerSize at the bottom centre)
#include <string>

namespace cp {

class GameObject;

class AdOverlay {
 public:
  static constexpr int kSortingOrder = 30000;
  static constexpr float kBannerWidth = 320, kBannerHeight = 50, kCloseSize = 96;

  /// Puts the full-screen panel `panelName` over the game; false while another one is up.
  static bool ShowFullScreen(const std::string& panelName);
  /// True while a full-screen advert is up (until its "Close" button is pressed).
  static bool FullScreenShowing();
  /// The full-screen panel on screen, or nullptr.
  static GameObject* FullScreenPanel();
  /// Closes the full-screen advert, as its "Close" button does; nothing if none is up.
  static void CloseFullScreen();
  /// Puts the banner at the bottom centre of the screen, once; later calls keep the same one.
  static GameObject& ShowBanner();
  /// The banner on screen, or nullptr.
  static GameObject* Banner();
};

}  // namespace cp
