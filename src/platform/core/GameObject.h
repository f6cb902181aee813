#pragma once
// A scene object: name, tag, active flag, parent and ordered children, its transform and its
// components. Objects are owned by their scene (roots) or their parent (children).
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Object.h"

namespace cp {

class Component;
class Transform;
class Scene;

class GameObject final : public Object {
 public:
  explicit GameObject(std::string name);
  ~GameObject() override;

  std::string name;
  std::string tag = "Untagged";

  const std::string& GetName() const override { return name; }
  Transform& transform() const { return *transform_; }
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  /// Activates or deactivates the object. Activation runs creation (first time) and enable of the
  /// subtree's components before returning; deactivation runs their disable callbacks and ends
  /// their routines.
  void SetActive(bool value);
  bool CompareTag(const std::string& t) const { return tag == t; }

  GameObject* parent() const { return parent_; }
  /// True when this object is `other` or lies anywhere below it.
  bool IsSelfOrBelow(const GameObject& other) const {
    for (const GameObject* o = this; o; o = o->parent_)
      if (o == &other) return true;
    return false;
  }
  int childCount() const { return static_cast<int>(children_.size()); }
  const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
  /// Child `i` (checked: an index out of range is a ScriptFault).
  GameObject& GetChild(int i) const;
  /// The child or descendant at a relative path "A/B/C", or nullptr.
  GameObject* FindChild(const std::string& relativePath) const;
  /// "Root/Child/Grandchild", for log lines and scene references.
  std::string Path() const;
  Scene* scene() const { return scene_; }
  /// True once Destroy has marked the object; it is removed at the end of the frame.
  bool IsDestroying() const { return destroying_; }

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  /// The first component of type T (or derived from it) on this object.
  template <class T>
  T* GetComponent() const;
  /// The first T on this object or its active descendants, depth-first (disabled components count).
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  /// Adds a component of type T; on an active object it is created and enabled at once.
  template <class T>
  T& AddComponent() {
    return static_cast<T&>(AddComponent(std::make_unique<T>()));
  }
  Component& AddComponent(std::unique_ptr<Component> component);

  /// Puts `object` under `parent` (or at the top of `scene`) and returns it.
  static GameObject& Attach(std::unique_ptr<GameObject> object, GameObject* parent, Scene* scene);
  /// Takes `object` out of its parent or scene; the caller owns it (or lets it die).
  static std::unique_ptr<GameObject> Detach(GameObject& object);

 private:
  void SetScene(Scene* scene);
  friend class Engine;
  friend class Scene;
  friend class Transform;
  std::vector<std::unique_ptr<Component>> components_;
  std::vector<std::unique_ptr<GameObject>> children_;
  Transform* transform_ = nullptr;
  GameObject* parent_ = nullptr;
  Scene* scene_ = nullptr;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool destroying_ = false;
};

template <class T>
T* GameObject::GetComponent() const {
  for (const auto& c : components_)
    if (auto* t = DownCast<T>(c.get())) return t;
  return nullptr;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeSelf_) return nullptr;
  if (T* t = GetComponent<T>()) return t;
  for (const auto& child : children_) {
    if (!includeInactive && !child->activeSelf_) continue;
    if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
  }
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  if (!includeInactive && !activeSelf_) return out;
  for (const auto& c : components_)
    if (auto* t = DownCast<T>(c.get())) out.push_back(t);
  for (const auto& child : children_) {
    auto sub = child->GetComponentsInChildren<T>(includeInactive);
    out.insert(out.end(), sub.begin(), sub.end());
  }
  return out;
}

}  // namespace cp
