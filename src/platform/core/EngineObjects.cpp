// Creating, cloning, destroying and moving scene objects, and tearing down a scene. Destruction is
// always deferred to the end of the frame, so that no list being iterated loses an entry.
#include <unordered_map>

#include "platform/core/Component.h"
#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"

namespace cp {

GameObject& Engine::CreateObject(const std::string& name, GameObject* parent) {
  auto object = std::make_unique<GameObject>(name);
  GameObject& ref = *object;
  if (parent) {
    GameObject::Attach(std::move(object), parent, parent->scene_);
    if (parent->scene_->activated && parent->activeInHierarchy_) OnActivated(ref);
  } else {
    GameObject::Attach(std::move(object), nullptr, active_.get());
    if (active_->activated) OnActivated(ref);
  }
  return ref;
}

// ---- Destroy --------------------------------------------------------------------------------

void Engine::Destroy(Object* target) {
  if (!target) return;
  if (auto* object = dynamic_cast<GameObject*>(target)) {
    if (object->destroying_) return;
    MarkDestroying(*object);
  } else if (auto* component = dynamic_cast<Component*>(target)) {
    if (component->destroying_) return;
    if (dynamic_cast<Transform*>(component)) {
      Debug::Log("Destroy: the transform of \"" + component->gameObject_->Path() +
                 "\" cannot be removed; destroy the object instead");
      return;
    }
    MarkDestroying(*component);
  }
  destroyQueue_.push_back(target->Handle());
}

void Engine::Destroy(Object* target, float delay) {
  if (!target) return;
  ObjectHandle h = target->Handle();
  AddDelayedCall(
      *target, "Destroy", delay, [this, h] { Destroy(Object::Lookup(h)); }, true);
}

void Engine::MarkDestroying(GameObject& object) {
  std::vector<GameObject*> objects;
  CollectSubtree(object, objects);
  for (GameObject* o : objects) o->destroying_ = true;
  for (GameObject* o : objects) {
    CancelCalls(*o, nullptr);
    for (size_t i = 0; i < o->components_.size(); ++i) MarkDestroying(*o->components_[i]);
  }
}

void Engine::MarkDestroying(Component& c) {
  c.destroying_ = true;
  StopRoutines(c, nullptr, 0);
  CancelCalls(c, nullptr);
  if (c.enableCalled_) OnComponentDisabled(c);
}

void Engine::ProcessDestroyQueue() {
  // OnDestroy may destroy further objects; they are removed in the same pass.
  while (!destroyQueue_.empty()) {
    std::vector<ObjectHandle> batch;
    batch.swap(destroyQueue_);
    for (ObjectHandle h : batch) {
      Object* o = Object::Lookup(h);
      if (auto* object = dynamic_cast<GameObject*>(o)) {
        RemoveObject(*object);
      } else if (auto* c = dynamic_cast<Component*>(o)) {
        if (c->awoken_) Guard(c, "OnDestroy", [c] { c->OnDestroy(); });
        Unlist(*c);
        auto& list = c->gameObject_->components_;
        std::erase_if(list, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
      }
    }
  }
}

void Engine::RemoveObject(GameObject& object) {
  std::vector<GameObject*> objects;
  CollectSubtree(object, objects);
  std::vector<ObjectHandle> handles;
  for (GameObject* o : objects) handles.push_back(o->Handle());
  for (size_t k = 0; k < objects.size(); ++k) {
    if (!Object::Lookup(handles[k])) continue;
    for (size_t i = 0; i < objects[k]->components_.size(); ++i) {
      Component* c = objects[k]->components_[i].get();
      if (c->awoken_) Guard(c, "OnDestroy", [c] { c->OnDestroy(); });
    }
  }
  for (GameObject* o : objects)
    for (const auto& c : o->components_) Unlist(*c);
  // Dropping the owning pointer deletes the subtree; every handle to it now reads null.
  GameObject::Detach(object);
}

// ---- Instantiate ----------------------------------------------------------------------------

namespace {
class CloneRemap final : public RefRemap {
 public:
  std::unordered_map<uint32_t, ObjectHandle> map;  // by source handle index
  ObjectHandle Map(ObjectHandle h) const override {
    auto it = map.find(h.index);
    if (it != map.end() && Object::Lookup(h)) return it->second;
    return h;
  }
};

std::unique_ptr<GameObject> CloneTree(const GameObject& src, TypeRegistry& registry,
                                      CloneRemap& remap,
                                      std::vector<std::pair<Component*, const Component*>>& pairs) {
  auto dst = std::make_unique<GameObject>(src.name);
  dst->tag = src.tag;
  dst->SetActive(src.activeSelf());
  Transform& t = dst->transform();
  t.localPosition = src.transform().localPosition;
  t.localRotation = src.transform().localRotation;
  t.localScale = src.transform().localScale;
  remap.map[src.Handle().index] = dst->Handle();
  remap.map[src.transform().Handle().index] = t.Handle();
  for (const auto& c : src.components()) {
    if (dynamic_cast<const Transform*>(c.get())) continue;
    const TypeInfo* type = registry.TypeOf(*c);
    if (!type || !type->create)
      throw ScriptFault("Instantiate: component of \"" + src.Path() + "\" is not registered");
    auto clone = type->create();
    clone->SetEnabled(c->enabled());
    Component& added = dst->AddComponent(std::move(clone));
    remap.map[c->Handle().index] = added.Handle();
    pairs.emplace_back(&added, c.get());
  }
  for (int i = 0; i < src.childCount(); ++i) {
    auto child = CloneTree(src.GetChild(i), registry, remap, pairs);
    GameObject::Attach(std::move(child), dst.get(), nullptr);
  }
  return dst;
}
}  // namespace

GameObject& Engine::Instantiate(const GameObject& original, Vec3 position, Quat rotation,
                                GameObject* parent) {
  CloneRemap remap;
  std::vector<std::pair<Component*, const Component*>> pairs;
  auto clone = CloneTree(original, *registry_, remap, pairs);
  clone->name = original.name + "(Clone)";
  for (auto& [dst, src] : pairs)
    for (const TypeInfo* t = &dst->Type(); t; t = t->base)
      for (const FieldInfo& f : t->fields) f.copy(*dst, *src, remap);
  GameObject& ref = *clone;
  Scene& scene = parent ? *parent->scene_ : *active_;
  GameObject::Attach(std::move(clone), parent, &scene);
  ref.transform().SetPosition(position);
  ref.transform().SetRotation(rotation);
  if (scene.activated && (!parent || parent->activeInHierarchy_)) OnActivated(ref);
  return ref;
}

// ---- Scenes ---------------------------------------------------------------------------------

void Engine::DontDestroyOnLoad(GameObject& object) {
  GameObject* root = &object;
  while (root->parent_) root = root->parent_;
  if (root->scene_ == persistent_.get()) return;
  std::unique_ptr<GameObject> owned = root->scene_->Detach(*root);
  if (!owned) return;
  GameObject::Attach(std::move(owned), nullptr, persistent_.get());
}

GameObject* Engine::Find(const std::string& path) const {
  if (GameObject* o = active_->Find(path)) return o;
  return persistent_->Find(path);
}

void Engine::TearDown(Scene& scene) {
  tearingDown_ = true;
  // From here on nothing in this scene is created or enabled any more: objects that callbacks
  // create, add to or activate in it during teardown are never started, so none of them can be
  // left behind in the per-frame list when the scene's objects are deleted below.
  scene.activated = false;
  std::vector<GameObject*> objects;
  for (const auto& root : scene.roots()) CollectSubtree(*root, objects);
  // Phase 0: nothing of the old scene runs again by itself.
  for (GameObject* o : objects) {
    CancelCalls(*o, nullptr);
    for (const auto& c : o->components_) {
      StopRoutines(*c, nullptr, 0);
      CancelCalls(*c, nullptr);
    }
  }
  // Phase 1: every disable callback while every object still exists.
  for (GameObject* o : objects) {
    for (size_t i = 0; i < o->components_.size(); ++i) {
      Component& c = *o->components_[i];
      if (c.enableCalled_) OnComponentDisabled(c);
    }
    o->activeInHierarchy_ = false;
  }
  // Phase 2: destruction. The tree is collected again: phase 1 may have added objects to the
  // scene or moved some out of it.
  objects.clear();
  for (const auto& root : scene.roots()) CollectSubtree(*root, objects);
  for (GameObject* o : objects) {
    o->destroying_ = true;
    o->activeInHierarchy_ = false;
    for (size_t i = 0; i < o->components_.size(); ++i) {
      Component* c = o->components_[i].get();
      c->destroying_ = true;
      StopRoutines(*c, nullptr, 0);
      CancelCalls(*c, nullptr);
      if (c->awoken_) Guard(c, "OnDestroy", [c] { c->OnDestroy(); });
    }
  }
  // OnDestroy may still have added objects; every started component leaves the per-frame list
  // before the objects are deleted.
  objects.clear();
  for (const auto& root : scene.roots()) CollectSubtree(*root, objects);
  for (GameObject* o : objects)
    for (const auto& c : o->components_) Unlist(*c);
  while (!scene.roots().empty()) scene.Detach(*scene.roots().back());
  tearingDown_ = false;
}

void Engine::ReplaceActiveScene(std::unique_ptr<Scene> next) {
  TearDown(*active_);
  active_ = std::move(next);
  ActivateScene(*active_);
}

// ---- Free functions -------------------------------------------------------------------------

void Destroy(Object* target) { Engine::Current().Destroy(target); }
void Destroy(Object* target, float delay) { Engine::Current().Destroy(target, delay); }
GameObject& Instantiate(const GameObject& original, Vec3 position, Quat rotation,
                        GameObject* parent) {
  return Engine::Current().Instantiate(original, position, rotation, parent);
}
void DontDestroyOnLoad(GameObject& object) { Engine::Current().DontDestroyOnLoad(object); }

}  // namespace cp
