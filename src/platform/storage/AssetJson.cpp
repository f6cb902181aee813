/*
 * Checks parsed JSON for the asset readers and throws Bad, with the caller's place in front, at
 * the first mismatch.
 */
#include "platform/storage/AssetJson.h"

#include <algorithm>

namespace cp::AssetJson {

void Keys(const nlohmann::json& j, const std::string& where,
          std::initializer_list<const char*> allowed) {
  if (!j.is_object()) throw Bad(where + ": expected a JSON object");
  for (auto it = j.begin(); it != j.end(); ++it)
    if (std::none_of(allowed.begin(), allowed.end(), [&](const char* k) { return it.key() == k; }))
      throw Bad(where + ": unknown key \"" + it.key() + "\"");
}

std::string String(const nlohmann::json& j, const char* key, const std::string& where) {
  // The key is tested first because indexing a const JSON object with a missing key is undefined
  // behaviour.
  if (!j.contains(key) || !j[key].is_string())
    throw Bad(where + ": \"" + key + "\" must be a string");
  return j[key].get<std::string>();
}

}  // namespace cp::AssetJson
