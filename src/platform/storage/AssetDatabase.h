#pragma once
// Loads assets by path under the assets directory, once, and hands out shared copies. Loaders
// are registered per asset type; an unknown path or a bad file is an error naming the path.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <typeindex>
#include <unordered_map>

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
};

}  // namespace cp
