#include "platform/scene/SceneLoader.h"

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>

#include "platform/core/Component.h"
#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/ValidationReport.h"
#include "platform/storage/AssetDatabase.h"

namespace cp {

using nlohmann::json;

namespace {

std::string LineColumn(const std::string& text, size_t byte) {
  size_t line = 1, column = 1;
  for (size_t i = 0; i < byte && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return std::to_string(line) + ":" + std::to_string(column);
}

// Field values to set once every object of the scene exists (references need their targets).
struct PendingFields {
  Component* component = nullptr;
  const TypeInfo* type = nullptr;  // the registered type of `component`
  const json* fields = nullptr;
  std::string file;
  GameObject* base = nullptr;  // prefab root for relative references; null in a scene
};

class Builder final : public LoadContext {
 public:
  Builder(Engine& engine, Scene& scene, std::vector<std::string>& errors)
      : engine_(engine), scene_(scene), errors_(errors) {}

  bool prefabAlone = false;  // a prefab checked on its own: paths from the scene stay open

  // ---- LoadContext --------------------------------------------------------------------------
  void Error(const std::string& message) override {
    std::string where = file_;
    // The path is spelled out only here: building it for every object would cost more than the
    // rest of the object's load.
    const std::string objectPath = at_ ? at_->Path() : "";
    if (!objectPath.empty()) where += ": " + objectPath;
    if (!field_.empty()) where += ": " + field_;
    errors_.push_back(where + ": " + message);
  }

  Object* ResolveObject(const std::string& reference) override {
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
    for (const auto& c : object->components()) {
      const TypeInfo* t = engine_.Registry().TypeOf(*c);
      if (t && t->IsA(*type)) return c.get();
    }
    Error("\"" + path + "\" has no " + typeName);
    return nullptr;
  }

  std::shared_ptr<const Asset> LoadAsset(std::type_index type, const std::string& path) override {
    std::string error;
    auto asset = engine_.Assets().Load(type, path, error);
    if (!asset) Error(error);
    return asset;
  }

  const TypeRegistry& Registry() const override { return engine_.Registry(); }

  // ---- Building -----------------------------------------------------------------------------
  const json* Parse(const std::string& file, const std::string& text) {
    try {
      docs_.push_back(std::make_unique<json>(json::parse(text)));
      return docs_.back().get();
    } catch (const json::parse_error& e) {
      errors_.push_back(file + ":" + LineColumn(text, e.byte == 0 ? 0 : e.byte - 1) +
                        ": syntax error: " + e.what());
      return nullptr;
    }
  }

  const json* ParsePrefab(const std::string& path) {
    if (auto it = prefabs_.find(path); it != prefabs_.end()) return it->second;
    std::string text, error;
    const json* doc = nullptr;
    if (engine_.Assets().ReadText(path, text, error))
      doc = Parse(path, text);
    else
      Error("prefab " + error);
    prefabs_[path] = doc;
    return doc;
  }

  void BuildRoots(const json& doc, const std::string& file) {
    file_ = file;
    if (!doc.is_object()) return Error("a scene file must hold a JSON object");
    for (auto it = doc.begin(); it != doc.end(); ++it)
      if (it.key() != "objects") Error("unknown key \"" + it.key() + "\"");
    if (!doc.contains("objects")) return Error("missing \"objects\"");
    const json& objects = doc["objects"];
    if (!objects.is_array()) return Error("\"objects\" must be a list");
    for (const json& o : objects) BuildObject(o, nullptr, file, nullptr, false);
    CheckSiblingNames(scene_.roots(), file);
  }

  GameObject* BuildObject(const json& j, GameObject* parent, const std::string& file,
                          GameObject* base, bool isPrefabRoot) {
    file_ = file;
    at_ = parent;
    field_.clear();
    if (!j.is_object()) {
      Error("an object must be a JSON object, found " + jsonio::KindOf(j));
      return nullptr;
    }
    static const std::set<std::string> kKeys = {"name",     "tag",      "active",     "position",
                                                "rotation", "scale",    "components", "children",
                                                "prefab",   "overrides"};
    GameObject* object = nullptr;
    if (j.contains("prefab")) {
      object = InstantiatePrefab(j, parent, file);
      if (!object) return nullptr;
    } else {
      if (!j.contains("name") || !j["name"].is_string() || j["name"].get<std::string>().empty()) {
        Error("an object needs a non-empty \"name\"");
        return nullptr;
      }
      object = &Attach(std::make_unique<GameObject>(j["name"].get<std::string>()), parent);
    }
    if (isPrefabRoot) base = object;
    file_ = file;
    at_ = object;
    for (auto it = j.begin(); it != j.end(); ++it)
      if (!kKeys.count(it.key())) Error("unknown key \"" + it.key() + "\"");
    if (j.contains("overrides") && !j.contains("prefab")) Error("\"overrides\" needs a \"prefab\"");
    ApplyObjectKeys(j, *object);
    if (j.contains("components")) BuildComponents(j["components"], *object, file, base);
    if (j.contains("children")) {
      const json& children = j["children"];
      if (!children.is_array()) {
        at_ = object;
        Error("\"children\" must be a list");
      } else {
        for (const json& c : children) BuildObject(c, object, file, base, false);
      }
    }
    if (j.contains("prefab") && j.contains("overrides"))
      ApplyOverrides(j["overrides"], *object, file, base);
    CheckSiblingNames(object->children(), file);
    return object;
  }

  GameObject* InstantiatePrefab(const json& j, GameObject* parent, const std::string& file) {
    if (!j["prefab"].is_string()) {
      Error("\"prefab\" must be a path under assets/");
      return nullptr;
    }
    std::string path = j["prefab"].get<std::string>();
    if (std::find(prefabStack_.begin(), prefabStack_.end(), path) != prefabStack_.end()) {
      Error("prefab \"" + path + "\" contains itself");
      return nullptr;
    }
    const json* doc = ParsePrefab(path);
    if (!doc) return nullptr;
    prefabStack_.push_back(path);
    GameObject* object = BuildObject(*doc, parent, path, nullptr, true);
    prefabStack_.pop_back();
    file_ = file;
    if (object && j.contains("name")) {
      if (!j["name"].is_string() || j["name"].get<std::string>().empty())
        Error("\"name\" must be a non-empty string");
      else
        object->name = j["name"].get<std::string>();
    }
    return object;
  }

  void ApplyObjectKeys(const json& j, GameObject& object) {
    auto read = [&](const char* key, auto& out) {
      if (!j.contains(key)) return false;
      field_ = key;
      Codec<std::decay_t<decltype(out)>>::Read(j[key], out, *this);
      field_.clear();
      return true;
    };
    std::string tag;
    if (read("tag", tag)) object.tag = tag;
    bool active = true;
    if (read("active", active)) object.SetActive(active);
    Transform& t = object.transform();
    read("position", t.localPosition);
    read("rotation", t.localRotation);
    read("scale", t.localScale);
  }

  void BuildComponents(const json& list, GameObject& object, const std::string& file,
                       GameObject* base) {
    at_ = &object;
    if (!list.is_array()) return Error("\"components\" must be a list");
    for (size_t index = 0; index < list.size(); ++index) {
      const json& c = list[index];
      field_ = "components[" + std::to_string(index) + "]";
      if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
        Error("a component needs a \"type\"");
        continue;
      }
      std::string typeName = c["type"].get<std::string>();
      const TypeInfo* type = engine_.Registry().Find(typeName);
      if (!type || !type->create) {
        Error("unknown component type \"" + typeName + "\"");
        continue;
      }
      if (typeName == "Transform") {
        Error("every object has a Transform; set position, rotation and scale on the object");
        continue;
      }
      Component& component = object.AddComponent(type->create());
      if (c.contains("enabled")) {
        field_ = typeName + ".enabled";
        bool enabled = true;
        Codec<bool>::Read(c["enabled"], enabled, *this);
        component.SetEnabled(enabled);
        field_.clear();
      }
      pending_.push_back({&component, type, &c, file, base});
    }
    field_.clear();
  }

  void ApplyOverrides(const json& overrides, GameObject& root, const std::string& file,
                      GameObject* base) {
    file_ = file;
    at_ = &root;
    field_ = "overrides";
    if (!overrides.is_object()) return Error("\"overrides\" must map paths to values");
    for (auto it = overrides.begin(); it != overrides.end(); ++it) {
      const std::string& key = it.key();
      size_t hash = key.find('#');
      std::string path = key.substr(0, hash);
      GameObject* target = (path.empty() || path == ".") ? &root : root.FindChild(path);
      at_ = &root;
      field_ = "overrides[" + key + "]";
      if (!target) {
        Error("the prefab has no object \"" + path + "\"");
        continue;
      }
      if (!it.value().is_object()) {
        Error("an override must be a JSON object");
        continue;
      }
      if (hash == std::string::npos) {
        at_ = target;
        for (auto k = it.value().begin(); k != it.value().end(); ++k)
          if (k.key() != "active" && k.key() != "tag" && k.key() != "position" &&
              k.key() != "rotation" && k.key() != "scale")
            Error("objects can override active, tag, position, rotation and scale, not \"" +
                  k.key() + "\"");
        field_.clear();
        ApplyObjectKeys(it.value(), *target);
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
            componentType = t;
            break;
          }
        }
      if (!component) {
        Error("\"" + path + "\" has no component " + typeName);
        continue;
      }
      if (it.value().contains("enabled")) {
        at_ = target;
        field_ = typeName + ".enabled";
        bool enabled = component->enabled();
        Codec<bool>::Read(it.value()["enabled"], enabled, *this);
        component->SetEnabled(enabled);
      }
      pending_.push_back({component, componentType, &it.value(), file, base});
    }
    field_.clear();
  }

