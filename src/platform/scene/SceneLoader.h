#pragma once
// Builds scenes and prefabs from their JSON files and validates everything on the way: unknown
// keys, component types and fields, wrong value types, dangling references, unknown operations
// and argument types. Every error names the file, the object path and the field. A scene with
// errors is not built at all.
//
// Scene file:  {"objects": [object, ...]}
// Object:      {"name": "Desk", "tag": "AI", "active": true, "position": [x, y, z],
//               "rotation": [x, y, z] (Euler degrees), "scale": [x, y, z],
//               "components": [{"type": "Camera", "enabled": true, <fields>}, ...],
//               "children": [object, ...]}
// Prefab use:  {"name": "Passenger1", "prefab": "prefabs/Passenger.json", <object keys>,
//               "overrides": {"Body#MeshRenderer": {<fields>}, "Hat": {"active": false}}}
// References are paths from a top-level object ("Canvas/TaskPanel"), optionally naming a
// component ("Managers#GameManager"); inside a prefab file they are relative to the prefab's
// root ("." is the root itself). Assets are paths under assets/.
//
// A scene that loads is then handed, component by component, to the checks its classes declare
// (platform/core/ValidationReport.h): what a component's data must hold for its operations to
// work. Their breaches never stop the load; while playing they are logged as warnings, and
// --validate counts them as errors.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace cp {

class Engine;
class Scene;

class SceneLoader {
 public:
  // The limits of one load, far above any scene of the game (the largest file is under 400 KB,
  // the deepest nests 16 levels, the largest scene expands to a few thousand objects). A file
  // past them is refused with one error saying which limit it passed.
  /// The most bytes a scene or prefab file may hold.
  static constexpr size_t kMaxFileBytes = 16 * 1024 * 1024;
  /// The most objects a scene may expand to, its prefabs' objects included.
  static constexpr size_t kMaxObjects = 100'000;
  /// The deepest nesting of lists and objects, counted through prefabs: a prefab's root counts
  /// one level deeper than the object that instances it.
  static constexpr size_t kMaxNesting = 128;

  /// Builds the scene `name` from assets/scenes/<name>.json without starting it. On errors
  /// returns nullptr and appends one message per error. The breaches the components' checks find
  /// in a built scene go to `breaches`, or to the log as "Warning: " lines when it is null.
  static std::unique_ptr<Scene> Load(Engine& engine, const std::string& name,
                                     std::vector<std::string>& errors,
                                     std::vector<std::string>* breaches = nullptr);
  /// Builds a scene from a JSON text (`file` names it in messages), as Load does.
  static std::unique_ptr<Scene> LoadText(Engine& engine, const std::string& name,
                                         const std::string& file, const std::string& text,
                                         std::vector<std::string>& errors,
                                         std::vector<std::string>* breaches = nullptr);
  /// Builds a prefab file (under assets/) on its own, as a one-object scene. The components'
  /// checks do not run on it: they run where a scene instances the prefab.
  static std::unique_ptr<Scene> LoadPrefab(Engine& engine, const std::string& prefabPath,
                                           std::vector<std::string>& errors);
  /// Validates every scene and prefab under the assets directory; returns all errors, the
  /// breaches of the scenes' component checks among them.
  static std::vector<std::string> ValidateAll(Engine& engine, int* filesChecked = nullptr);
};

}  // namespace cp
