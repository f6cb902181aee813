#include "core/SceneLoading.h"

#include "platform/scene/SceneManager.h"

namespace cp {

Routine SceneLoading::Run(Ref<GameObject> panel, std::string scene) {
  if (panel) panel->SetActive(true);
  co_await Seconds(kWaitSeconds);
  std::shared_ptr<AsyncOperation> op = SceneManager::LoadSceneAsync(scene);
  // A failed load never reports done; the routine then simply waits with the old scene.
  while (!op->done) co_await NextFrame();
}

}  // namespace cp
