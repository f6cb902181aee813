#pragma once
// What a scene file's reader asks for as it meets each part of the file: objects (counted against
// the scene's limit), components, fields, object keys, prefab overrides and the check of sibling
// names. Errors name the file, the object path and the field. A field that may hold a reference is
// kept until every object of the scene exists (SetDeferredFields); every other field is set at
// once, so a load holds little more than the scene it builds.
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/FieldCodec.h"

namespace cp {

class Engine;
class Scene;
class GameObject;
class Component;
struct TypeInfo;
struct FieldInfo;

class SceneBuilder final : public LoadContext {
 public:
  /// Errors are appended to `errors`; a failed load leaves only its own there.
  SceneBuilder(Engine& engine, Scene& scene, std::vector<std::string>& errors);

  bool prefabAlone = false;  // a prefab checked on its own: paths from the scene stay open

  // ---- LoadContext --------------------------------------------------------------------------
  void Error(const std::string& message) override;
  Object* ResolveObject(const std::string& reference) override;
  std::shared_ptr<const Asset> LoadAsset(std::type_index type, const std::string& path) override;
  const TypeRegistry& Registry() const override;

  /// Where the next errors are: the file (which must outlive the load), the object (null: the
  /// file itself) and the field; the callers of SetObjectKey, SetEnabled and SetField leave the
  /// field empty.
  void At(const std::string& file, const GameObject* object, std::string_view field = {});
  /// Ends the load with this one error in place of all others (a syntax error, a limit).
  void Abort(const std::string& message);
  /// Reports an error that says where it is by itself (a prefab's syntax error).
  void Report(const std::string& message) {
    if (!aborted_) errors_.push_back(message);
  }
  bool Aborted() const { return aborted_; }
  /// True once any error of this load has been reported.
  bool Failed() const { return errors_.size() != errorsAtStart_; }

  // ---- Building (in file order) -------------------------------------------------------------
  /// A new object under `parent` (or at the top of the scene); null once the scene has more
  /// objects than it may hold, which aborts the load.
  GameObject* NewObject(std::string name, GameObject* parent);
  /// Sets one of the keys an object has in a file or an override (tag, active, position,
  /// rotation, scale).
  void SetObjectKey(GameObject& object, std::string_view key, const nlohmann::json& value);
  static bool IsObjectKey(std::string_view key);
  /// Adds the component of the registered type `typeName` and sets `type` to it, or reports
  /// why it cannot.
  Component* AddComponent(GameObject& object, std::string_view typeName, const TypeInfo*& type);
  /// True once a component was added whose type, or a base of it, has its own check; a scene
  /// without one has nothing for the components' checks to walk.
  bool HasChecks() const { return hasChecks_; }
  void SetEnabled(Component& component, const TypeInfo& type, const nlohmann::json& value);
  /// Sets a component's field from its file value, at once or once every object exists.
  void SetField(Component& component, const TypeInfo& type, std::string_view key,
                nlohmann::json&& value, const std::string& file, GameObject* base);
  /// Applies a prefab instance's "overrides" to the instance `root`.
  void ApplyOverrides(nlohmann::json& overrides, GameObject& root, const std::string& file,
                      GameObject* base);
  void CheckSiblingNames(const std::vector<std::unique_ptr<GameObject>>& siblings,
                         const std::string& file);
  /// Sets the fields that wait for every object (references); run once the tree is complete.
  void SetDeferredFields();

  // ---- Reading an object again ---------------------------------------------------------------
  /// How far the load has come; Rewind forgets everything after it (the objects themselves
  /// are removed by the reader).
  struct Mark {
    size_t errors = 0, deferred = 0, objects = 0;
  };
  Mark Here() const { return {errors_.size(), deferred_.size(), objects_}; }
  void Rewind(const Mark& mark);

  const std::vector<std::unique_ptr<GameObject>>& Roots() const;
  /// The scene's own file, named by the errors about the whole scene.
  std::string sceneFile;

 private:
  struct Deferred {
    Component* component = nullptr;
    const TypeInfo* type = nullptr;  // the registered type of `component`
    const FieldInfo* field = nullptr;
    const std::string* file = nullptr;
    GameObject* base = nullptr;  // prefab root for relative references; null in a scene
    nlohmann::json value;
  };

  Engine& engine_;
  Scene& scene_;
  std::vector<std::string>& errors_;
  size_t errorsAtStart_ = 0;
  bool aborted_ = false;
  bool hasChecks_ = false;
  const TypeInfo* lastType_ = nullptr;  // the type AddComponent found last, looked up by name once
  size_t objects_ = 0;
  std::vector<Deferred> deferred_;
  std::vector<std::string_view> names_;   // reused by CheckSiblingNames
  const std::string* file_ = &sceneFile;  // outlives the load (the reader's or the caller's)
  std::string field_;
  const GameObject* at_ = nullptr;  // the object errors are reported on (none: the file itself)
  GameObject* base_ = nullptr;
};

}  // namespace cp
