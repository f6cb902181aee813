#pragma once
// Loads assets by path under the assets directory, once, and hands out shared copies. Loaders
// are registered per asset type; an unknown path or a bad file is an error naming the path.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <set>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/storage/Asset.h"

namespace cp {

class AssetDatabase {
 public:
  using Loader =
      std::function<std::shared_ptr<Asset>(const std::filesystem::path& file, std::string& error)>;

  explicit AssetDatabase(std::filesystem::path root);
  ~AssetDatabase();
  const std::filesystem::path& Root() const { return root_; }
  /// Registers how assets of type T are read from their files.
  template <class T>
  void AddLoader(Loader loader) {
    loaders_[std::type_index(typeid(T))] = std::move(loader);
  }
  /// The asset of `type` at `path` (relative to the root); nullptr and `error` set on failure.
  std::shared_ptr<const Asset> Load(std::type_index type, const std::string& path,
                                    std::string& error);
  template <class T>
  std::shared_ptr<const T> Load(const std::string& path, std::string& error) {
    return std::dynamic_pointer_cast<const T>(Load(std::type_index(typeid(T)), path, error));
  }
  /// Notes that scene data names the file `path` as an asset of type T that is read only when
  /// first used (a model is read when it is first drawn), so that UsedPaths lists it.
  template <class T>
  void Refer(const std::string& path) {
    referred_.emplace(std::type_index(typeid(T)), path);
  }
  /// The paths of every asset of type T loaded or referred to so far, in path order: what the
  /// scenes and prefabs built so far use (--validate decodes each of them in full).
  template <class T>
  std::vector<std::string> UsedPaths() const {
    std::set<std::string> paths;
    for (const auto& [key, asset] : cache_)
      if (key.first == std::type_index(typeid(T))) paths.insert(key.second);
    for (const auto& [type, path] : referred_)
      if (type == std::type_index(typeid(T))) paths.insert(path);
    return {paths.begin(), paths.end()};
  }
  /// A JSON settings file under assets/settings/ (e.g. "ads"), parsed once; `error` on failure.
  const nlohmann::json* Settings(const std::string& name, std::string& error);
  /// Merges `patch` over the settings `name` for this run (a missing file counts as {}).
  void OverrideSettings(const std::string& name, const nlohmann::json& patch);
  /// Reads a whole file under the root; false and `error` on failure.
  bool ReadText(const std::string& path, std::string& out, std::string& error) const;

 private:
  std::filesystem::path root_;
  std::unordered_map<std::type_index, Loader> loaders_;
  std::map<std::pair<std::type_index, std::string>, std::shared_ptr<const Asset>> cache_;
  std::map<std::string, std::unique_ptr<nlohmann::json>> settings_;
  std::set<std::pair<std::type_index, std::string>> referred_;
};

}  // namespace cp
