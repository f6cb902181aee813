#pragma once
// What the game asks of the device: open an external link, the application identifier, keeping
// the screen awake. Links are only ever taken from settings, and only absolute https links (or
// the store's own app-link scheme, when one is configured: a plain custom scheme name, never
// one that runs script or opens local content or the plain web) of at most kMaxLinkLength
// characters are opened.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace cp {

class Device {
 public:
  static constexpr std::size_t kMaxLinkLength = 2048;  // characters of the longest link opened

  /// Opens `url` if it is an allowed absolute link; otherwise opens nothing and logs why.
  /// Returns true if the link was handed to the system.
  static bool OpenURL(const std::string& url);
  /// The application identifier from settings/device.json ("applicationIdentifier").
  static std::string ApplicationIdentifier();
  /// The store page of this game: the "storePageTemplate" setting with "{id}" replaced by the
  /// percent-encoded application identifier; empty if not configured.
  static std::string StorePageURL();
  static void SetScreenNeverSleep(bool neverSleep);
  static bool ScreenNeverSleeps();
  /// Every link handed to the system in this run, in order (tests read it).
  static const std::vector<std::string>& OpenedLinks();
  /// The presentation layer's way of opening a link (none when headless).
  static void SetOpener(std::function<void(const std::string&)> opener);
  /// Forgets the links opened and the screen flag (a new engine starts clean).
  static void Reset();
  /// Percent-encodes everything except unreserved characters (RFC 3986).
  static std::string PercentEncode(const std::string& text);
};

}  // namespace cp
