// Fuzzes the scene reader with validation: the input is a scene file, loaded over the shipped
// assets (so it may instance the shipped prefabs and name the shipped materials and models) and
// handed to the components' checks. A scene is either built or refused with reasons.
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "platform/core/Scene.h"
#include "platform/scene/SceneLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static std::unique_ptr<cp::Engine> engine = cp::fuzz::GameEngine(cp::fuzz::ShippedAssets());
  std::vector<std::string> errors, breaches;
  std::unique_ptr<cp::Scene> scene = cp::SceneLoader::LoadText(
      *engine, "Fuzz", "scenes/Fuzz.json", cp::fuzz::Text(data, size), errors, &breaches);
  if (!scene && errors.empty()) cp::fuzz::Broken("a scene was refused without an error");
  if (scene && !errors.empty()) cp::fuzz::Broken("a scene was built despite errors");
  scene.reset();
  cp::Debug::Clear();
  return 0;
}
