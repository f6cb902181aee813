/*
 * Holds a scene's top-level objects in the order they were added, finds objects by path and passes
 * ownership of roots in and out.
 */
#include "platform/core/Scene.h"

namespace cp {

Scene::~Scene() = default;

GameObject* Scene::Find(const std::string& path) const {
  size_t slash = path.find('/');
  std::string rootName = path.substr(0, slash);
  for (const auto& root : roots_) {
    if (root->name != rootName) continue;
    if (slash == std::string::npos) return root.get();
    // Roots may share a name: with two called A, "A/B" goes on to the second when the first has no
    // B.
    if (GameObject* found = root->FindChild(path.substr(slash + 1))) return found;
  }
  return nullptr;
}

GameObject& Scene::AddRoot(std::unique_ptr<GameObject> object) {
  GameObject& ref = *object;
  roots_.push_back(std::move(object));
  return ref;
}

std::unique_ptr<GameObject> Scene::Detach(GameObject& object) {
  for (auto it = roots_.begin(); it != roots_.end(); ++it)
    if (it->get() == &object) {
      std::unique_ptr<GameObject> owned = std::move(*it);
      roots_.erase(it);
      return owned;
    }
  return nullptr;
}

}  // namespace cp
