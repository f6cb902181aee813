/*
 * Reads the advert ids and the link from the "ads" settings and checks an id's form by length,
 * prefix and digits. The getters return whatever string is configured, so the wrappers run
 * IsUnitId or IsGameId on it before handing it to a network.
 */
#include "ads/AddIds.h"

#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/packages/InterstitialAdNetwork.h"
#include "platform/storage/AssetDatabase.h"

namespace cp {
namespace {
// The asset database reads settings/ads.json once per run and keeps it.
std::string Setting(const char* key) {
  std::string error;
  const nlohmann::json* s = Engine::Current().Assets().Settings("ads", error);
  // A missing document, a missing key and a non-string value all come back as "", which neither
  // form check accepts.
  if (!s || !s->contains(key) || !(*s)[key].is_string()) return "";
  return (*s)[key].get<std::string>();
}

bool Digits(const std::string& text, size_t from, size_t count) {
  if (text.size() < from + count) return false;
  for (size_t i = from; i < from + count; ++i)
    if (text[i] < '0' || text[i] > '9') return false;
  return true;
}
}  // namespace

std::string AddIds::PeloraBannerId() { return Setting("PeloraBannerId"); }
std::string AddIds::PeloraInterstitialId() { return Setting("PeloraInterstitialId"); }
std::string AddIds::VidoraAdId() { return Setting("VidoraAdId"); }
std::string AddIds::MoreGamesURL() { return Setting("MoreGamesURL"); }

bool AddIds::IsUnitId(const std::string& id) {
  const std::string prefix = InterstitialAdNetwork::kUnitIdPrefix;
  const size_t p = prefix.size();
  // The length test comes first so that id[p + 16] is in range. With an 11-character prefix the id
  // is 38 long and its slash is at index 27.
  return id.size() == p + 16 + 1 + 10 && id.compare(0, p, prefix) == 0 && Digits(id, p, 16) &&
         id[p + 16] == '/' && Digits(id, p + 17, 10);
}

bool AddIds::IsGameId(const std::string& id) { return id.size() == 7 && Digits(id, 0, 7); }

}  // namespace cp
