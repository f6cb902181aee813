/*
 * Turns relative paths into loaded assets and settings, and keeps the results so that later
 * requests share them. Load looks in the cache, checks the path, then hands the file to the loader
 * registered for the type. Settings reads through ReadText, and OverrideSettings patches the same
 * stored JSON that Settings returns. A failed Load or Settings stores nothing, so a later call
 * tries the file again.
 */
#include "platform/storage/AssetDatabase.h"

#include <fstream>
#include <nlohmann/json.hpp>

namespace cp {

AssetDatabase::AssetDatabase(std::filesystem::path root) : root_(std::move(root)) {}
AssetDatabase::~AssetDatabase() = default;

namespace {
// Asset paths are relative, stay inside the assets directory and use forward slashes.
bool SafeRelative(const std::string& path) {
  if (path.empty() || path[0] == '/' || path.find('\\') != std::string::npos) return false;
  std::filesystem::path p(path);
  // Whole path parts are compared, so "a/../b" is refused while a name such as "a..b.png" passes.
  for (const auto& part : p)
    if (part == "..") return false;
  return true;
}
}  // namespace

std::shared_ptr<const Asset> AssetDatabase::Load(std::type_index type, const std::string& path,
                                                 std::string& error) {
  // The type is part of the key, so one picture loaded both as a Sprite and as a Texture gets two
  // entries.
  auto key = std::make_pair(type, path);
  if (auto it = cache_.find(key); it != cache_.end()) return it->second;
  if (!SafeRelative(path)) {
    error = "asset path \"" + path + "\" must be relative to the assets directory";
    return nullptr;
  }
  auto loader = loaders_.find(type);
  if (loader == loaders_.end()) {
    error = "no loader for the asset type of \"" + path + "\"";
    return nullptr;
  }
  const std::filesystem::path file = root_ / path;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) {
    error = "asset \"" + path + "\" not found under " + root_.string();
    return nullptr;
  }
  std::shared_ptr<Asset> asset = loader->second(file, error);
  if (!asset) return nullptr;
  asset->path = path;
  cache_[key] = asset;
  return asset;
}

bool AssetDatabase::ReadText(const std::string& path, std::string& out, std::string& error) const {
  if (!SafeRelative(path)) {
    error = "path \"" + path + "\" must be relative to the assets directory";
    return false;
  }
  std::ifstream in(root_ / path, std::ios::binary);
  if (!in) {
    error = "cannot read " + (root_ / path).string();
    return false;
  }
  // Read straight into the string, sized from the file's length; a file that grows meanwhile is
  // read to its end all the same.
  std::error_code ec;
  const auto size = std::filesystem::file_size(root_ / path, ec);
  out.clear();
  if (!ec && size > 0) {
    out.resize(static_cast<size_t>(size));
    in.read(out.data(), static_cast<std::streamsize>(size));
    // Cut back to what was really read, in case the file shrank after its size was taken.
    out.resize(static_cast<size_t>(in.gcount()));
  }
  char chunk[4096];
  while (in && in.read(chunk, sizeof chunk).gcount() > 0)
    out.append(chunk, static_cast<size_t>(in.gcount()));
  return true;
}

const nlohmann::json* AssetDatabase::Settings(const std::string& name, std::string& error) {
  if (auto it = settings_.find(name); it != settings_.end()) return it->second.get();
  std::string text;
  if (!ReadText("settings/" + name + ".json", text, error)) return nullptr;
  auto parsed = std::make_unique<nlohmann::json>(nlohmann::json::parse(text, nullptr, false));
  if (parsed->is_discarded() || !parsed->is_object()) {
    error = "settings/" + name + ".json is not a valid JSON object";
    return nullptr;
  }
  return (settings_[name] = std::move(parsed)).get();
}

void AssetDatabase::OverrideSettings(const std::string& name, const nlohmann::json& patch) {
  std::string error;
  if (!Settings(name, error))
    settings_[name] = std::make_unique<nlohmann::json>(nlohmann::json::object());
  // A merge patch changes objects key by key, and null removes a key: {"a":1,"b":2} patched with
  // {"a":null,"c":3} becomes {"b":2,"c":3}. It works in place, so pointers handed out by Settings
  // earlier see the change.
  settings_[name]->merge_patch(patch);
}

}  // namespace cp