  void SetFields() {
    for (const PendingFields& p : pending_) {
      file_ = p.file;
      base_ = p.base;
      at_ = &p.component->gameObject();
      const TypeInfo* type = p.type;
      for (auto it = p.fields->begin(); it != p.fields->end(); ++it) {
        if (it.key() == "type" || it.key() == "enabled") continue;
        // Assigned in place, so the buffer is reused from field to field.
        field_.assign(type->name).append(".").append(it.key());
        const FieldInfo* f = type->FindField(it.key());
        if (!f) {
          Error("unknown field");
          continue;
        }
        f->read(*p.component, it.value(), *this);
      }
    }
    base_ = nullptr;
    field_.clear();
  }

 private:
  GameObject& Attach(std::unique_ptr<GameObject> object, GameObject* parent) {
    return GameObject::Attach(std::move(object), parent, parent ? nullptr : &scene_);
  }

  void CheckSiblingNames(const std::vector<std::unique_ptr<GameObject>>& siblings,
                         const std::string& file) {
    if (siblings.size() < 2) return;
    // One sort of the names finds whether any repeat; only then are they walked in order to
    // report each repeat where it stands.
    std::vector<std::string_view> names;
    names.reserve(siblings.size());
    for (const auto& s : siblings) names.push_back(s->name);
    std::sort(names.begin(), names.end());
    if (std::adjacent_find(names.begin(), names.end()) == names.end()) return;
    std::set<std::string_view> seen;
    for (const auto& s : siblings)
      if (!seen.insert(s->name).second) {
        file_ = file;
        at_ = s.get();
        field_.clear();
        Error("another object of the same parent has this name");
      }
  }

