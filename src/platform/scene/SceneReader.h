#pragma once
// Reads scene and prefab files as a stream of JSON events (RapidJSON's SAX reader) and builds
// their objects as they come, without a document of the whole file: an object is made as soon as
// its name (and prefab) is known, each component as soon as its type is, and each field is set or
// kept for later (SceneBuilder) as its value ends. Keys may come in any order: an object whose
// "name" or "prefab" comes after its components or children is read a second time, from its
// start, once both are known. Prefab files are read once per load and then built per instance.
//
// The limits of a load (SceneLoader.h) are enforced here: a file's size, the nesting of lists and
// objects (a prefab counting one level deeper than the object that instances it) and, through the
// builder, the number of objects a scene expands to.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace cp {

class AssetDatabase;
class SceneBuilder;

class SceneReader {
 public:
  SceneReader(SceneBuilder& builder, AssetDatabase& assets) : builder_(builder), assets_(assets) {}
  ~SceneReader();

  /// Builds the scene file `file` from its text into the builder's scene; the builder holds
  /// the errors. The deferred fields are set when everything else loaded without errors.
  void ReadScene(const std::string& file, std::string_view text);

  /// Reads a scene or prefab file under assets/, refusing one larger than a scene file may be.
  static bool ReadFile(const AssetDatabase& assets, const std::string& path, std::string& text,
                       std::string& error);

 private:
  class Pass;
  struct PrefabFile {
    std::string path, text;
  };
  /// The prefab file at `path`, read and checked once per load; null (errors reported) if it
  /// cannot be built.
  const PrefabFile* Prefab(const std::string& path);

  SceneBuilder& builder_;
  AssetDatabase& assets_;
  std::map<std::string, std::unique_ptr<PrefabFile>> prefabs_;
  std::vector<std::string> prefabStack_;  // the prefabs being instanced, outermost first
};

}  // namespace cp
