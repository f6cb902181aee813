/*
 * Turns the pieces of a scene file into live objects in a Scene, and serves as the context that
 * field codecs call back to resolve references, load assets and report errors. Objects, components
 * and plain fields take effect as they arrive, while fields that read references wait in a queue
 * until SetDeferredFields runs over the finished tree. The current file, object and field are
 * shared state: whoever sets a value places them first, and Error reads them to say where it
 * failed. Abort replaces this load's errors with one and silences later ones, and Rewind takes the
 * error list, the queue and the object count back to a mark.
 */
#include "platform/scene/SceneBuilder.h"

#include <algorithm>
#include <set>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/scene/SceneLoader.h"
#include "platform/storage/AssetDatabase.h"

namespace cp {

using nlohmann::json;

// The list may already hold errors of earlier loads, as when ValidateAll passes one list for many
// files. Its size on entry is the baseline from which Failed, Abort and Rewind tell this load's
// errors from those.
SceneBuilder::SceneBuilder(Engine& engine, Scene& scene, std::vector<std::string>& errors)
    : engine_(engine), scene_(scene), errors_(errors), errorsAtStart_(errors.size()) {}

// ---- LoadContext ------------------------------------------------------------------------------

void SceneBuilder::Error(const std::string& message) {
  // After Abort the list must keep its single message, so follow-on errors are dropped here.
  if (aborted_) return;
  std::string where = *file_;
  // The path is spelled out only here: building it for every object would cost more than the
  // rest of the object's load.
  const std::string objectPath = at_ ? at_->Path() : "";
  // Empty parts are left out, so a message may read "scenes/Main.json: Desk/Lamp: Camera.fov: ..."
  // or, with no object or field set, "scenes/Main.json: ...".
  if (!objectPath.empty()) where += ": " + objectPath;
  if (!field_.empty()) where += ": " + field_;
  errors_.push_back(where + ": " + message);
}

// Splits "path#Type" at the first '#': "Managers#GameManager" finds the object "Managers", then a
// component on it, while "Managers" alone yields the object itself. With base_ set the path starts
// at that prefab root, otherwise at the scene's top level. A failed lookup reports an error at the
// current place and returns null.
Object* SceneBuilder::ResolveObject(const std::string& reference) {
  size_t hash = reference.find('#');
  std::string path = reference.substr(0, hash);
  GameObject* object = nullptr;
  // Inside a prefab a path is relative to its root, unless a leading "/" names it from the
  // scene's top level (a stage reaching the managers or the UI of the scene it is placed in).
  if (base_ && path.rfind('/', 0) == 0) {
    // A prefab checked on its own has no scene around it: such a path is checked where a
    // scene places the prefab.
    if (prefabAlone) return nullptr;
    object = scene_.Find(path.substr(1));
  } else if (base_)
    object = (path.empty() || path == ".") ? base_ : base_->FindChild(path);
  else
    object = scene_.Find(path);
  if (!object) {
    const bool relative = base_ && path.rfind('/', 0) != 0;
    Error("no object at path \"" + path + "\"" +
          (relative ? " (relative to the prefab root)" : ""));
    return nullptr;
  }
  if (hash == std::string::npos) return object;
  std::string typeName = reference.substr(hash + 1);
  const TypeInfo* type = engine_.Registry().Find(typeName);
  if (!type) {
    Error("unknown component type \"" + typeName + "\" in \"" + reference + "\"");
    return nullptr;
  }
  // The first component whose type is the named one or derives from it wins, so naming a base type
  // depends on the order of the components.
  for (const auto& c : object->components()) {
    const TypeInfo* t = engine_.Registry().TypeOf(*c);
    if (t && t->IsA(*type)) return c.get();
  }
  Error("\"" + path + "\" has no " + typeName);
  return nullptr;
}

std::shared_ptr<const Asset> SceneBuilder::LoadAsset(std::type_index type,
                                                     const std::string& path) {
  std::string error;
  auto asset = engine_.Assets().Load(type, path, error);
  if (!asset) Error(error);
  return asset;
}

const TypeRegistry& SceneBuilder::Registry() const { return engine_.Registry(); }

// File and object are kept as pointers, not copies. Both must still exist when the next error is
// reported, because the object's path is worked out only then.
void SceneBuilder::At(const std::string& file, const GameObject* object, std::string_view field) {
  file_ = &file;
  at_ = object;
  field_.assign(field);
}

void SceneBuilder::Abort(const std::string& message) {
  if (aborted_) return;
  // Drops what this load has reported but keeps the caller's earlier errors. The message added
  // next leaves the list one longer than the baseline, so Failed() holds after an abort.
  errors_.resize(errorsAtStart_);
  errors_.push_back(message);
  aborted_ = true;
}

// ---- Building ---------------------------------------------------------------------------------

GameObject* SceneBuilder::NewObject(std::string name, GameObject* parent) {
  // Counted before the object is made: with a limit of 100,000, the 100,000th object is still
  // built and the next one aborts the load.
  if (++objects_ > SceneLoader::kMaxObjects) {
    Abort(sceneFile + ": the scene expands to more than " +
          std::to_string(SceneLoader::kMaxObjects) + " objects, its prefabs' objects included");
    return nullptr;
  }
  return &GameObject::Attach(std::make_unique<GameObject>(std::move(name)), parent,
                             parent ? nullptr : &scene_);
}

bool SceneBuilder::IsObjectKey(std::string_view key) {
  return key == "tag" || key == "active" || key == "position" || key == "rotation" ||
         key == "scale";
}

void SceneBuilder::SetObjectKey(GameObject& object, std::string_view key, const json& value) {
  field_.assign(key);
  Transform& t = object.transform();
  if (key == "tag") {
    std::string tag;
    Codec<std::string>::Read(value, tag, *this);
    // A value of another type leaves the object's present tag alone instead of clearing it.
    if (value.is_string()) object.tag = tag;
  } else if (key == "active") {
    bool active = true;
    Codec<bool>::Read(value, active, *this);
    object.SetActive(active);
  } else if (key == "position") {
    Codec<Vec3>::Read(value, t.localPosition, *this);
  } else if (key == "rotation") {
    Codec<Quat>::Read(value, t.localRotation, *this);
  } else if (key == "scale") {
    Codec<Vec3>::Read(value, t.localScale, *this);
  }
  field_.clear();
}

Component* SceneBuilder::AddComponent(GameObject& object, std::string_view typeName,
                                      const TypeInfo*& type) {
  // Objects of a scene mostly repeat a few types: the last one found is compared first.
  type = lastType_ && lastType_->name == typeName ? lastType_ : engine_.Registry().Find(typeName);
  // A failed lookup does not displace the remembered type, so one unknown name costs the following
  // components nothing.
  if (type) lastType_ = type;
  // A registered type that has no create function cannot be instantiated, and is reported as
  // unknown too.
  if (!type || !type->create) {
    Error("unknown component type \"" + std::string(typeName) + "\"");
    return nullptr;
  }
  if (typeName == "Transform") {
    Error("every object has a Transform; set position, rotation and scale on the object");
    return nullptr;
  }
  // Climbs the base chain because a check may be declared on a base only. The flag is not taken
  // back by Rewind; at worst the checks then walk a scene that has none.
  for (const TypeInfo* t = type; t && !hasChecks_; t = t->base)
    if (t->validate) hasChecks_ = true;
  return &object.AddComponent(type->create());
}

void SceneBuilder::SetEnabled(Component& component, const TypeInfo& type, const json& value) {
  field_.assign(type.name).append(".enabled");
  bool enabled = component.enabled();
  Codec<bool>::Read(value, enabled, *this);
  component.SetEnabled(enabled);
  field_.clear();
}

void SceneBuilder::SetField(Component& component, const TypeInfo& type, std::string_view key,
                            json&& value, const std::string& file, GameObject* base) {
  const FieldInfo* f = type.FindField(key);
  // The queue keeps the addresses of the component, type, field and file, so these must last until
  // SetDeferredFields; the value itself is moved in.
  if (f && f->readsReferences) {
    deferred_.push_back({&component, &type, f, &file, base, std::move(value)});
    return;
  }
  // Assigned in place, so the buffer is reused from field to field.
  field_.assign(type.name).append(".").append(key);
  if (!f)
    Error("unknown field");
  else
    f->read(component, value, *this);
  field_.clear();
}

// Two roots are in play: the keys of `overrides` are paths below `root`, the placed instance,
// while references inside the values resolve against `base`. Field values are moved out of
// `overrides`, so it cannot be applied a second time.
void SceneBuilder::ApplyOverrides(json& overrides, GameObject& root, const std::string& file,
                                  GameObject* base) {
  At(file, &root, "overrides");
  if (!overrides.is_object()) return Error("\"overrides\" must map paths to values");
  for (auto it = overrides.begin(); it != overrides.end(); ++it) {
    const std::string& key = it.key();
    size_t hash = key.find('#');
    std::string path = key.substr(0, hash);
    // A key such as "#Camera" has an empty path and so means the instance's root, as "." does.
    GameObject* target = (path.empty() || path == ".") ? &root : root.FindChild(path);
    At(file, &root, "overrides[" + key + "]");
    if (!target) {
      Error("the prefab has no object \"" + path + "\"");
      continue;
    }
    if (!it.value().is_object()) {
      Error("an override must be a JSON object");
      continue;
    }
    if (hash == std::string::npos) {
      // Only the object changes; the field stays "overrides[...]", so a refused key is reported on
      // the target together with the override that holds it.
      at_ = target;
      for (auto k = it.value().begin(); k != it.value().end(); ++k)
        if (!IsObjectKey(k.key()))
          Error("objects can override active, tag, position, rotation and scale, not \"" + k.key() +
                "\"");
      field_.clear();
      for (const char* objectKey : {"tag", "active", "position", "rotation", "scale"})
        if (it.value().contains(objectKey)) SetObjectKey(*target, objectKey, it.value()[objectKey]);
      continue;
    }
    std::string typeName = key.substr(hash + 1);
    const TypeInfo* type = engine_.Registry().Find(typeName);
    Component* component = nullptr;
    const TypeInfo* componentType = nullptr;  // its own type, which may derive from `type`
    if (type)
      for (const auto& c : target->components()) {
        const TypeInfo* t = engine_.Registry().TypeOf(*c);
        if (t && t->IsA(*type)) {
          component = c.get();
          // Fields are looked up on the component's own type, so an override that names a base
          // type can still set fields of the derived one.
          componentType = t;
          break;
        }
      }
    if (!component) {
      Error("\"" + path + "\" has no component " + typeName);
      continue;
    }
    At(file, target);
    if (it.value().contains("enabled")) {
      field_ = typeName + ".enabled";
      bool enabled = component->enabled();
      Codec<bool>::Read(it.value()["enabled"], enabled, *this);
      component->SetEnabled(enabled);
      field_.clear();
    }
    base_ = base;
    for (auto f = it.value().begin(); f != it.value().end(); ++f)
      if (f.key() != "type" && f.key() != "enabled")
        SetField(*component, *componentType, f.key(), std::move(f.value()), file, base);
    base_ = nullptr;
  }
  field_.clear();
}

void SceneBuilder::CheckSiblingNames(const std::vector<std::unique_ptr<GameObject>>& siblings,
                                     const std::string& file) {
  if (siblings.size() < 2) return;
  // One sort of the names finds whether any repeat; only then are they walked in order to
  // report each repeat where it stands.
  names_.clear();
  // The views point into the objects' own names, which nothing changes during this call. They are
  // not read afterwards, as the next call clears them first.
  for (const auto& s : siblings) names_.push_back(s->name);
  std::sort(names_.begin(), names_.end());
  if (std::adjacent_find(names_.begin(), names_.end()) == names_.end()) return;
  std::set<std::string_view> seen;
  // The first holder of a name passes and each later one is reported: for siblings A, B, A the
  // error stands on the third.
  for (const auto& s : siblings)
    if (!seen.insert(s->name).second) {
      At(file, s.get());
      Error("another object of the same parent has this name");
    }
}

void SceneBuilder::SetDeferredFields() {
  // Each entry brings back the file, prefab root, object and field it was queued with, since the
  // shared state has moved on by now. The fields are read directly rather than through SetField,
  // which would queue them again while the list is being walked.
  for (Deferred& d : deferred_) {
    file_ = d.file;
    base_ = d.base;
    at_ = &d.component->gameObject();
    field_.assign(d.type->name).append(".").append(d.field->name);
    d.field->read(*d.component, d.value, *this);
  }
  deferred_.clear();
  base_ = nullptr;
  field_.clear();
}

const std::vector<std::unique_ptr<GameObject>>& SceneBuilder::Roots() const {
  return scene_.roots();
}

void SceneBuilder::Rewind(const Mark& mark) {
  // The baseline is the floor, so even a default Mark, whose counts are 0, cannot remove the
  // caller's earlier errors.
  errors_.resize(std::max(mark.errors, errorsAtStart_));
  deferred_.resize(mark.deferred);
  // Without this, an object read a second time would count twice towards the scene's limit.
  objects_ = mark.objects;
}

}  // namespace cp
