/*
 * Turns scene names into running scenes, either queued for the end of a later frame or at once.
 * The static calls forward to the current engine, whose manager appends each accepted request to
 * pending_; OnFrameEnd pops the front one and hands it to Complete, the step that LoadNow shares.
 */
#include "platform/SceneManager.h"

#include "platform/Debug.h"
#include "platform/Engine.h"
#include "platform/SceneLoader.h"

namespace cp {

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
  return Engine::Current().Scenes().Request(name);
}

const std::string& SceneManager::ActiveSceneName() {
  return Engine::Current().ActiveScene().name();
}

std::shared_ptr<AsyncOperation> SceneManager::Request(const std::string& name) {
  auto op = std::make_shared<AsyncOperation>();
  op->sceneName = name;
  // OnFrameEnd compares this stamp with the clock: a request made in frame 10 is skipped at the
  // end of frame 10 and is due from frame 11.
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
  // One load completes per frame, at the end of a frame after the one that requested it.
  if (pending_.empty() || pending_.front()->requestedFrame >= engine_.Clock().frameCount) return;
  // This copy keeps the operation alive past pop_front, even when the requester has dropped its
  // own pointer.
  std::shared_ptr<AsyncOperation> op = pending_.front();
  pending_.pop_front();
  Complete(*op);
}

bool SceneManager::LoadNow(const std::string& name) {
  AsyncOperation op;
  op.sceneName = name;
  return Complete(op);
}

bool SceneManager::Complete(AsyncOperation& op) {
  std::vector<std::string> errors;
  std::unique_ptr<Scene> scene = SceneLoader::Load(engine_, op.sceneName, errors);
  // Returning before ReplaceActiveScene is what leaves the old scene running after a failed load.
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
  if (onSceneChanged) onSceneChanged(op.sceneName);
  return true;
}

}  // namespace cp
