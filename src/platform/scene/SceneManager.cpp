#include "platform/scene/SceneManager.h"

#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/scene/SceneLoader.h"

namespace cp {

SceneManager::SceneManager(Engine& engine) : engine_(engine) { engine.scenes_ = this; }

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
  return Engine::Current().Scenes().Request(name);
}

const std::string& SceneManager::ActiveSceneName() {
  return Engine::Current().ActiveScene().name();
}

std::shared_ptr<AsyncOperation> SceneManager::Request(const std::string& name) {
  auto op = std::make_shared<AsyncOperation>();
  op->sceneName = name;
  op->requestedFrame = engine_.Clock().frameCount;
  if (engine_.TearingDown()) {
    Debug::Log("LoadSceneAsync(\"" + name + "\") refused: a scene is being unloaded");
    op->failed = true;
    return op;
  }
  pending_.push_back(op);
  return op;
}

void SceneManager::OnFrameEnd() {
  // Every load requested in an earlier frame completes now, in request order, so the last
  // request wins. A scene passed through on the way is built and torn down again (awake and
  // enable, then disable and destroy) but never starts, updates or draws; only the scene that
  // is active at the end is reported. Loads requested while these scenes activate are due at
  // the end of the next frame.
  const uint64_t frame = engine_.Clock().frameCount;
  std::string activated;
  while (!pending_.empty() && pending_.front()->requestedFrame < frame) {
    std::shared_ptr<AsyncOperation> op = pending_.front();
    pending_.pop_front();
    if (Complete(*op, false)) activated = op->sceneName;
  }
  if (!activated.empty() && onSceneChanged) onSceneChanged(activated);
}

bool SceneManager::LoadNow(const std::string& name) {
  AsyncOperation op;
  op.sceneName = name;
  return Complete(op, true);
}

bool SceneManager::Complete(AsyncOperation& op, bool report) {
  std::vector<std::string> errors;
  if (onLoading) onLoading(true);
  std::unique_ptr<Scene> scene = SceneLoader::Load(engine_, op.sceneName, errors);
  if (onLoading) onLoading(false);
  if (!scene) {
    for (const std::string& e : errors) Debug::Log(e);
    Debug::Log("Scene \"" + op.sceneName + "\" was not loaded (" + std::to_string(errors.size()) +
               " error(s))");
    op.failed = true;
    loadFailed = true;
    return false;
  }
  op.done = true;
  engine_.ReplaceActiveScene(std::move(scene));
  if (report && onSceneChanged) onSceneChanged(op.sceneName);
  return true;
}

}  // namespace cp
