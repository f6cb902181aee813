/*
 * Builds and edits the tree of scene objects. Ownership runs downwards through the unique_ptrs in
 * children_, while parent_ and scene_ are plain back pointers that must be kept in step with it. A
 * move is Detach, which hands the object to the caller, then Attach, which stores it and passes
 * the scene pointer down the subtree. SetActive and AddComponent reach the engine only once the
 * scene is activated.
 */
#include "platform/core/GameObject.h"

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"

namespace cp {

GameObject::GameObject(std::string objectName) : name(std::move(objectName)) {
  // The transform bypasses AddComponent, so its owner and flags are set by hand, and transform_ is
  // taken before the move empties t.
  auto t = std::make_unique<Transform>();
  t->gameObject_ = this;
  t->updatable_ = false;
  t->awoken_ = true;
  transform_ = t.get();
  components_.push_back(std::move(t));
}

GameObject::~GameObject() {
  // Children first: they may hold references to this object's components.
  children_.clear();
  components_.clear();
}

void GameObject::SetActive(bool value) {
  if (activeSelf_ == value) return;
  activeSelf_ = value;
  // Objects being built are activated together when their scene starts.
  if (!scene_ || !scene_->activated) return;
  Engine& engine = Engine::Current();
  // Under an inactive parent, activating changes only activeSelf_, and the engine is not called.
  const bool parentActive = parent_ ? parent_->activeInHierarchy_ : true;
  if (value && parentActive)
    engine.OnActivated(*this);
  else if (!value && activeInHierarchy_)
    engine.OnDeactivated(*this, true);
}

GameObject& GameObject::GetChild(int i) const {
  return *At(children_, i, ("child of \"" + name + "\"").c_str());
}

GameObject* GameObject::FindChild(const std::string& relativePath) const {
  const GameObject* at = this;
  size_t start = 0;
  while (start <= relativePath.size()) {
    size_t slash = relativePath.find('/', start);
    std::string part =
        relativePath.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    // Empty and "." parts are skipped, so "A//B/" finds the same object as "A/B". Only the first
    // child with a matching name is followed, with no return to a later namesake.
    if (!part.empty() && part != ".") {
      const GameObject* next = nullptr;
      for (const auto& c : at->children_)
        if (c->name == part) {
          next = c.get();
          break;
        }
      if (!next) return nullptr;
      at = next;
    }
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return const_cast<GameObject*>(at);
}

std::string GameObject::Path() const { return parent_ ? parent_->Path() + "/" + name : name; }

Component& GameObject::AddComponent(std::unique_ptr<Component> component) {
  component->gameObject_ = this;
  Component& ref = *component;
  components_.push_back(std::move(component));
  if (scene_ && scene_->activated && activeInHierarchy_) {
    Engine& engine = Engine::Current();
    engine.RunCreationPass({&ref});
  }
  return ref;
}

void GameObject::SetScene(Scene* scene) {
  scene_ = scene;
  for (auto& c : children_) c->SetScene(scene);
}

GameObject& GameObject::Attach(std::unique_ptr<GameObject> object, GameObject* parent,
                               Scene* scene) {
  GameObject& ref = *object;
  if (parent) {
    object->parent_ = parent;
    parent->children_.push_back(std::move(object));
    // The parent's scene wins here; the scene argument counts only for a root.
    ref.SetScene(parent->scene_);
  } else {
    ref.parent_ = nullptr;
    if (scene) scene->AddRoot(std::move(object));
    ref.SetScene(scene);
  }
  return ref;
}

std::unique_ptr<GameObject> GameObject::Detach(GameObject& object) {
  std::unique_ptr<GameObject> owned;
  if (object.parent_) {
    auto& siblings = object.parent_->children_;
    for (auto it = siblings.begin(); it != siblings.end(); ++it)
      if (it->get() == &object) {
        // Ownership moves out before the erase, which would otherwise destroy the object.
        owned = std::move(*it);
        siblings.erase(it);
        break;
      }
    object.parent_ = nullptr;
  } else if (object.scene_) {
    owned = object.scene_->Detach(object);
  }
  return owned;
}

}  // namespace cp
