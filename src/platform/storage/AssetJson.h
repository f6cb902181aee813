#pragma once
// Small checked readers for the JSON asset formats (animator controllers, timelines). A format
// error is thrown as AssetJson::Bad with the place where it was found; the asset loader catches
// it and reports the asset as unreadable.
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

namespace cp::AssetJson {

/// The first problem found in an asset file, with its place ("layer 0, state 2: ...").
struct Bad : std::runtime_error {
  using std::runtime_error::runtime_error;
};

/// Throws unless `j` is an object whose keys are all in `allowed`.
void Keys(const nlohmann::json& j, const std::string& where,
          std::initializer_list<const char*> allowed);
/// The string under `key`; throws if it is missing or not a string.
std::string String(const nlohmann::json& j, const char* key, const std::string& where);

}  // namespace cp::AssetJson
