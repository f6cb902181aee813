#pragma once
// What the advert networks put on screen: full-screen advert panels and banners, all on one
// canvas ("AdCanvas") that survives scene loads and sorts above every canvas of the game, so an
// advert covers the game and takes its touches until the player presses its "Close" button.
// Showing an advert changes nothing else in the game: no time scale, no volume, no preference.
// The stand-in creative is a card drawn from the game's own art, tagged "Advertisement"; a video
// advert counts down (AdCountdown, unscaled time) before its close control appears.
//
//   AdCanvas                             (Canvas, sorting order kSortingOrder)
//     VideoAdvert | InterstitialAdvert   (Image, stretched over the screen; one at a time)
//       Card                             (the creative: Tag, Art, Title, Tagline, Action)
//       Close                            (Image + Button with an "×", top-right corner)
//       Countdown                        (video only: the seconds left, where Close will be)
//     Banner                             (Image with a Label, kBannerSize at the bottom centre)
#include <string>

namespace cp {

class GameObject;

class AdOverlay {
 public:
  static constexpr int kSortingOrder = 30000;
  static constexpr float kBannerWidth = 320, kBannerHeight = 50, kCloseSize = 96;
  /// Seconds a video advert runs before it can be closed.
  static constexpr float kVideoCountdownSeconds = 3;

  /// Puts the full-screen panel `panelName` over the game; false while another one is up. With
  /// `countdownSeconds` above 0 the close control appears only after that many unscaled seconds.
  static bool ShowFullScreen(const std::string& panelName, float countdownSeconds = 0);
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