  Engine& engine_;
  Scene& scene_;
  std::vector<std::string>& errors_;
  std::vector<std::unique_ptr<json>> docs_;
  std::map<std::string, const json*> prefabs_;
  std::vector<std::string> prefabStack_;
  std::vector<PendingFields> pending_;
  std::string file_, field_;
  const GameObject* at_ = nullptr;  // the object errors are reported on (none: the file itself)
  GameObject* base_ = nullptr;
};

// ---- The components' own checks ---------------------------------------------------------------

void CheckTree(const TypeRegistry& registry, const GameObject& object, ValidationReport& report) {
  for (const auto& c : object.components()) {
    const TypeInfo* type = registry.TypeOf(*c);
    if (!type) continue;
    report.Begin(*c, type->name);
    for (const TypeInfo* t = type; t; t = t->base)
      if (t->validate) Engine::Guard(c.get(), "Validate", [&] { t->validate(*c, report); });
  }
  for (const auto& child : object.children()) CheckTree(registry, *child, report);
}

// Runs every component's check on a built scene, in file order. The objects that survive scene
// loads count as part of the scene: at run time they are there when it starts.
void CheckComponents(Engine& engine, const Scene& scene, const std::string& file,
                     std::vector<std::string>* breaches) {
  ValidationReport report(engine.Registry(), file, scene, &engine.PersistentScene());
  for (const auto& root : scene.roots()) CheckTree(engine.Registry(), *root, report);
  for (const std::string& line : report.Lines()) {
    if (breaches)
      breaches->push_back(line);
    else
      Debug::Log("Warning: " + line);
  }
}

// Where the breaches of the components' checks go: a list, the log, or nowhere (a prefab built
// on its own, whose references the scenes that instance it often complete).
struct Checks {
  bool run = true;
  std::vector<std::string>* breaches = nullptr;  // null: logged as warnings
  bool prefabAlone = false;                      // a prefab checked outside any scene
};

std::unique_ptr<Scene> Build(Engine& engine, const std::string& name, const std::string& file,
                             const std::string& text, std::vector<std::string>& errors,
                             Checks checks) {
  const size_t before = errors.size();
  auto scene = std::make_unique<Scene>(name);
  scene->SetFile(file);
  {
    Builder builder(engine, *scene, errors);
    builder.prefabAlone = checks.prefabAlone;
    const json* doc = builder.Parse(file, text);
    if (!doc) return nullptr;
    builder.BuildRoots(*doc, file);
    if (errors.size() == before) builder.SetFields();
  }
  if (errors.size() != before) return nullptr;
  if (checks.run) CheckComponents(engine, *scene, file, checks.breaches);
  return scene;
}

}  // namespace

