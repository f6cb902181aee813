// Fuzzes the prefab reader: the input is a prefab file beside the shipped assets, read on its
// own as --validate reads every prefab, then placed in a scene, where the components' checks run
// on it.
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "platform/core/Scene.h"
#include "platform/scene/SceneLoader.h"

namespace {
constexpr const char* kPrefab = "fuzz/Input.json";
constexpr const char* kScene = R"({"objects": [{"name": "Placed", "prefab": "fuzz/Input.json"}]})";
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::filesystem::path assets = cp::fuzz::LinkedAssets("fuzz");
  static std::unique_ptr<cp::Engine> engine = cp::fuzz::GameEngine(assets);
  cp::fuzz::WriteFile(assets / kPrefab, cp::fuzz::Text(data, size));

  std::vector<std::string> errors;
  std::unique_ptr<cp::Scene> alone = cp::SceneLoader::LoadPrefab(*engine, kPrefab, errors);
  if (!alone && errors.empty()) cp::fuzz::Broken("a prefab was refused without an error");
  alone.reset();

  std::vector<std::string> placedErrors, breaches;
  std::unique_ptr<cp::Scene> placed = cp::SceneLoader::LoadText(
      *engine, "Placed", "scenes/Placed.json", kScene, placedErrors, &breaches);
  if (!placed && placedErrors.empty())
    cp::fuzz::Broken("a scene placing the prefab was refused without an error");
  placed.reset();
  cp::Debug::Clear();
  return 0;
}
