#pragma once
// A loaded scene: its name, the file it came from, its settings and its top-level objects.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"

namespace cp {

class Scene {
 public:
  explicit Scene(std::string name) : name_(std::move(name)) {}
  ~Scene();
  const std::string& name() const { return name_; }
  const std::filesystem::path& file() const { return file_; }
  void SetFile(std::filesystem::path f) { file_ = std::move(f); }

  const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }
  /// The object at "Root/Child/…", or nullptr.
  GameObject* Find(const std::string& path) const;
  /// Takes ownership of a top-level object.
  GameObject& AddRoot(std::unique_ptr<GameObject> object);
  /// Gives up ownership of a top-level object (to move it to another scene or under a parent).
  std::unique_ptr<GameObject> Detach(GameObject& object);
  /// True once the scene has been started (its objects created and enabled).
  bool activated = false;

 private:
  std::string name_;
  std::filesystem::path file_;
  std::vector<std::unique_ptr<GameObject>> roots_;
};

}  // namespace cp
