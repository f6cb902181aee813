#pragma once
// Scene loading by name. A load is asynchronous: the old scene stays until the end of a later
// frame, when it is torn down (disable callbacks first while everything exists, then
// destruction) and the new scene starts. A load requested while another is pending is queued.
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace cp {

class Engine;
class Scene;

struct AsyncOperation {
  std::string sceneName;
  bool done = false;
  bool failed = false;  // the scene file was missing or invalid; the old scene stays
  uint64_t requestedFrame = 0;
};

class SceneManager {
 public:
  explicit SceneManager(Engine& engine) : engine_(engine) {}
  /// Starts loading the scene `name` ("assets/scenes/<name>.json"), replacing the current one.
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
  /// The name of the active scene.
  static const std::string& ActiveSceneName();

  std::shared_ptr<AsyncOperation> Request(const std::string& name);
  /// Loads `name` at once and starts it (for start-up and tests). Returns false on errors.
  bool LoadNow(const std::string& name);
  /// Called at the end of every frame: completes the first pending load that is due.
  void OnFrameEnd();
  bool HasPending() const { return !pending_.empty(); }
  /// Called with the name of every scene that becomes active.
  std::function<void(const std::string&)> onSceneChanged;
  /// Set when a requested scene failed to load (validation errors are in the debug log).
  bool loadFailed = false;

 private:
  bool Complete(AsyncOperation& op);
  Engine& engine_;
  std::deque<std::shared_ptr<AsyncOperation>> pending_;
};

}  // namespace cp
