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
#include <memory>
#include <string>
#include <vector>

namespace cp {

class Engine;
class Scene;

class SceneLoader {
 public:
  /// Builds the scene `name` from assets/scenes/<name>.json without starting it. On errors
  /// returns nullptr and appends one message per error.
  static std::unique_ptr<Scene> Load(Engine& engine, const std::string& name,
                                     std::vector<std::string>& errors);
  /// Builds a scene from a JSON text (`file` names it in messages).
  static std::unique_ptr<Scene> LoadText(Engine& engine, const std::string& name,
                                         const std::string& file, const std::string& text,
                                         std::vector<std::string>& errors);
  /// Builds a prefab file (under assets/) on its own, as a one-object scene.
  static std::unique_ptr<Scene> LoadPrefab(Engine& engine, const std::string& prefabPath,
                                           std::vector<std::string>& errors);
  /// Validates every scene and prefab under the assets directory; returns all errors.
  static std::vector<std::string> ValidateAll(Engine& engine, int* filesChecked = nullptr);
};

}  // namespace cp