std::unique_ptr<Scene> SceneLoader::LoadText(Engine& engine, const std::string& name,
                                             const std::string& file, const std::string& text,
                                             std::vector<std::string>& errors,
                                             std::vector<std::string>* breaches) {
  return Build(engine, name, file, text, errors, Checks{true, breaches});
}

std::unique_ptr<Scene> SceneLoader::Load(Engine& engine, const std::string& name,
                                         std::vector<std::string>& errors,
                                         std::vector<std::string>* breaches) {
  const std::string file = "scenes/" + name + ".json";
  std::string text, error;
  if (name.empty() || name.find('/') != std::string::npos ||
      !engine.Assets().ReadText(file, text, error)) {
    errors.push_back("scene \"" + name + "\": no such scene (" + file + ")");
    return nullptr;
  }
  return LoadText(engine, name, file, text, errors, breaches);
}

std::unique_ptr<Scene> SceneLoader::LoadPrefab(Engine& engine, const std::string& prefabPath,
                                               std::vector<std::string>& errors) {
  // A prefab on its own is checked for what the loader checks (keys, types, fields, its own
  // references), not for its components' invariants: the scenes that instance it often complete
  // them through overrides, and the managers its components need live in those scenes. Every
  // prefab that plays is inside a scene, where the checks run on it as placed.
  json doc = {{"objects", json::array({{{"name", "Prefab"}, {"prefab", prefabPath}}})}};
  return Build(engine, prefabPath, prefabPath, doc.dump(), errors, Checks{false, nullptr, true});
}

std::vector<std::string> SceneLoader::ValidateAll(Engine& engine, int* filesChecked) {
  std::vector<std::string> errors;
  int count = 0;
  namespace fs = std::filesystem;
  auto each = [&](const char* folder, auto&& check) {
    std::vector<fs::path> files;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(engine.Assets().Root() / folder, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
      if (it->is_regular_file() && it->path().extension() == ".json") files.push_back(it->path());
    std::sort(files.begin(), files.end());
    for (const fs::path& f : files) {
      ++count;
      check(fs::relative(f, engine.Assets().Root()).generic_string(), f);
    }
  };
  each("scenes", [&](const std::string&, const fs::path& f) {
    SceneLoader::Load(engine, f.stem().string(), errors, &errors);
  });
  each("prefabs", [&](const std::string& rel, const fs::path&) {
    SceneLoader::LoadPrefab(engine, rel, errors);
  });
  if (filesChecked) *filesChecked = count;
  return errors;
}

}  // namespace cp
