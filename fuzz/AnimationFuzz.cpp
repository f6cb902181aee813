// Fuzzes the animator controller and timeline readers with the same input: each either reads
// it or refuses it with a reason. A controller that names a shipped model is bound to it, as
// the asset loader does.
#include <string>

#include "FuzzSupport.h"
#include "platform/animation/AnimatorController.h"
#include "platform/animation/TimelineAsset.h"
#include "platform/storage/AssetDatabase.h"
#include "platform/storage/ModelAsset.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static std::unique_ptr<cp::Engine> engine = cp::fuzz::GameEngine(cp::fuzz::ShippedAssets());
  const std::string text = cp::fuzz::Text(data, size);
  std::string error;
  std::shared_ptr<cp::AnimatorController> controller = cp::AnimatorController::Parse(text, error);
  if (!controller && error.empty())
    cp::fuzz::Broken("an animator controller was refused without a reason");
  if (controller && !controller->modelPath.empty()) {
    std::string why;
    if (auto model = engine->Assets().Load<cp::ModelAsset>(controller->modelPath, why)) {
      if (!controller->BindModel(model, why) && why.empty())
        cp::fuzz::Broken("a controller's model was refused without a reason");
    } else if (why.empty()) {
      cp::fuzz::Broken("a controller's model failed to load without a reason");
    }
  }
  error.clear();
  if (!cp::TimelineAsset::Parse(text, error) && error.empty())
    cp::fuzz::Broken("a timeline was refused without a reason");
  cp::Debug::Clear();
  return 0;
}
