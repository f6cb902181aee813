#include "platform/scene/SceneLoader.h"

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "platform/core/Component.h"
#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/ValidationReport.h"
#include "platform/scene/SceneBuilder.h"
#include "platform/scene/SceneReader.h"
#include "platform/storage/AssetDatabase.h"

namespace cp {

namespace {

// ---- The components' own checks ---------------------------------------------------------------

// The registered type of each component; runs of one type (the usual case) are looked up once.
struct TypeCache {
  const TypeRegistry& registry;
  const std::type_info* cpp = nullptr;
  const TypeInfo* type = nullptr;
  const TypeInfo* Of(const Component& c) {
    if (cpp != &typeid(c)) {
      cpp = &typeid(c);
      type = registry.TypeOf(c);
    }
    return type;
  }
};

void CheckTree(TypeCache& types, const GameObject& object, ValidationReport& report) {
  for (const auto& c : object.components()) {
    const TypeInfo* type = types.Of(*c);
    if (!type) continue;
    report.Begin(*c, type->name);
    for (const TypeInfo* t = type; t; t = t->base)
      if (t->validate) Engine::Guard(c.get(), "Validate", [&] { t->validate(*c, report); });
  }
  for (const auto& child : object.children()) CheckTree(types, *child, report);
}

// Runs every component's check on a built scene, in file order. The objects that survive scene
// loads count as part of the scene: at run time they are there when it starts.
void CheckComponents(Engine& engine, const Scene& scene, const std::string& file,
                     std::vector<std::string>* breaches) {
  ValidationReport report(engine.Registry(), file, scene, &engine.PersistentScene());
  TypeCache types{engine.Registry()};
  for (const auto& root : scene.roots()) CheckTree(types, *root, report);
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
  auto scene = std::make_unique<Scene>(name);
  scene->SetFile(file);
  bool hasChecks = false;
  {
    SceneBuilder builder(engine, *scene, errors);
    builder.prefabAlone = checks.prefabAlone;
    SceneReader(builder, engine.Assets()).ReadScene(file, text);
    if (builder.Failed()) return nullptr;
    hasChecks = builder.HasChecks();
  }
  // The walk touches every component of the scene: it is left out when none of them has a check.
  if (checks.run && hasChecks) CheckComponents(engine, *scene, file, checks.breaches);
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
  nlohmann::json doc = {
      {"objects", nlohmann::json::array({{{"name", "Prefab"}, {"prefab", prefabPath}}})}};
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
