/*
 * Filters outgoing links and holds the device state that the rest of the process reads back.
 * OpenURL tests a link for emptiness, length, scheme and characters, then records it and passes it
 * to the opener if one is set. The opened links, the sleep flag and the opener share one state
 * object. The application identifier, store template and app-link scheme are not cached; they are
 * looked up in the current engine's settings whenever they are needed.
 */
#include "platform/device/Device.h"

#include <cctype>

#include <nlohmann/json.hpp>

#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/storage/AssetDatabase.h"

namespace cp {
namespace {
struct DeviceState {
  std::vector<std::string> opened;
  bool neverSleep = false;
  std::function<void(const std::string&)> opener;
};
// Built on the first call, so code running during static initialisation cannot reach it too early.
DeviceState& State() {
  static DeviceState state;
  return state;
}

std::string Setting(const char* key) {
  std::string error;
  const nlohmann::json* s = Engine::Current().Assets().Settings("device", error);
  // Missing settings, a missing key and a non-string value all read as empty, so callers need one
  // test. The contains check must come first, because operator[] on a const json object requires
  // the key to exist.
  if (!s || !s->contains(key) || !(*s)[key].is_string()) return "";
  return (*s)[key].get<std::string>();
}

// A scheme name as links write it: a letter, then letters, digits, '+', '-' or '.'.
bool IsSchemeName(const std::string& text) {
  if (text.empty() || !std::isalpha(static_cast<unsigned char>(text[0]))) return false;
  for (unsigned char c : text)
    if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return false;
  return true;
}

// Schemes that run script, show local or embedded content, reach into other apps or open the
// web without the https check: never the store's own app-link scheme, in any letter case.
bool IsReservedScheme(const std::string& scheme) {
  static const char* const kReserved[] = {
      "javascript", "vbscript",   "livescript", "file",   "data",       "about",
      "blob",       "filesystem", "content",    "intent", "jar",        "http",
      "https",      "ftp",        "ws",         "wss",    "view-source"};
  // The whole lower-cased name is compared: "HTTP" becomes "http" and matches, while a longer name
  // that merely starts with it does not.
  std::string lower;
  for (unsigned char c : scheme) lower += static_cast<char>(std::tolower(c));
  for (const char* reserved : kReserved)
    if (lower == reserved) return true;
  return false;
}

// The configured store app-link scheme, or "" when none is set or the setting is not a plain
// custom scheme name (then store links are refused, with one log line per link).
std::string AppLinkScheme() {
  const std::string scheme = Setting("storeAppLinkScheme");
  // An unset scheme returns here as empty without a message; only a name that is set but unusable
  // is logged.
  if (scheme.empty() || (IsSchemeName(scheme) && !IsReservedScheme(scheme))) return scheme;
  Debug::Log(
      "OpenURL: the storeAppLinkScheme setting is not a plain custom scheme name; it is ignored");
  return "";
}

bool HasScheme(const std::string& url, const std::string& scheme) {
  // For the scheme "shop" the link must start with "shop:" and go on for at least one character.
  // The colon keeps "shopping:x" from matching, and an empty scheme would otherwise accept ":x".
  return !scheme.empty() && url.size() > scheme.size() + 1 &&
         url.compare(0, scheme.size() + 1, scheme + ":") == 0;
}

bool Printable(const std::string& url) {
  for (unsigned char c : url)
    if (c <= 0x20 || c == 0x7f) return false;
  return true;
}
}  // namespace

bool Device::OpenURL(const std::string& url) {
  if (url.empty()) {
    Debug::Log("OpenURL: no link is configured; nothing was opened");
    return false;
  }
  if (url.size() > kMaxLinkLength) {
    Debug::Log("OpenURL: refused a link longer than " + std::to_string(kMaxLinkLength) +
               " characters");
    return false;
  }
  const bool https = url.rfind("https://", 0) == 0 && url.size() > 8;
  // The app-link setting is read only when the link is not https, so a bad setting logs nothing
  // for https links.
  const bool appLink = !https && HasScheme(url, AppLinkScheme());
  if (!Printable(url) || (!https && !appLink)) {
    Debug::Log("OpenURL: refused a link that is not an absolute https or store link");
    return false;
  }
  // Recorded even when no opener is set, so a headless run still lists the link and returns true.
  State().opened.push_back(url);
  if (State().opener) State().opener(url);
  return true;
}

std::string Device::ApplicationIdentifier() { return Setting("applicationIdentifier"); }

std::string Device::StorePageURL() {
  std::string pattern = Setting("storePageTemplate");
  std::string id = ApplicationIdentifier();
  size_t at = pattern.find("{id}");
  // Checked before the replacement, since replace throws when given npos as its position. Only the
  // first "{id}" is filled in.
  if (pattern.empty() || id.empty() || at == std::string::npos) return "";
  return pattern.replace(at, 4, PercentEncode(id));
}

void Device::SetScreenNeverSleep(bool neverSleep) { State().neverSleep = neverSleep; }
bool Device::ScreenNeverSleeps() { return State().neverSleep; }
const std::vector<std::string>& Device::OpenedLinks() { return State().opened; }
void Device::SetOpener(std::function<void(const std::string&)> opener) {
  State().opener = std::move(opener);
}
// The opener is kept, so links still reach the presentation layer after a reset.
void Device::Reset() {
  State().opened.clear();
  State().neverSleep = false;
}

std::string Device::PercentEncode(const std::string& text) {
  static const char* kHex = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : text) {
    if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      // The high four bits come first: a space is 0x20 and becomes "%20".
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

}  // namespace cp
